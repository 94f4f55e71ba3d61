// Typed access to the settings file, for the code that builds a `Config` from it.
#pragma once

#include <array>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/config.h"
#include "lib/table.h"

// Both arguments of a reading function, for a key that is spelled like its member.
#define DRELKAN_KEY(owner, member) #member, (owner).member

namespace drelkan {

// One value of the file, present or not, with the name under which an operator finds it. The functions that take a key
// read that member into `target`, and differ in what they make of a member that is missing or of the wrong type. To
// refuse is to throw a `ConfigError` that names the member.
class Setting {
public:
    static constexpr double unbounded = std::numeric_limits<double>::max();

    Setting(const Value& value, std::string name) : content(&value), name(std::move(name)) {}

    const Value& value() const { return *content; }
    Setting operator[](const Key& key) const;
    // Both refuse a value of another kind.
    std::vector<Setting> elements() const;
    const Table& members() const;

    // "must be" comes before the expectation.
    [[noreturn]] void refuse(std::string_view expectation) const;

    // Refuses both.
    template <typename T>
    void require(std::string_view key, T& target) const {
        (*this)[key].read(target);
    }
    // Refuses only the wrong type.
    template <typename T>
    void allow(std::string_view key, T& target) const {
        if (!value()[key].isNil()) require(key, target);
    }

    // Both leave the target as it is. A list keeps those of its entries that are texts.
    void prefer(std::string_view key, bool& target) const;
    void prefer(std::string_view key, std::string& target) const;
    void prefer(std::string_view key, std::optional<std::string>& target) const;
    void prefer(std::string_view key, Strings& target) const;
    // A text that holds a number counts as one; an int is rounded down.
    void prefer(std::string_view key, double& target, double lowest = -unbounded, double highest = unbounded) const;
    void prefer(std::string_view key, int& target, double lowest = -unbounded) const;
    // The empty text leaves the target too.
    void preferNonEmpty(std::string_view key, std::string& target) const;

    // A missing member leaves the target; any value but false switches it on.
    void onUnlessFalse(std::string_view key, bool& target) const;
    // A missing member leaves the target; any value but true switches it off.
    void offUnlessTrue(std::string_view key, bool& target) const;

    // These read the value itself and refuse it when it is missing or of the wrong type.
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
    const Value* content;
    std::string name;
};

// The three parts of the file.
void readServerSettings(const Setting& file, Config& config);
void readClientSettings(const Setting& file, Config& config);
void readFeatureSettings(const Setting& file, Config& config);

// Only a real number counts here, not a text that holds one.
double clampNumber(const Value& value, double minimum, double maximum, double fallback);
// Halves are rounded up.
int clampInteger(const Value& value, int minimum, int maximum, int fallback);

}  // namespace drelkan
