// Typed access to the settings file, for the code that builds a `Config` from it.
#pragma once

#include <array>
#include <limits>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/config.h"
#include "core/configFile.h"
#include "lib/table.h"

// Both arguments of a reading function, for a key that is spelled like its member.
#define DRELKAN_KEY(owner, member) #member, (owner).member

namespace drelkan {

// What reading the file made of it beyond the values that it took as they stand: the keys that no reader asked for, the
// values that were dropped, cut or replaced, and the values that the settings cannot do without. One line each.
class ConfigReport {
public:
    void consult(const std::string& name) { consulted.insert(name); }
    // Everything below the member counts as read: tables that the clients get as they stand, lists of texts.
    void consultWhole(const std::string& name) { consultedWhole.insert(name); }
    void warn(std::string line) { lines.push_back(std::move(line)); }
    // Reading goes on after a refusal, so that one look at the file names every value that is at fault. A refusal of a
    // member of a value that was refused already adds nothing.
    void refuse(const std::string& name, std::string line);
    const std::vector<std::string>& refusals() const { return refused; }

    // Whether a reader asks for the member of this name, or for a value that holds it.
    bool reads(const std::string& name) const;

    // Adds a line for each member of a table of the document that nothing consulted, and returns all lines.
    std::vector<std::string> finish(const Value& document, const std::string& name);

private:
    void findUnknown(const Value& table, const std::string& name, std::vector<std::string>& unknown) const;

    std::set<std::string> consulted;
    std::set<std::string> consultedWhole;
    std::vector<std::string> lines;
    std::vector<std::string> refusedNames;
    std::vector<std::string> refused;
};

// One value of the file, present or not, with the name under which an operator finds it. The functions that take a key
// read that member into `target`, and differ in what they make of a member that is missing or of the wrong type. To
// refuse is to report a value that the settings cannot do without, and to throw a `ConfigError` that names it;
// `require` catches what the report took down, so that reading goes on. Every value that a function drops, cuts or
// replaces is reported with what was written and what is used instead; so is every member that no function asks for.
class Setting {
public:
    static constexpr double unbounded = std::numeric_limits<double>::max();

    // Whether a text that holds a number, such as "5", counts as that number.
    enum class NumericTexts { Refused, Accepted };

    Setting(const Value& value, std::string name, std::shared_ptr<ConfigReport> report = nullptr,
            NumericTexts numericTexts = NumericTexts::Refused)
        : content(&value), name(std::move(name)), report(std::move(report)), numericTexts(numericTexts) {}

    // The same value, whose members take a text that holds a number for that number.
    Setting acceptingNumericTexts() const { return {*content, name, report, NumericTexts::Accepted}; }
    Setting refusingNumericTexts() const { return {*content, name, report, NumericTexts::Refused}; }
    const std::string& path() const { return name; }

    const Value& value() const { return *content; }
    Setting operator[](const Key& key) const;
    // Both refuse a value of another kind.
    std::vector<Setting> elements() const;
    const Table& members() const;
    // For a value that is passed on as it stands, so that none of its members is unknown.
    const Value& whole() const;
    // A value of the wrong type is reported; the caller uses its fallback.
    void reportWrongType(std::string_view expectation, std::string_view fallback) const;
    // What becomes of the value, after its name and what was written.
    void reportOutcome(std::string_view outcome) const;
    // A value that is left out for being missing, of the wrong type or out of range, and what goes with it.
    void reportLeftOut(std::string_view expectation, std::string_view what = "it") const;
    // A number that gives way to `used`: the bound that it passes, or the whole number that is read from it.
    void reportBound(double written, double used) const;
    void reportCut(double written, double used) const;
    // For an optional table: false when it is missing, and also, reported, when it is something else.
    bool isTableOrMissing() const;
    // For a required table: false, refused, when it is anything else.
    bool isRequiredTable() const;

    // "must be" comes before the expectation.
    [[noreturn]] void refuse(std::string_view expectation) const;
    // The same, for a caller that goes on reading afterwards.
    void reject(std::string_view expectation) const;

    // Refuses both.
    template <typename T>
    void require(std::string_view key, T& target) const {
        try {
            (*this)[key].read(target);
        } catch (const ConfigError&) {
            if (!report) throw;
        }
    }
    // Refuses only the wrong type.
    template <typename T>
    void allow(std::string_view key, T& target) const {
        if (!value()[key].isNil()) require(key, target);
    }

    // Both leave the target as it is. A list keeps those of its entries that are texts that are not empty.
    void prefer(std::string_view key, bool& target) const;
    void prefer(std::string_view key, std::string& target) const;
    void prefer(std::string_view key, std::optional<std::string>& target) const;
    void prefer(std::string_view key, Strings& target) const;
    // Whether a text that holds a number counts as one is the setting's `NumericTexts`. A number is held within the
    // bounds; the int is then rounded down, or to the nearest whole number with halves up, and a fraction is reported.
    void prefer(std::string_view key, double& target, double lowest = -unbounded, double highest = unbounded) const;
    void prefer(std::string_view key, int& target, double lowest = -unbounded) const;
    void preferRounded(std::string_view key, int& target, double lowest, double highest) const;
    // The empty text leaves the target too.
    void preferNonEmpty(std::string_view key, std::string& target) const;

    // A missing member leaves the target; any value but false switches it on, and one that is not a switch is reported.
    void onUnlessFalse(std::string_view key, bool& target) const;
    // A missing member leaves the target; any value but true switches it off, and one that is not a switch is reported.
    void offUnlessTrue(std::string_view key, bool& target) const;

    // These read the value itself and refuse it when it is missing or of the wrong type. A fraction where a whole
    // number is read is cut, and reported.
    void read(bool& target) const;
    void read(double& target) const;
    void read(int& target) const;
    void read(std::int64_t& target) const;
    void read(std::string& target) const;
    void read(RecordType& target) const;
    void read(Config::RecordSettings& target) const;
    void read(GameSetting& target) const;
    void read(Item& target) const;
    void read(WorldTime& target) const;
    void read(Config::Place& target) const;
    void read(Config::SpawnPoint& target) const;

    template <typename T>
    void read(std::optional<T>& target) const {
        read(target.emplace());
    }
    template <typename T>
    void read(std::vector<T>& target) const {
        target.clear();
        for (const Setting& element : elements()) element.read(target.emplace_back());
    }
    template <std::size_t Count>
    void read(std::array<double, Count>& target) const {
        if (elements().size() != Count) refuse("a list of " + std::to_string(Count) + " numbers");
        for (std::size_t index = 0; index < Count; ++index) (*this)[index + 1].read(target[index]);
    }

private:
    // The one reader of a number that has a fallback.
    double number(std::string_view key, double fallback, double lowest, double highest) const;
    template <typename Integer>
    Integer whole(double number) const;

    const Value* content;
    std::string name;
    std::shared_ptr<ConfigReport> report;
    NumericTexts numericTexts;
};

// The three parts of the file.
void readServerSettings(const Setting& file, Config& config);
void readClientSettings(const Setting& file, Config& config);
void readFeatureSettings(const Setting& file, Config& config);

}  // namespace drelkan
