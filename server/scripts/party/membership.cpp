/*
 * Reads and writes the group entry in an account's custom variables. Every setter goes through one
 * function that fills in missing sharing choices and saves the player only if something changed.
 */
#include "party/membership.h"

#include "player/base.h"

namespace drelkan::membership {
namespace {

constexpr const char* copyKey = "drelkanGroup";

const char* flagOf(Sharing sharing) {
    return sharing == Sharing::Journal ? "journalSync" : "topicSync";
}

const Value& stored(const BasePlayer& player, const char* member) {
    return player.data.customVariables[copyKey][member];
}

void store(BasePlayer& player, const char* member, Value value) {
    Table& copy = player.data.customVariables.subtable(copyKey);
    const Table before = copy;
    // The defaults come before the member is set, so switching one kind off on first use still
    // leaves the other on.
    for (const Sharing sharing : {Sharing::Journal, Sharing::Topics}) {
        if (!copy.contains(flagOf(sharing))) copy.set(flagOf(sharing), true);
    }
    copy.set(member, std::move(value));
    if (copy != before) player.QuicksaveToDrive();
}

}  // namespace

void setGroupId(BasePlayer& player, const std::optional<std::string>& groupId) {
    // Without a group the id becomes an unset value, which `BasePlayer::groupId` reads as no
    // group. Sharing choices and recorded allies remain.
    store(player, "id", groupId ? Value(*groupId) : Value());
}

bool shares(const BasePlayer& player, Sharing sharing) {
    // Only a stored false switches sharing off, so an account with no choice yet shares.
    return stored(player, flagOf(sharing)) != Value(false);
}

void setSharing(BasePlayer& player, Sharing sharing, bool isOn) {
    store(player, flagOf(sharing), isOn);
}

Strings nativeAllies(const BasePlayer& player) {
    Strings accountNames;
    if (const Table* list = stored(player, "nativeAllies").table()) {
        for (const auto& [position, accountName] : *list) accountNames.push_back(accountName.toString());
    }
    return accountNames;
}

void setNativeAllies(BasePlayer& player, const Strings& accountNames) {
    Table list;
    for (const std::string& accountName : accountNames) list.append(accountName);
    store(player, "nativeAllies", std::move(list));
}

}  // namespace drelkan::membership
