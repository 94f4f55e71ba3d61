/*
 * Builds the packets that clients send about objects and containers, and plays common scenes with
 * alice, bob and carol in and around one cell, "Hall". The free functions make tables of the
 * answers a packet getter will give; the Hall methods wrap them in a list and send them as events.
 * open() comes first, since it starts the server and connects the three.
 */
#include "support/hall.h"

#include "cell/base.h"
#include "lib/codec.h"
#include "logic/game.h"
#include "logic/loadedCells.h"

namespace drelkan {

// Entries in more replace those of the same key, so a caller can override any default of the
// builders below.
Table with(Table table, const Table& more) {
    for (const auto& [key, value] : more) table.set(key, value);
    return table;
}

Table preexisting(std::string_view refId, int refNum, const Table& more) {
    return with({{"GetObjectRefId", refId}, {"GetObjectRefNum", refNum}}, more);
}

Table created(std::string_view refId, int mpNum, const Table& more) {
    return with({{"GetObjectRefId", refId},
                 {"GetObjectMpNum", mpNum},
                 {"GetObjectCount", 1},
                 {"GetObjectCharge", -1},
                 {"GetObjectEnchantmentCharge", -1},
                 {"GetObjectGoldValue", 1}},
                more);
}

Table target(const Client& player, const Table& more) {
    return with({{"IsObjectPlayer", true}, {"GetObjectPid", valueOf(player.pid)}}, more);
}

Table from(PacketOrigin origin) {
    return {{"GetObjectListOrigin", static_cast<int>(origin)}};
}

// Both counts are set to the same value; a test that needs them to differ passes one in more.
Table item(std::string_view refId, double count, const Table& more) {
    return with({{"GetContainerItemRefId", refId},
                 {"GetContainerItemCount", count},
                 {"GetContainerItemActionCount", count},
                 {"GetContainerItemCharge", -1},
                 {"GetContainerItemEnchantmentCharge", -1}},
                more);
}

Table holding(Table container, const std::vector<Table>& items) {
    return listOf("GetContainerChangesSize", items, std::move(container));
}

std::vector<Stack> contentsSeenBy(const Client& player) {
    std::vector<Stack> stacks;
    // Reads the first container of the latest packet, so at(0) throws if that packet held none.
    Table container = player.lastPacket("SendContainer").entries.at(0);
    for (const auto& [position, stack] : container.subtable("AddContainerItem")) {
        stacks.emplace_back(stack["SetContainerItemRefId"].toString(), *stack["SetContainerItemCount"].number());
    }
    return stacks;
}

void Hall::open(bool isReported) {
    startServer();
    // Until here the three carry just their names; each is replaced by a client that has joined.
    for (Client* player : {&alice, &bob, &carol}) *player = join(player->name);
    enter(alice, "Hall");
    enter(bob, "Hall");
    enter(carol, "Cellar");
    if (isReported) reportEmptyCell(alice, "Hall");
    forget();
}

void Hall::bobReturns() {
    restartServer();
    wait(2000);
    logIn(bob);
    // Forgetting before he enters keeps the packets that his entry brings, which are what a test
    // looks at.
    forget();
    enter(bob, "Hall");
}

void Hall::tell(const Client& player, std::string event, const std::vector<Table>& entries, Table list) {
    player.send(std::move(event), {"Hall"}, objects(entries, std::move(list)));
}

void Hall::change(const Client& player, ContainerAction action, const Table& container, Table list) {
    // The action is set last, so it overrides one already in list.
    list.set("GetObjectListAction", static_cast<int>(action));
    tell(player, "OnContainer", {container}, std::move(list));
}

void Hall::reply(const Client& player, const std::vector<Table>& containers) {
    tell(player, "OnContainer", containers,
         {{"GetObjectListContainerSubAction", static_cast<int>(ContainerSubAction::REPLY_TO_REQUEST)}});
}

void Hall::restock(const Client& player, const std::vector<Table>& containers) {
    tell(player, "OnObjectRestock", containers);
    // The request comes first, then the result with the same containers, as two separate events.
    tell(player, "OnContainer", containers,
         {{"GetObjectListContainerSubAction", static_cast<int>(ContainerSubAction::RESTOCK_RESULT)}});
}

double Hall::take(const Client& player, const Table& container, const Table& wanted, Table list) {
    // Clears the inbox so that at(0) below is the answer to this request. The value returned is
    // the count the server granted, which may differ from the one wanted.
    player.forget();
    change(player, ContainerAction::REMOVE, holding(container, {wanted}), std::move(list));
    return player.packets("SendContainer").at(0).fields["SetContainerItemActionCountByIndex"][0][0].number().value();
}

Strings Hall::receiversOf(std::string_view function) const {
    Strings names;
    for (const Client* player : {&alice, &bob, &carol}) {
        // Adds the name once per packet: two to bob and one to carol give bob's name twice, then
        // carol's.
        names.insert(names.end(), player->packets(function).size(), player->name);
    }
    return names;
}

Value Hall::record() {
    // The hall must be loaded at this point, since the result of find is used directly.
    BaseCell& hall = *game().loadedCells.find("Hall");
    // Saving first brings the file up to date with the cell in memory.
    hall.SaveToDrive();
    // A hall that holds nothing has no file.
    return hasFile("cell/Hall.json") ? cellFile("Hall") : parseJson(codec::encode(hall.data, JsonLayout::Indented));
}

}  // namespace drelkan
