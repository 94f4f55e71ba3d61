// Definitions are also written by hand, so their reader is more lenient than that of other records.
#include "lib/codec.h"
#include "quests/quest.h"
#include "quests/text.h"

namespace drelkan::quests {
namespace {

using Names = std::initializer_list<const char*>;

bool isRecord(const Value& value) {
    // A list has as many entries in sequence as it has in all: {a, b} has length 2 and size 2 and
    // is refused. A named member makes the size larger, so {a, b, name = c} with 2 and 3 passes.
    // An empty table could be either and is accepted.
    return value.table() && (value.table()->empty() || value.table()->length() != value.table()->size());
}

bool isNumeric(const Value& value) {
    return value.toNumber().has_value();
}

// The members that fall back on their defaults when they are of another kind.
struct Expected {
    // An initializer_list does not own its names, so an Expected has to be used up in the
    // expression that builds it and must not be stored.
    Names numbers;
    Names lists;
    Names records;
};

Value withoutMisfits(Value record, const Expected& expected) {
    const auto keepIf = [&](Names names, bool (*fits)(const Value&)) {
        for (const char* name : names) {
            if (!fits(record[name])) record.table()->erase(name);
        }
    };
    // A value that is no table has no members to erase and is handed back as it came.
    if (record.table()) {
        keepIf(expected.numbers, isNumeric);
        keepIf(expected.lists, isList);
        keepIf(expected.records, isRecord);
    }
    return record;
}

void readRequirement(const Value& in, Requirement& node, int depth) {
    using Form = Requirement::Form;
    if (!isRecord(in)) {
        node.form = Form::NotARecord;
        // The misfit is kept whole because writeJson puts out `stray` in place of the members, so
        // loading and saving preserve what was written by hand.
        node.stray = in;
        return;
    }
    // The node's own members are read before the depth test. A node one level past the limit
    // therefore keeps these, but its group is not read.
    codec::readMembers(in, node);
    // Nobody looks inside a node that lies too deep.
    if (depth > maxRequirementDepth) return;

    const auto readGroup = [&](const Value& list) {
        if (!isList(list)) return;
        for (const Value& member : codec::decode<std::vector<Value>>(list)) {
            // The new member is filled before the next emplace_back, which may move the vector's
            // entries and would leave an older reference dangling.
            readRequirement(member, node.members.emplace_back(), depth + 1);
        }
    };
    // The first key present decides the form: a node with both `all` and `any` becomes an All node
    // and its `any` is not read as a group. An `all` that is no list gets a form of its own, so it
    // can be told from an empty list.
    if (!in["all"].isNil()) {
        node.form = isList(in["all"]) ? Form::All : Form::AllWithoutList;
        readGroup(in["all"]);
    } else if (!in["any"].isNil()) {
        node.form = Form::Any;
        readGroup(in["any"]);
    } else if (!in["not"].isNil()) {
        node.form = Form::Not;
        readRequirement(in["not"], node.members.emplace_back(), depth + 1);
    }
}

}  // namespace

static void readJson(const Value& in, Requirement& requirement) {
    readRequirement(in, requirement, 0);
}

static void writeJson(JsonWriter& out, const Requirement& requirement) {
    requirement.stray.isNil() ? codec::writeMembers(out, requirement) : out.value(requirement.stray);
}

static void readJson(const Value& in, Reward& reward) {
    if (isRecord(in)) {
        codec::readMembers(in, reward);
    } else {
        reward.stray = in;
    }
}

static void writeJson(JsonWriter& out, const Reward& reward) {
    reward.stray.isNil() ? codec::writeMembers(out, reward) : out.value(reward.stray);
}

static void readJson(const Value& in, Choice& choice) {
    // Anything but a record leaves the choice at its defaults. Unlike with requirements and
    // rewards, the stray value is not kept.
    if (!isRecord(in)) return;
    codec::readMembers(withoutMisfits(in, {.numbers = {"targetStage"}, .lists = {"requirements"}}), choice);
}

static void readJson(const Value& in, Offer& offer) {
    codec::readMembers(withoutMisfits(in, {.lists = {"choices"}}), offer);
}

static void readJson(const Value& in, Stage& stage) {
    codec::readMembers(
        withoutMisfits(in, {.numbers = {"index"}, .lists = {"requirements", "rewards", "choices", "next"}}), stage);
    // A lone number stands for a list of one, so `next` = 20 becomes {20}. The filter above drops
    // it as not being a list, so it is read from `in`, which the filter has to leave as it was.
    if (const auto onlyNext = in["next"].toNumber()) stage.next = {*onlyNext};
}

Quest decodeQuest(const Value& document, Timestamp now) {
    Quest quest{.createdAt = now};
    codec::readMembers(
        withoutMisfits(document, {.numbers = {"schemaVersion", "version", "createdAt", "updatedAt", "initialStage"},
                                  .lists = {"topics", "audit"},
                                  .records = {"giver", "offer"}}),
        quest);
    normalizeQuest(quest);
    // Without a usable updatedAt the quest counts as last changed when it was created. If
    // createdAt is missing too, both are `now`.
    if (!isNumeric(document["updatedAt"])) quest.updatedAt = quest.createdAt;
    // This comes after normalizeQuest, so the first stage is the one that is in front once that
    // call is done with the list.
    if (document["initialStage"].isNil() && !quest.stages.empty()) quest.initialStage = quest.stages.front().index;
    return quest;
}

std::string encodeQuest(const Quest& quest) {
    return codec::encode(quest, JsonLayout::Indented);
}

std::string storedFormOf(const Requirement& requirement) {
    // This text also serves studioEntries, which compares entries by it, so equal requirements
    // have to give equal text.
    return codec::encode(requirement);
}

std::string storedFormOf(const Reward& reward) {
    return codec::encode(reward);
}

}  // namespace drelkan::quests
