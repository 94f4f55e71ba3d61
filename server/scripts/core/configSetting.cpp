#include "core/configSetting.h"

#include <fmt/core.h>

#include <algorithm>
#include <cmath>

#include "core/configFile.h"
#include "lib/utils.h"

namespace drelkan {

Setting Setting::operator[](const Key& key) const {
    return {value()[key], key.text() ? name + "." + *key.text() : name + "[" + key.toString() + "]"};
}

std::vector<Setting> Setting::elements() const {
    const Table* list = value().table();
    if (!list || list->length() != list->size()) refuse("a list");
    std::vector<Setting> elements;
    for (const auto& [position, element] : *list) elements.push_back((*this)[position]);
    return elements;
}

const Table& Setting::members() const {
    const Table* table = value().table();
    if (!table || table->length() > 0) refuse("a table");
    return *table;
}

void Setting::refuse(std::string_view expectation) const {
    if (value().isNil()) throw ConfigError(fmt::format("required setting {} is missing", name));
    throw ConfigError(fmt::format("setting {} must be {}", name, expectation));
}

void Setting::prefer(std::string_view key, bool& target) const {
    target = value()[key].boolean().value_or(target);
}

void Setting::prefer(std::string_view key, std::string& target) const {
    if (const std::string* text = value()[key].text()) target = *text;
}

void Setting::prefer(std::string_view key, std::optional<std::string>& target) const {
    if (const std::string* text = value()[key].text()) target = *text;
}

void Setting::prefer(std::string_view key, Strings& target) const {
    const Table* list = value()[key].table();
    if (!list) return;
    target.clear();
    for (const auto& [position, entry] : *list) {
        if (entry.text() && !entry.text()->empty()) target.push_back(*entry.text());
    }
}

void Setting::prefer(std::string_view key, double& target, double lowest, double highest) const {
    const std::optional<double> number = value()[key].toNumber();
    if (number && !std::isnan(*number)) target = std::clamp(*number, lowest, highest);
}

void Setting::prefer(std::string_view key, int& target, double lowest) const {
    double number = target;
    prefer(key, number, lowest);
    target = saturate<int>(std::floor(number));
}

void Setting::preferNonEmpty(std::string_view key, std::string& target) const {
    if (value()[key] != Value("")) prefer(key, target);
}

void Setting::onUnlessFalse(std::string_view key, bool& target) const {
    if (!value()[key].isNil()) target = value()[key].isSet();
}

void Setting::offUnlessTrue(std::string_view key, bool& target) const {
    if (!value()[key].isNil()) target = value()[key].boolean().value_or(false);
}

void Setting::read(bool& target) const {
    if (!value().boolean()) refuse("true or false");
    target = *value().boolean();
}

void Setting::read(double& target) const {
    const std::optional<double> number = value().number();
    if (!number || !std::isfinite(*number)) refuse("a number");
    target = *number;
}

void Setting::read(int& target) const {
    double number = 0;
    read(number);
    target = saturate<int>(number);
}

void Setting::read(std::int64_t& target) const {
    double number = 0;
    read(number);
    target = saturate<std::int64_t>(number);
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
        if (!type) (*this)[typeName].refuse("named after a record type in lower case");
        (*this)[typeName].read(target[*type]);
    }
}

void Setting::read(GameSetting& target) const {
    members();
    require(DRELKAN_KEY(target, name));
    const Setting sent = (*this)["value"];
    if (sent.value().isNil() || sent.value().table()) sent.refuse("true, false, a number or a text");
    target.value = sent.value().toString();
}

void Setting::read(Item& target) const {
    members();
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
    if (target.month < 1 || target.month > 12) (*this)["month"].refuse("a number from 1 to 12");
}

void Setting::read(Config::Place& target) const {
    members();
    allow(DRELKAN_KEY(target, cellDescription));
    allow(DRELKAN_KEY(target, position));
    allow(DRELKAN_KEY(target, rotation));
}

void Setting::read(Config::SpawnPoint& target) const {
    read(static_cast<Config::Place&>(target));
    allow(DRELKAN_KEY(target, text));
    allow(DRELKAN_KEY(target, items));
}

double clampNumber(const Value& value, double minimum, double maximum, double fallback) {
    const std::optional<double> number = value.number();
    return number && !std::isnan(*number) ? std::clamp(*number, minimum, maximum) : fallback;
}

int clampInteger(const Value& value, int minimum, int maximum, int fallback) {
    return roundToInt(clampNumber(value, minimum, maximum, fallback));
}

}  // namespace drelkan
