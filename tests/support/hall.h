// Alice and Bob stand in the hall, of which Alice is the authority. Carol is in the cellar.
#pragma once

#include "host/enumerations.h"
#include "support/gameTest.h"

namespace drelkan {

// An item by its refId and count, or any stack that a container is seen to hold.
using Stack = std::pair<std::string, double>;

Table with(Table table, const Table& more);
// Entries of an object list: an object of the content files, one made at run time, and a player.
Table preexisting(std::string_view refId, int refNum, const Table& more = {});
Table created(std::string_view refId, int mpNum, const Table& more = {});
Table target(const Client& player, const Table& more = {});
Table from(PacketOrigin origin);
// An item of a container: so many are put in, or asked for.
Table item(std::string_view refId, double count, const Table& more = {});
Table holding(Table container, const std::vector<Table>& items);
// What the last container packet said of its first container.
std::vector<Stack> contentsSeenBy(const Client& player);

class Hall : public GameTest {
protected:
    // The hall's containers have been reported, unless the test wants to do that itself.
    void open(bool isReported = true);
    // After a restart, Bob alone comes back.
    void bobReturns();

    // These are about the hall.
    static void tell(const Client& player, std::string event, const std::vector<Table>& entries, Table list = {});
    static void change(const Client& player, ContainerAction action, const Table& container, Table list = {});
    static void reply(const Client& player, const std::vector<Table>& containers);
    // The player restocks these containers and reports their whole contents, as a merchant's do after a barter.
    static void restock(const Client& player, const std::vector<Table>& containers);
    // Answers how many units the server grants.
    static double take(const Client& player, const Table& container, const Table& wanted, Table list = {});

    Strings receiversOf(std::string_view function) const;
    // The hall's record, as its next save will write it.
    Value record();
    Value stored(std::string_view uniqueIndex) { return record()["objectData"][uniqueIndex]; }

    Client alice{*this, Pid{0}, "Alice"};
    Client bob{*this, Pid{1}, "Bob"};
    Client carol{*this, Pid{2}, "Carol"};
};

}  // namespace drelkan
