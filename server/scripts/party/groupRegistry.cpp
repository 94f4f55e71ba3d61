/*
 * Looks groups up by id or by member account, resolves display names, and fills the registry from
 * stored JSON, where a counter or table of the wrong kind gives way to its default.
 */
#include "party/groupRegistry.h"

#include "lib/codec.h"
#include "party/partyFile.h"

namespace drelkan {

std::string Group::nameOf(const std::string& accountName) const {
    const auto member = members.find(accountName);
    return member == members.end() || member->second.name.empty() ? accountName : member->second.name;
}

Group* GroupRegistry::find(const std::string& groupId) {
    const auto entry = groups.find(groupId);
    return entry == groups.end() ? nullptr : &entry->second;
}

Group* GroupRegistry::findListing(std::string_view accountName) {
    for (auto& [id, group] : groups) {
        if (group.members.contains(accountName)) return &group;
    }
    return nullptr;
}

void readJson(const Value& in, GroupRegistry& registry) {
    Table contents = withoutMisfits(in, {"nextId"}, {"groups"});
    contents.erase("version");
    codec::readMembers(contents, registry);
    // The map key decides a group's id, so an id stored inside the entry is overwritten.
    for (auto& [id, group] : registry.groups) group.id = id;
}

}  // namespace drelkan
