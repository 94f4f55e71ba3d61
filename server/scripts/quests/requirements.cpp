/*
 * Decides whether a player meets a tree of requirements, and also builds leaves from typed words,
 * finds their flaws and words them for the player. The `kinds` table ties each type name to a
 * shape, a text key and a test, and the shape tells which fields name the leaf's subject.
 * `checkRequirementList()` walks the tree through `Evaluation`, which packs each leaf with its
 * player and subject into a `RequirementTest` and hands that to the kind's test. Building,
 * validating and testing share the same shapes, so a new shape needs a case in `subjectFields()`,
 * `makeRequirement()` and `findFlaw()`.
 */
#include "quests/requirements.h"

#include <cmath>

#include "host/vantor.h"
#include "logic/game.h"
#include "player/base.h"
#include "quests/lists.h"
#include "quests/messages.h"
#include "quests/questState.h"
#include "quests/text.h"
#include "world/base.h"

namespace drelkan::quests {
namespace {

using Shape = RequirementShape;

// The fields in which a leaf of that shape names its subject; the second counts when the first is absent.
std::pair<std::optional<std::string>, std::optional<std::string>> subjectFields(const Requirement& leaf, Shape shape) {
    switch (shape) {
        case Shape::Item: return {leaf.refId, {}};
        case Shape::Quest:
        case Shape::QuestOnly: return {leaf.questId, {}};
        case Shape::Variable: return {leaf.key, {}};
        case Shape::Stat: return {leaf.key, leaf.refId};
        case Shape::GameQuest: return {leaf.questId, leaf.key};
        default: return {};
    }
}

std::optional<std::string> subjectOf(const Requirement& leaf, Shape shape) {
    const auto [first, second] = subjectFields(leaf, shape);
    return first ? first : second;
}

// Items prefer `count` and gold prefers `value`, each falling back on the other field. When
// neither reads as a number, an item requirement asks for 1 and a gold requirement for 0.
double itemsNeeded(const Requirement& leaf) {
    return either(leaf.count, leaf.value).toNumber().value_or(1);
}

double goldNeeded(const Requirement& leaf) {
    return either(leaf.value, leaf.count).toNumber().value_or(0);
}

// Walks the whole map, since its own lookup would respect letter case. If two names differ only in
// case, the first in the map's order is taken. The pointer leads into the map and is null when
// nothing matches.
template <typename Map>
const typename Map::mapped_type* findIgnoringCase(const Map& map, std::string_view name) {
    const auto found = std::ranges::find_if(map, [&](const auto& entry) { return ciEqual(entry.first, name); });
    return found == map.end() ? nullptr : &found->second;
}

}  // namespace

// One leaf, put to one player. The reason is the leaf's type also when it passes, since a "not" around it quotes that.
struct RequirementTest {
    // The type can be dereferenced because a leaf without one finds no kind and so never reaches a
    // test. A failure carries the address of the leaf, so the requirement has to live as long as
    // the outcome is used.
    Outcome passesIf(bool passes) const { return {passes, *leaf.type, passes ? nullptr : &leaf}; }
    Outcome lacks(std::string_view why) const {
        return Outcome::failure(fmt::format("{} ({})", *leaf.type, why), &leaf);
    }
    Outcome compare(const Value& left, const Value& right) const {
        return passesIf(compareValues(left, leaf.operatorOrDefault(), right));
    }
    Outcome compare(const Value& left) const { return compare(left, leaf.value); }
    QuestState quest() const { return {player, subject}; }

    // `Evaluation::leaf()` fills these members by position, so their order must match the list
    // there.
    Game& game;
    BasePlayer& player;
    const PlayerRecord& data;
    const Requirement& leaf;
    std::string subject;
};

namespace {

using Test = const RequirementTest&;

// Names have no useful order, so the default operator asks for equality.
Outcome testName(Test test, std::string_view name) {
    // An operator of ">=" is treated as equality even when it was written out, because it cannot
    // be told from the default here. Both names are put in lower case, so "Nord" matches "nord".
    const std::string comparison = test.leaf.operatorOrDefault();
    return test.passesIf(
        compareValues(toLower(name), comparison == ">=" ? "==" : comparison, toLower(toText(test.leaf.value))));
}

// Going through `storedKey()` lets a variable called "1" be found also where the table holds it
// under a number.
Outcome testVariable(Test test, const Table& variables) {
    return test.compare(variables[storedKey(variables, test.subject)]);
}

template <typename Stats>
Outcome testStat(Test test, const Stats& stats) {
    const auto* stat = findIgnoringCase(stats, test.subject);
    // The base value is what counts. An unknown name fails whatever the operator is, so "!=" does
    // not pass for it either.
    return stat ? test.compare(stat->base) : test.lacks("unknown");
}

Outcome testFactionRank(Test test) {
    const int* rank = findIgnoringCase(test.data.factionRanks, test.subject);
    // Someone outside the faction fails even a test such as "< 3", since there is no rank to
    // compare.
    return rank ? test.compare(*rank) : test.lacks("not a member");
}

Outcome testGlobal(Test test) {
    const ClientGlobals* globals = test.game.worldInstance.storedClientGlobals();
    const ClientGlobal* global = globals ? findIgnoringCase(*globals, test.subject) : nullptr;
    // The integer is preferred when a global has both values. One with neither is reported as
    // unset, just like one that was never stored.
    if (global && global->intValue) return test.compare(*global->intValue);
    if (global && global->floatValue) return test.compare(*global->floatValue);
    return test.lacks("unset");
}

Outcome testGameJournal(Test test) {
    // Starts below every index from 0 up, so a quest absent from the journal compares as -1. It
    // then fails ">= 0" and passes "< 1". With entries 10, 50 and 30, the value compared is 50.
    int highest = -1;
    for (const JournalItem& item : test.data.journal) {
        if (ciEqual(item.quest, test.subject)) highest = std::max(highest, item.index);
    }
    return test.compare(highest);
}

// Passes when no completion time is stored. With `completedAt` 1000 and a value of 60, it fails at
// 1059 and passes from 1060 on. The leaf's operator plays no part. Since `start()` replaces the
// record, starting the quest again clears the time that this test reads.
Outcome testCooldown(Test test) {
    const auto completedAt = test.quest().completedAt();
    const double seconds = either(test.leaf.value, test.leaf.count).toNumber().value_or(0);
    return test.passesIf(!completedAt || static_cast<double>(test.game.clock.now()) >= *completedAt + seconds);
}

constexpr bool basic = true;
constexpr std::string_view generic = "requirement_generic";

// Each row gives the name, the shape, the text key, the test and whether the kind is basic. The
// name is matched exactly and appears in outcomes as the reason. A quest without a stage compares
// as -1 under "questStage", which puts it below stage 0. "skill" and "attribute" share one test
// and differ only in the map they pass to it, and "faction" asks for mere membership while
// "factionRank" compares the rank.
constexpr RequirementKind kinds[] = {
    {"level", Shape::Number, "requirement_level", [](Test test) { return test.compare(test.data.stats.level); }, basic},
    {"item", Shape::Item, "requirement_item",
     [](Test test) { return test.compare(inventoryCount(test.player, test.subject), itemsNeeded(test.leaf)); }, basic},
    {"gold", Shape::Number, "requirement_gold",
     [](Test test) { return test.compare(inventoryCount(test.player, goldRefId), goldNeeded(test.leaf)); }, basic},
    {"questStage", Shape::Quest, "requirement_quest_stage",
     [](Test test) { return test.compare(test.quest().stage().value_or(-1)); }, basic},
    {"questState", Shape::Quest, "requirement_quest_stage", [](Test test) { return test.compare(test.quest().word()); },
     basic},
    {"questCompleted", Shape::QuestOnly, "requirement_quest_completed",
     [](Test test) { return test.passesIf(test.quest().word() == stateWord::completed); }},
    {"questNotStarted", Shape::QuestOnly, generic, [](Test test) { return test.passesIf(!test.quest().isStarted()); }},
    {"playerVariable", Shape::Variable, generic,
     [](Test test) { return testVariable(test, playerVariables(test.player)); }, basic},
    {"serverVariable", Shape::Variable, generic,
     [](Test test) { return testVariable(test, test.game.worldInstance.data.customVariables); }, basic},
    {"staffRank", Shape::Number, generic,
     [](Test test) { return test.compare(static_cast<int>(test.data.settings.staffRank)); }, basic},
    {"skill", Shape::Stat, "requirement_stat", [](Test test) { return testStat(test, test.data.skills); }},
    {"attribute", Shape::Stat, "requirement_stat", [](Test test) { return testStat(test, test.data.attributes); }},
    {"faction", Shape::Stat, "requirement_faction",
     [](Test test) { return test.passesIf(findIgnoringCase(test.data.factionRanks, test.subject) != nullptr); }},
    {"factionRank", Shape::Stat, "requirement_faction", testFactionRank},
    {"reputation", Shape::Number, generic, [](Test test) { return test.compare(test.data.fame.reputation); }},
    {"bounty", Shape::Number, generic, [](Test test) { return test.compare(test.data.fame.bounty); }},
    {"race", Shape::Name, generic, [](Test test) { return testName(test, test.data.character.race); }},
    {"class", Shape::Name, generic, [](Test test) { return testName(test, test.data.character.class_); }},
    {"cell", Shape::Name, generic, [](Test test) { return testName(test, test.data.location.cell); }},
    {"global", Shape::Variable, generic, testGlobal},
    {"vanillaJournal", Shape::GameQuest, generic, testGameJournal},
    {"realTime", Shape::Number, generic,
     [](Test test) { return test.compare(test.game.clock.now(), test.leaf.value.toNumber().value_or(0)); }},
    {"cooldown", Shape::Quest, generic, testCooldown},
};

// A missing type is looked up as an empty name, which no row has, so the result is null.
const RequirementKind* kindOf(const Requirement& leaf) {
    return findRequirementKind(leaf.type.value_or(""));
}

// Walks one requirement tree for one player. Depth grows by one with each group that is entered,
// and a level equal to `maxRequirementDepth` is still allowed. It holds references, so it should
// live no longer than a single check.
class Evaluation {
public:
    Evaluation(Game& game, BasePlayer& player) : game(game), player(player) {}

    Outcome leaf(const Requirement& requirement) const {
        // Tested before the type, so that a broken entry is reported as invalid and not as an
        // unknown type.
        if (requirement.form == Requirement::Form::NotARecord) return invalid();
        const RequirementKind* kind = kindOf(requirement);
        if (!kind) return Outcome::failure("unknown requirement type " + requirement.type.value_or(""), &requirement);
        // A kind that needs no subject, or a leaf that lacks one, gets an empty subject here.
        return kind->test({game, player, player.data, requirement, subjectOf(requirement, kind->shape).value_or("")});
    }

    Outcome all(const Requirements& nodes, int depth) const {
        if (depth > maxRequirementDepth) return tooDeep();
        // The first failure ends the walk, and its reason and leaf are what the caller sees. An
        // empty list passes.
        for (const Requirement& member : nodes) {
            if (Outcome outcome = node(member, depth); !outcome) return outcome;
        }
        return {};
    }

private:
    static Outcome tooDeep() { return Outcome::failure("requirement nesting too deep"); }
    static Outcome invalid() { return Outcome::failure("invalid requirement"); }

    Outcome node(const Requirement& requirement, int depth) const {
        using Form = Requirement::Form;
        // `any()` and `negation()` do not look at the depth themselves, so this test is what stops
        // them from descending without end. An entry that is no record is let through, to be
        // reported as invalid rather than as too deep.
        if (requirement.form != Form::NotARecord && depth > maxRequirementDepth) return tooDeep();
        switch (requirement.form) {
            case Form::Leaf: return leaf(requirement);
            // The members are one level further down than the group. For a group at the greatest
            // allowed depth, `all()` refuses before it looks at any member.
            case Form::All: return all(requirement.members, depth + 1);
            case Form::Any: return any(requirement.members, depth + 1);
            case Form::Not: return negation(requirement, depth + 1);
            default: return invalid();
        }
    }

    Outcome any(const Requirements& nodes, int depth) const {
        // This failure stands only when there are no members. Otherwise each member overwrites it,
        // so when all of them fail the reason is that of the last one, and the first pass ends the
        // loop.
        Outcome outcome = Outcome::failure("empty any");
        for (const Requirement& member : nodes) {
            outcome = node(member, depth);
            if (outcome) break;
        }
        return outcome;
    }

    Outcome negation(const Requirement& group, int depth) const {
        // Only the first member is read, and the group must have one.
        const Outcome inner = node(group.members.front(), depth);
        // When the inner requirement passes, the failure points at the whole group, because no
        // single leaf inside it is to blame. The inner reason is quoted in either case, so a
        // passing level test under a "not" gives "not level".
        return {!inner.ok, "not " + inner.reason, inner ? &group : nullptr};
    }

    Game& game;
    BasePlayer& player;
};

}  // namespace

const RequirementKind* findRequirementKind(std::string_view type) {
    return findBy(kinds, &RequirementKind::name, type);
}

Requirement makeRequirement(const RequirementKind& kind, const TypedRequirement& typed) {
    const std::string reference = trim(typed.reference.value_or(""));
    Requirement leaf{.type = std::string(kind.name),
                     .operator_ = typed.comparison,
                     .value = typed.value ? parseValue(*typed.value) : Value()};
    switch (kind.shape) {
        case Shape::Number: break;
        // The typed operator is replaced by equality. The value stays plain text instead of going
        // through `parseValue()`, and the reference serves as the name when no value was given.
        case Shape::Name: {
            const std::string name = trim(typed.value.value_or(""));
            leaf.operator_ = "==";
            leaf.value = name.empty() ? reference : name;
            break;
        }
        case Shape::Item:
            leaf.refId = reference;
            // A text cannot be a count, so it is dropped here. `parseRequirement()` then finds the
            // value missing and refuses the input. The number is kept in `count` as well as in
            // `value`.
            if (!leaf.value.number()) leaf.value = Value();
            leaf.count = leaf.value;
            break;
        // Stored in the same normal form that `QuestState` uses for its ids.
        case Shape::Quest: leaf.questId = normalizeId(reference); break;
        // Built afresh, so that a typed operator or value does not linger in a leaf that has no
        // use for it.
        case Shape::QuestOnly: return {.type = leaf.type, .questId = normalizeId(reference)};
        case Shape::Variable:
        case Shape::Stat: leaf.key = reference; break;
        // Not normalised, as this names one of the game's own quests, which `testGameJournal()`
        // compares without regard to case.
        case Shape::GameQuest: leaf.questId = reference; break;
    }
    return leaf;
}

std::optional<Requirement> parseRequirement(const RequirementKind& kind, std::span<const std::string> words) {
    // Every word belongs to the name, so "dark elf" stays whole and no operator is looked for.
    if (kind.shape == Shape::Name) return makeRequirement(kind, {.value = join(words, " ")});

    std::size_t taken = 0;
    const auto take = [&] { return taken < words.size() ? std::optional(words[taken++]) : std::nullopt; };
    // Braces evaluate their elements from left to right, so the words are taken as reference,
    // operator and value in that order; in a plain function call the order would not be fixed. For
    // "level", the words ">= 5" give no reference, ">=" and 5. For "item", "ring >= 2" fills all
    // three. Words after these are ignored.
    Requirement leaf = makeRequirement(kind, {kind.shape == Shape::Number ? std::nullopt : take(), take(), take()});
    if (kind.shape != Shape::QuestOnly && (!leaf.operator_ || leaf.value.isNil())) return std::nullopt;
    return leaf;
}

std::optional<std::string> findFlaw(const Requirement& leaf) {
    const RequirementKind* kind = kindOf(leaf);
    if (!kind) return "has unknown requirement type " + leaf.type.value_or("");

    const auto [first, second] = subjectFields(leaf, kind->shape);
    // One filled field is enough, which is why the two are joined before trimming. Number and name
    // kinds have no subject fields, so they come out empty here and reach the default case below,
    // where nothing is wrong.
    if (!trim(first.value_or("") + second.value_or("")).empty()) return std::nullopt;
    switch (kind->shape) {
        case Shape::Item: return "item requirement has no refId";
        case Shape::Quest:
        case Shape::QuestOnly: return "quest requirement has no questId";
        case Shape::Variable: return "variable requirement has no key";
        case Shape::Stat: return *leaf.type + " requirement has no key";
        case Shape::GameQuest: return *leaf.type + " requirement has no questId";
        default: return std::nullopt;
    }
}

bool compareValues(const Value& left, std::string_view comparison, const Value& right) {
    const auto leftNumber = left.toNumber();
    const auto rightNumber = right.toNumber();
    // Numbers are used only if both sides read as one. So "10" against "9" is greater, while "10"
    // against "9a" is compared as text and is less, because "1" comes before "9". Text comparison
    // minds letter case, so a caller that wants otherwise lowers both sides first, as `testName()`
    // does.
    const std::partial_ordering order =
        leftNumber && rightNumber ? *leftNumber <=> *rightNumber : toText(left) <=> toText(right);
    if (comparison == "==" || comparison == "=") return std::is_eq(order);
    if (comparison == "!=" || comparison == "~=") return std::is_neq(order);
    if (comparison == ">") return std::is_gt(order);
    if (comparison == ">=") return std::is_gteq(order);
    if (comparison == "<") return std::is_lt(order);
    return comparison == "<=" && std::is_lteq(order);
}

Outcome checkRequirement(Game& game, BasePlayer& player, const Requirement& leaf) {
    return Evaluation(game, player).leaf(leaf);
}

Outcome checkRequirementList(Game& game, BasePlayer& player, const Requirements& requirements) {
    return Evaluation(game, player).all(requirements, 0);
}

std::string requirementText(Game& game, const BasePlayer& player, const Requirement& requirement) {
    if (requirement.form == Requirement::Form::NotARecord) return questText(game, player, "requirement_unknown");

    const RequirementKind* kind = kindOf(requirement);
    // An unknown kind is treated as one without a subject, so the text shows "?" and falls back on
    // the generic wording instead of failing. The same happens to a "not" group that has no type,
    // which `negation()` may report.
    const std::string subject = subjectOf(requirement, kind ? kind->shape : Shape::Number).value_or("?");
    Placeholders values{{"kind", requirement.type.value_or("?")},
                        {"op", requirement.operatorOrDefault()},
                        {"value", toText(requirement.value)},
                        {"refId", subject},
                        {"questId", subject},
                        {"key", subject}};
    if (requirementIsInventoryBased(requirement)) {
        const bool isGold = requirement.type == "gold";
        values.emplace_back("need", std::floor(isGold ? goldNeeded(requirement) : itemsNeeded(requirement)));
        // Gold is counted under its own item id, because a gold leaf has no subject and would
        // otherwise be looked up as "?".
        values.emplace_back("have", inventoryCount(player, isGold ? goldRefId : subject));
    }
    return questText(game, player, kind ? kind->textKey : generic, values);
}

double inventoryCount(const BasePlayer& player, std::string_view refId) {
    double count = 0;
    // One id may lie in several stacks, so their counts are added up; stacks of 3 and 4 give 7.
    for (const Item& stack : player.data.inventory) {
        if (ciEqual(stack.refId, refId)) count += static_cast<double>(stack.count);
    }
    return count;
}

bool requirementIsInventoryBased(const Requirement& requirement) {
    return requirement.type == "item" || requirement.type == "gold";
}

bool requestInventoryResync(Game& game, const BasePlayer& player) {
    if (!game.vantor.Offers("RequestInventory")) return false;
    game.vantor.RequestInventory(player.pid);
    return true;
}

}  // namespace drelkan::quests
