// The quest items that a character has taken for itself, as its account file holds them.
#pragma once

#include <boost/describe/class.hpp>

#include <map>
#include <optional>
#include <string>

#include "records/item.h"

namespace drelkan {

class JsonWriter;

// One object, or so many units of one container's stack.
struct QuestClaim : Item {
    // "world" or "container".
    std::string kind;
    std::string cell;
    // Of the object or the container. A text, since old files hold some that name no object.
    std::string uniqueIndex;
};
BOOST_DESCRIBE_STRUCT(QuestClaim, (Item), (kind, cell, uniqueIndex))
// A number that cannot be read counts as absent.
void readJson(const Value& in, QuestClaim& claim);

struct QuestClaims {
    // By source id.
    using Bucket = std::map<std::string, QuestClaim>;

    static constexpr int currentVersion = 2;

    int version = currentVersion;
    // By the cell's file key. Older files kept them by the lower-case description, so that two spellings of one
    // cell had a bucket each; such a section is keyed anew when it is first used.
    std::map<std::string, Bucket> claims;
    Table unknown;
    bool isKeyedByFile = false;

    // A section of another version, which is written back as it is until it has been migrated.
    std::optional<Table> olderLayout;
};
BOOST_DESCRIBE_STRUCT(QuestClaims, (), (version, claims))
void writeJson(JsonWriter& out, const QuestClaims& section);
void readJson(const Value& in, QuestClaims& section);

}  // namespace drelkan
