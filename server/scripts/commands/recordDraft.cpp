// /storerecord: filling, showing and clearing a draft.
#include "commands/recordDraft.h"

#include <fmt/format.h>

#include "commands/deeds.h"
#include "core/config.h"
#include "core/output.h"
#include "lib/tableHelper.h"
#include "logic/game.h"
#include "logic/recordLayouts.h"
#include "player/base.h"

namespace drelkan {

namespace {

using tableHelper::containsValue;

constexpr std::string_view tooFewArguments = "Please provide the minimum number of arguments required.\n";

// Nil for a text that is no number. A fraction names no attribute and no skill.
Value numberFor(std::string_view field, std::string_view text) {
    const std::optional<double> number = parseNumber(text);
    // For these three a value like 1.5 gives nil, while it is accepted for a magnitude or any
    // other number.
    const bool isId = field == "attribute" || field == "skill" || field == "skillId";
    return number && (!isId || exactInteger(*number)) ? Value(*number) : Value();
}

// Settings.

// What the words after a setting's name came to.
struct Reading {
    // Nil when they are refused.
    Value value;
    // What the issuer is then asked to use.
    std::string_view expected;
};

// Words 1 to 3 are the command, the type and the setting, so the values start at word 4. If either
// number is missing or unreadable, the whole range is refused.
Reading readRange(const CommandCall& call) {
    const std::optional<double> min = call.number(4);
    const std::optional<double> max = call.number(5);
    return {min && max ? Value(Table{{"min", *min}, {"max", *max}}) : Value(), "two valid numerical values"};
}

Reading readColor(const CommandCall& call) {
    Table rgb;
    std::size_t position = 4;
    for (const char* channel : {"red", "green", "blue"}) {
        // The position moves on even after a bad value, so each channel is read from its own word.
        const std::optional<double> level = call.number(position++);
        if (level && *level > -1 && *level < 256) rgb.set(channel, *level);
    }
    // Three entries mean that each channel was accepted. With "255 300 0" the green is left out,
    // the size is 2 and the whole colour is refused.
    return {rgb.size() == 3 ? Value(rgb) : Value(), "three valid numerical values between 0 and 255"};
}

// A text that is no number parses to an empty optional, which equals neither 1 nor 0, so a word
// like "maybe" ends as nil and is not taken for false.
Value parseBoolean(std::string_view text) {
    if (text == "true" || text == "on" || parseNumber(text) == 1) return true;
    if (text == "false" || text == "off" || parseNumber(text) == 0) return false;
    return {};
}

// The configuration's lists decide how a setting is read, and the first list that holds it wins. A
// setting in none of them is kept as the typed text.
Reading readSetting(const CommandCall& call, const std::string& setting, const std::string& text) {
    const Config& config = call.game.config;
    if (containsValue(config.numericalRecordSettings, setting))
        return {numberFor(setting, text), "a valid numerical value"};
    if (containsValue(config.minMaxRecordSettings, setting)) return readRange(call);
    if (containsValue(config.rgbRecordSettings, setting)) return readColor(call);
    if (containsValue(config.booleanRecordSettings, setting)) return {parseBoolean(text), "a valid boolean"};
    return {text, ""};
}

void store(const CommandCall& call, const RecordDraft& draft, const Value& value, std::string_view shownValue) {
    const std::string& setting = call.word(3);
    const Config::RecordSettings& exclusive = call.game.config.mutuallyExclusiveRecordSettings;
    if (const auto group = exclusive.find(draft.type);
        group != exclusive.end() && containsValue(group->second, setting)) {
        // Settings of one group cannot stand together in a draft. The loop erases the new setting
        // as well, which does no harm as it is set right afterwards.
        for (const std::string& rival : group->second) draft.values.erase(rival);
    }
    draft.values.set(setting, value);
    call.reply(fmt::format("Storing {} {} with value {}\n", draft.typeName, setting, shownValue));
}

void storeSetting(const CommandCall& call, const RecordDraft& draft) {
    const std::string& setting = call.word(3);
    // `at` finds the type, because RecordDraft::open accepts only types that have an entry here.
    const Strings& valid = call.game.config.validRecordSettings.at(draft.type);
    if (!containsValue(valid, setting)) {
        return call.reply(fmt::format("{} is not a valid setting for {} records. Try one of these:\n{}\n", setting,
                                      draft.typeName, join(valid, ", ")));
    }

    const std::string text = call.textFrom(4).bytes();
    // The words are turned into numbers here, "male" into 1 and "female" into 0, and the reply
    // still shows the word. A number skips this and is read like any other setting.
    if (setting == "gender" && !parseNumber(text)) {
        if (text == "female" || text == "male") return store(call, draft, text == "male" ? 1 : 0, text);
        return call.reply("Please use either 0/1 or female/male as the gender input.\n");
    }
    const auto [value, expected] = readSetting(call, setting, text);
    if (value.isNil()) return call.reply(fmt::format("Please use {} as the input for {}\n", expected, setting));
    // A number is shown as it was understood, anything else as it was typed, so a range appears as
    // "10 20" and not as a table.
    store(call, draft, value, value.number() ? value.toString() : text);
}

// Effects, body parts and items.

struct Addition {
    // Empty when it is refused.
    Table entry;
    std::string reply;
};

Addition readEffect(const Strings& values, const std::string& typed) {
    // As they are typed, which is not the order in which they are sent.
    constexpr std::string_view fields[] = {"id",           "rangeType",    "duration",  "area",
                                           "magnitudeMin", "magnitudeMax", "attribute", "skill"};
    Table effect;
    // Values are matched to fields by position. "5,1,30" sets id 5, rangeType 1 and duration 30
    // and leaves out the rest; values beyond the last field are ignored.
    for (std::size_t index = 0; index < std::min(values.size(), std::size(fields)); ++index) {
        // A value that cannot be read comes out as nil and leaves its field unset. Only a missing
        // id refuses the effect; any other gap is accepted without a word.
        effect.set(fields[index], numberFor(fields[index], values[index]));
    }
    if (!effect.contains("id")) return {{}, "Please use a numerical value for the effect ID.\n"};
    return {effect, fmt::format("Added effect {}\n", typed)};
}

// Only the part type is checked. The two part names are optional and kept as they are typed.
Addition readPart(const Strings& values, const std::string& typed) {
    const std::optional<double> partType = values.empty() ? std::nullopt : parseNumber(values[0]);
    if (!partType) return {{}, "Please use a numerical value for the part type.\n"};
    Table part{{"partType", *partType}};
    if (values.size() > 1) part.set("malePart", values[1]);
    if (values.size() > 2) part.set("femalePart", values[2]);
    return {part, fmt::format("Added part {}\n", typed)};
}

Addition readItem(const Strings& values, const std::string&) {
    if (values.empty() || trim(values[0]).empty()) return {{}, std::string(tooFewArguments)};
    // A count that is missing or unreadable becomes 1: "torch,5" gives five, "torch" and
    // "torch,abc" give one.
    const double count = values.size() > 1 ? parseNumber(values[1]).value_or(1) : 1;
    return {{{"id", values[0]}, {"count", count}},
            fmt::format("Added item {} with count {}\n", values[0], formatNumber(count))};
}

// Ties the word typed after "add" to the list it fills and to the function that reads its values.
// The list name has to equal the one in the record type's layout, or addToList refuses the word.
struct AdditionKind {
    std::string_view word;
    std::string_view listName;
    Addition (*read)(const Strings& values, const std::string& typed);
};

constexpr AdditionKind additionKinds[] = {
    {"effect", "effects", &readEffect},
    {"part", "parts", &readPart},
    {"item", "items", &readItem},
};

void addToList(const CommandCall& call, const RecordDraft& draft) {
    // Word 4 is the kind of addition and word 5 the start of its values, so fewer than five words
    // add nothing.
    if (!call.has(5)) return call.reply(tooFewArguments);
    const RecordSubList* list = layoutOf(draft.type)->subList;
    const auto kind = std::ranges::find(additionKinds, call.word(4), &AdditionKind::word);
    // The order guards the dereferences: a type without a list and an unknown word are both ruled
    // out before the names are compared. An "effect" for a type whose list is "items" is refused
    // as well.
    if (!list || kind == std::end(additionKinds) || kind->listName != list->name) {
        return call.reply(
            fmt::format("{} is not a valid addition type for {} records.\n", call.word(4), draft.typeName));
    }
    const Table* entries = draft.values[list->name].table();
    // Zero slots mean no cap, and a list not yet begun has no entries to count. With 8 slots the
    // eighth entry is still taken and the ninth refused.
    if (list->slots > 0 && entries && std::ssize(*entries) >= list->slots) {
        return call.reply(fmt::format("You have already reached the cap of {} {} on an {} record.\n", list->slots,
                                      list->name, draft.typeName));
    }

    const std::string typed = call.textFrom(5).bytes();
    const auto [entry, reply] = kind->read(tableHelper::getTableFromCommaSplit(typed), typed);
    // A refused addition has an empty entry, so it does not leave an empty list behind in the
    // draft. The first accepted one creates the list.
    if (!entry.empty()) draft.values.subtable(list->name).append(entry);
    call.reply(reply);
}

// The draft as a whole.

void clear(const CommandCall& call, const RecordDraft& draft) {
    // `values` refers to the table in the issuer's own data, so this empties the stored draft even
    // though the RecordDraft is const.
    draft.values = {};
    call.reply(fmt::format("Clearing stored {} data\n", draft.typeName));
}

std::string describe(const RecordDraft& draft) {
    if (draft.values.empty()) return fmt::format("You have no values stored for a record of type {}.", draft.typeName);
    std::string text = fmt::format("You have the current values stored for a record of type {}:\n\n", draft.typeName);
    for (const auto& [setting, value] : draft.values) {
        // A nested table, such as a range or the list of effects, is printed in the helper's
        // simple form.
        text += fmt::format("{}: {}\n", setting.toString(),
                            value.table() ? tableHelper::getSimplePrintableTable(*value.table()) : value.toString());
    }
    return text;
}

void show(const CommandCall& call, const RecordDraft& draft) {
    Game& game = call.game;
    game.output.CustomMessageBox(call.issuer.pid, game.config.customMenuIds.recordPrint, describe(draft), "Ok");
}

}  // namespace

// Both /storerecord and /createrecord start here. An unknown type, and a known one for which the
// configuration lists no settings, get the same answer with the usable types, and the caller then
// only has to return.
std::optional<RecordDraft> RecordDraft::open(const CommandCall& call) {
    const Config::RecordSettings& usable = call.game.config.validRecordSettings;
    const std::string typeName = toLower(call.word(2));
    const std::optional<RecordType> type = enumerations::storeTypeFromName(typeName);
    if (!type || !usable.contains(*type)) {
        Strings names;
        for (const auto& [usableType, settings] : usable) names.emplace_back(enumerations::storeTypeName(usableType));
        call.reply(fmt::format("Record type {} is invalid. Please use one of the following valid types instead: {}\n",
                               typeName, join(names, ", ")));
        return std::nullopt;
    }

    // Each type has one draft per account, created at its first use. The key is the name in lower
    // case, so "Weapon" and "weapon" share a draft.
    Table& values = call.issuer.data.customVariables.subtable("storedRecords").subtable(typeName);
    // An account file may hold a list as an object keyed "1", "3".
    tableHelper::fixNumericalKeys(values);
    tableHelper::cleanNils(values);
    // The draft refers to the account's table and does not copy it, so what is stored through it
    // stays with the issuer for the next command. It must not outlive that player object.
    return RecordDraft{*type, enumerations::storeTypeName(*type), values};
}

// "clear", "print" and "add" are tested before the settings, so a setting with one of these names
// could not be stored. They must be typed in lower case; "Add" is taken for the name of a setting.
void deeds::storeRecord(const CommandCall& call) {
    const std::optional<RecordDraft> draft = RecordDraft::open(call);
    if (!draft) return;
    if (call.word(3) == "clear") return clear(call, *draft);
    if (call.word(3) == "print") return show(call, *draft);
    if (call.word(3) == "add") return addToList(call, *draft);
    storeSetting(call, *draft);
}

}  // namespace drelkan
