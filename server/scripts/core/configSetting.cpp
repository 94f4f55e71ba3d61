/*
 * Takes single values out of the parsed settings and keeps account of what was asked for, replaced
 * or refused. Looking up a member gives a new Setting that carries its full name and the same
 * shared ConfigReport, and marks that name as consulted. The `prefer` functions fall back on what
 * the target already holds and leave a warning, while the `read` functions refuse, which records
 * the fault and throws. readConfig then either throws all refusals as one error or calls `finish`,
 * which must come after all reading, because it takes a key not consulted by then for unknown.
 */
#include "core/configSetting.h"

#include <fmt/core.h>

#include <algorithm>
#include <cmath>

#include "lib/utils.h"

namespace drelkan {
namespace {

// A named key is joined with a dot and any other key goes in brackets, as in
// "config.forbiddenCells[2]". isWithin relies on these two separators.
std::string memberName(const std::string& owner, const Key& key) {
    return key.text() ? owner + "." + *key.text() : owner + "[" + key.toString() + "]";
}

// The character after the owner must be a separator, or "config.map" would pass for the owner of
// "config.mapMarkerSystem". A name counts as within itself.
bool isWithin(const std::string& name, const std::string& owner) {
    return name.starts_with(owner) &&
           (name.size() == owner.size() || name[owner.size()] == '.' || name[owner.size()] == '[');
}

// What the file holds, as the operator wrote it, in a line of the log.
std::string written(const Value& value) {
    constexpr std::size_t longest = 40;
    if (const std::string* text = value.text()) {
        // The text ends at its first line break, so that the warning stays on one line, or after
        // 40 bytes. For a short text without a break `end` is 40, beyond its size; `substr` allows
        // that, and no dots are added.
        const std::size_t end = std::min(text->find_first_of("\r\n"), longest);
        return fmt::format("\"{}{}\"", text->substr(0, end), end < text->size() ? "..." : "");
    }
    if (const Table* table = value.table()) {
        // An empty table may be meant as a list or as a table, so it is told apart from both.
        if (table->empty()) return "[]";
        return table->length() == table->size() ? "a list" : "a table";
    }
    return value.toString();
}

}  // namespace

// A fault is dropped when the same name or an owner of it has been refused before, so the first
// line about a name wins. A missing table is thus one line, not one for each member. It works in
// that direction only: a member that was refused first does not hide a later refusal of its owner.
void ConfigReport::refuse(const std::string& name, std::string line) {
    if (std::ranges::any_of(refusedNames, [&](const std::string& owner) { return isWithin(name, owner); })) return;
    refusedNames.push_back(name);
    refused.push_back(std::move(line));
}

// A name counts when it was looked up itself, even if the file lacks it, or when it lies anywhere
// beneath a value that was taken as a whole.
bool ConfigReport::reads(const std::string& name) const {
    return consulted.contains(name) ||
           std::ranges::any_of(consultedWhole, [&](const std::string& owner) { return isWithin(name, owner); });
}

std::vector<std::string> ConfigReport::finish(const Value& document, const std::string& name) {
    std::vector<std::string> unknown;
    findUnknown(document, name, unknown);
    // The unknown keys come first: a misspelt key is the likeliest reason why a value seems to be ignored.
    unknown.insert(unknown.end(), lines.begin(), lines.end());
    return unknown;
}

// Only consulted keys are followed downwards. A table that nobody asked for gives one line for
// itself, and none for its members.
void ConfigReport::findUnknown(const Value& table, const std::string& name, std::vector<std::string>& unknown) const {
    if (consultedWhole.contains(name) || !table.table()) return;
    for (const auto& [key, member] : *table.table()) {
        const std::string path = memberName(name, key);
        if (consulted.contains(path)) {
            findUnknown(member, path, unknown);
        } else if (key.text()) {
            // An element of a list that nobody read is part of a value that was read as a whole or refused.
            unknown.push_back(fmt::format("unknown setting {} is ignored", path));
        }
    }
}

// The name is marked even if the member is missing, and this must happen before the return, which
// moves the name away. The new Setting shares the report and inherits whether texts pass for
// numbers.
Setting Setting::operator[](const Key& key) const {
    std::string member = memberName(name, key);
    if (report) report->consult(member);
    return {value()[key], std::move(member), report, numericTexts};
}

// For values that are used with all that lies beneath them: none of their members is then reported
// as unknown.
const Value& Setting::whole() const {
    if (report) report->consultWhole(name);
    return value();
}

// This only writes the line. The caller has to put the named fallback in place itself, and the two
// must agree.
void Setting::reportWrongType(std::string_view expectation, std::string_view fallback) const {
    if (!report) return;
    if (value().isNil()) {
        report->warn(
            fmt::format("setting {} is missing and must be {}; {} is used instead", name, expectation, fallback));
    } else {
        report->warn(fmt::format("setting {} = {} must be {}; {} is used instead", name, written(value()), expectation,
                                 fallback));
    }
}

void Setting::reportOutcome(std::string_view outcome) const {
    if (report) report->warn(fmt::format("setting {} = {} {}", name, written(value()), outcome));
}

void Setting::reportLeftOut(std::string_view expectation, std::string_view what) const {
    if (!report) return;
    if (value().isNil()) {
        report->warn(fmt::format("setting {} is missing and must be {}; {} is left out", name, expectation, what));
    } else {
        report->warn(
            fmt::format("setting {} = {} must be {}; {} is left out", name, written(value()), expectation, what));
    }
}

// Nothing is logged when the bound changed nothing. Which side was crossed follows from the two
// numbers: 90 held to 60 is "above its most 60".
void Setting::reportBound(double number, double bounded) const {
    if (!report || bounded == number) return;
    report->warn(fmt::format("setting {} = {} is {} its {} {}; {} is used instead", name, formatNumber(number),
                             bounded > number ? "below" : "above", bounded > number ? "least" : "most",
                             formatNumber(bounded), formatNumber(bounded)));
}

void Setting::reportCut(double number, double used) const {
    if (!report || used == number) return;
    report->warn(fmt::format("setting {} = {} must be a whole number; {} is used instead", name, formatNumber(number),
                             formatNumber(used)));
}

bool Setting::isTableOrMissing() const {
    const Table* table = value().table();
    // A missing value gives false without a warning, so the caller skips it and its defaults stay.
    // An empty table gives true, and one with elements by position is taken for a list and
    // reported.
    if (value().isNil() || (table && table->length() == 0)) return table != nullptr;
    reportWrongType("a table", "the default of each of its members");
    return false;
}

bool Setting::isRequiredTable() const {
    const Table* table = value().table();
    if (table && table->length() == 0) return true;
    // Given a report, `reject` returns, so the caller learns of the fault by the result and can go
    // on with other settings.
    reject("a table");
    return false;
}

std::vector<Setting> Setting::elements() const {
    const Table* list = value().table();
    // A table is a list when its length covers all its members; an empty one passes and gives no
    // elements. `refuse` throws, so the loop below never meets a null list.
    if (!list || list->length() != list->size()) refuse("a list");
    std::vector<Setting> elements;
    for (const auto& [position, element] : *list) elements.push_back((*this)[position]);
    return elements;
}

// Several `read` functions call this for its check alone. It marks no member as consulted; that
// happens when the caller looks each of them up.
const Table& Setting::members() const {
    const Table* table = value().table();
    if (!table || table->length() > 0) refuse("a table");
    return *table;
}

void Setting::refuse(std::string_view expectation) const {
    reject(expectation);
    // With a report, `reject` comes back, so this throw is what keeps callers from going on with a
    // value that is not there. readConfig does not show its text, since the report already holds
    // the full line.
    throw ConfigError(fmt::format("setting {} is refused", name));
}

void Setting::reject(std::string_view expectation) const {
    std::string line = value().isNil() ? fmt::format("required setting {} is missing", name)
                                       : fmt::format("setting {} must be {}", name, expectation);
    // Without a report there is nowhere to gather faults, so the first one ends the reading with
    // its full text.
    if (!report) throw ConfigError(line);
    report->refuse(name, std::move(line));
}

// In the `prefer` functions the target must hold its default on entry: it is the fallback, and the
// warning quotes it. A missing key is silent.
void Setting::prefer(std::string_view key, bool& target) const {
    const Setting member = (*this)[key];
    if (member.value().boolean()) {
        target = *member.value().boolean();
    } else if (!member.value().isNil()) {
        member.reportWrongType("true or false", target ? "true" : "false");
    }
}

void Setting::prefer(std::string_view key, std::string& target) const {
    const Setting member = (*this)[key];
    if (const std::string* text = member.value().text()) {
        target = *text;
    } else if (!member.value().isNil()) {
        member.reportWrongType("a text", written(Value(target)));
    }
}

void Setting::prefer(std::string_view key, std::optional<std::string>& target) const {
    const Setting member = (*this)[key];
    if (const std::string* text = member.value().text()) {
        target = *text;
    } else if (!member.value().isNil()) {
        member.reportWrongType("a text", target ? written(Value(*target)) : "nothing");
    }
}

void Setting::prefer(std::string_view key, Strings& target) const {
    const Setting member = (*this)[key];
    // Taken as a whole, so that no entry is reported as unknown.
    const Table* list = member.whole().table();
    // Members under names are no list, even where each holds a text.
    if (!list || list->length() != list->size()) {
        if (!member.value().isNil()) member.reportWrongType("a list of texts", "the default list");
        return;
    }
    // The defaults are dropped only once the value has proved to be a list. An empty list
    // therefore empties the target, while a wrong type leaves it alone. Of a text, a number and
    // another text, the two texts are kept and the number is reported by its position.
    target.clear();
    for (const auto& [position, entry] : *list) {
        if (entry.text() && !entry.text()->empty()) {
            target.push_back(*entry.text());
        } else {
            member[position].reportLeftOut("a text that is not empty");
        }
    }
}

double Setting::number(std::string_view key, double fallback, double lowest, double highest) const {
    const Setting member = (*this)[key];
    const Value& written = member.value();
    std::optional<double> number = written.number();
    if (!number && numericTexts == NumericTexts::Accepted) number = written.toNumber();
    // TOML can write nan, which `clamp` would pass through unchanged, so it counts as no number.
    // An infinity is a number and is held to the bounds. The fallback is returned as it is,
    // without being bounded.
    if (!number || std::isnan(*number)) {
        if (!written.isNil()) member.reportWrongType("a number", formatNumber(fallback));
        return fallback;
    }
    const double bounded = std::clamp(*number, lowest, highest);
    member.reportBound(*number, bounded);
    return bounded;
}

// Tells the two ways to lose something apart. 2.7 is used as 2, which equals its whole part, so
// the fraction was cut; a number beyond the range of the type ends at the limit, which differs
// from its whole part, and is reported as a bound.
template <typename Integer>
Integer Setting::whole(double number) const {
    const Integer used = saturate<Integer>(number);
    if (std::trunc(number) == static_cast<double>(used)) {
        reportCut(number, static_cast<double>(used));
    } else {
        reportBound(number, static_cast<double>(used));
    }
    return used;
}

void Setting::prefer(std::string_view key, double& target, double lowest, double highest) const {
    target = number(key, target, lowest, highest);
}

void Setting::prefer(std::string_view key, int& target, double lowest) const {
    const Setting member = (*this)[key];
    // Bounds come first, then the fraction, then the range of int. `whole` receives a number
    // without a fraction, so it can add only a warning about the range: 3.8 gives 3 and a single
    // line.
    const double bounded = number(key, target, lowest, unbounded);
    member.reportCut(bounded, std::floor(bounded));
    target = member.whole<int>(std::floor(bounded));
}

void Setting::preferRounded(std::string_view key, int& target, double lowest, double highest) const {
    const double bounded = number(key, target, lowest, highest);
    // Rounding comes after the bounds, so with whole numbers as bounds the result cannot leave
    // them.
    target = roundToInt(bounded);
    (*this)[key].reportCut(bounded, target);
}

void Setting::preferNonEmpty(std::string_view key, std::string& target) const {
    if (value()[key] != Value("")) {
        prefer(key, target);
    } else {
        (*this)[key].reportWrongType("a text that is not empty", written(Value(target)));
    }
}

void Setting::onUnlessFalse(std::string_view key, bool& target) const {
    const Setting member = (*this)[key];
    if (member.value().isNil()) return;
    // A value that is no boolean counts as on here and as off in offUnlessTrue, each time with a
    // warning. A missing key leaves the target alone in both.
    target = member.value().isSet();
    if (!member.value().boolean()) member.reportWrongType("true or false", "true");
}

void Setting::offUnlessTrue(std::string_view key, bool& target) const {
    const Setting member = (*this)[key];
    if (member.value().isNil()) return;
    target = member.value().boolean().value_or(false);
    if (!member.value().boolean()) member.reportWrongType("true or false", "false");
}

void Setting::read(bool& target) const {
    if (!value().boolean()) refuse("true or false");
    target = *value().boolean();
}

void Setting::read(double& target) const {
    const std::optional<double> number = value().number();
    // Stricter than `number`: no text is taken, there is no fallback, and infinities are refused
    // along with nan.
    if (!number || !std::isfinite(*number)) refuse("a number");
    target = *number;
}

void Setting::read(int& target) const {
    double number = 0;
    read(number);
    // A fraction or a number beyond the range of int is no refusal, only a warning, even for a
    // required setting.
    target = whole<int>(number);
}

void Setting::read(std::int64_t& target) const {
    double number = 0;
    read(number);
    target = whole<std::int64_t>(number);
}

void Setting::read(std::string& target) const {
    if (!value().text()) refuse("a text");
    target = *value().text();
}

void Setting::read(RecordType& target) const {
    const std::optional<RecordType> type = enumerations::storeTypeFromName(value().toString());
    if (!type) refuse("a record type in lower case, such as \"spell\"");
    target = *type;
}

void Setting::read(Config::RecordSettings& target) const {
    for (const auto& [typeName, fields] : members()) {
        const std::optional<RecordType> type = enumerations::storeTypeFromName(typeName.toString());
        // The fault is recorded under the key itself. The throw leaves the types after it unread,
        // while those before it are already in the target.
        if (!type) (*this)[typeName].refuse("named after a record type in lower case");
        (*this)[typeName].read(target[*type]);
    }
}

void Setting::read(GameSetting& target) const {
    members();
    require(DRELKAN_KEY(target, name));
    const Setting sent = (*this)["value"];
    // Lists are tables as well, so both are refused. Everything else is kept as its text, whatever
    // type it had.
    if (sent.value().isNil() || sent.value().table()) sent.refuse("true, false, a number or a text");
    target.value = sent.value().toString();
}

void Setting::read(Item& target) const {
    members();
    // Sets every field anew before reading, so nothing from an earlier use of the target remains
    // where the file leaves a field out. Only refId is required.
    target = {.charge = -1, .enchantmentCharge = -1, .soul = ""};
    require(DRELKAN_KEY(target, refId));
    allow(DRELKAN_KEY(target, count));
    allow(DRELKAN_KEY(target, charge));
    allow(DRELKAN_KEY(target, enchantmentCharge));
    allow(DRELKAN_KEY(target, soul));
    allow(DRELKAN_KEY(target, poisonId));
    allow(DRELKAN_KEY(target, poisonCharges));
}

void Setting::read(WorldTime& target) const {
    members();
    require(DRELKAN_KEY(target, year));
    require(DRELKAN_KEY(target, month));
    require(DRELKAN_KEY(target, day));
    require(DRELKAN_KEY(target, hour));
    require(DRELKAN_KEY(target, daysPassed));
    require(DRELKAN_KEY(target, dayTimeScale));
    require(DRELKAN_KEY(target, nightTimeScale));
    // Months 0 and 13 are refused. This comes last, because it throws, and the faults of the other
    // fields are recorded by then.
    if (target.month < 1 || target.month > 12) (*this)["month"].refuse("a number from 1 to 12");
}

// Every field may be missing. A caller that cannot do without one checks for itself, as
// readWorldAndSpawn does for the cell.
void Setting::read(Config::Place& target) const {
    members();
    allow(DRELKAN_KEY(target, cellDescription));
    allow(DRELKAN_KEY(target, position));
    allow(DRELKAN_KEY(target, rotation));
}

void Setting::read(Config::SpawnPoint& target) const {
    // The cast selects the overload for Place, which also checks that this is a table. Without it
    // the call would choose this same function and never end.
    read(static_cast<Config::Place&>(target));
    allow(DRELKAN_KEY(target, text));
    allow(DRELKAN_KEY(target, items));
}

}  // namespace drelkan
