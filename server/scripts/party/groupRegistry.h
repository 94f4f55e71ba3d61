// What the file of party groups holds.
#pragma once

#include <boost/describe/class.hpp>

#include <cstdint>
#include <map>
#include <string>

#include "lib/clock.h"
#include "lib/table.h"
#include "lib/utils.h"

namespace drelkan {

struct GroupMember {
    // The display name.
    std::string name;
    Timestamp joinedAt = 0;
    Table unknown;
};
BOOST_DESCRIBE_STRUCT(GroupMember, (), (name, joinedAt))

struct Group {
    std::string id;
    std::string name;
    // An account name.
    std::string leader;
    Timestamp createdAt = 0;
    // By account name, spelt as at joining. The leader is one of them.
    std::map<std::string, GroupMember, CiLess> members;
    Table unknown;

    bool isLedBy(std::string_view accountName) const { return ciEqual(leader, accountName); }
    // The member's stored display name, or else the account name.
    std::string nameOf(const std::string& accountName) const;
};
BOOST_DESCRIBE_STRUCT(Group, (), (id, name, leader, createdAt, members))

struct GroupRegistry {
    int version = 1;
    std::int64_t nextId = 1;
    std::map<std::string, Group> groups;
    Table unknown;

    Group* find(const std::string& groupId);
    Group* findListing(std::string_view accountName);
};
BOOST_DESCRIBE_STRUCT(GroupRegistry, (), (version, nextId, groups))
void readJson(const Value& in, GroupRegistry& registry);

}  // namespace drelkan
