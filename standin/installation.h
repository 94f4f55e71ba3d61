// What surrounds a server on its machine: the data folder as an installer leaves it, the settings file, the dice.
#pragma once

#include <deque>
#include <random>
#include <string>
#include <string_view>

#include "lib/clock.h"

namespace drelkan {

class Value;

// Creates the folders and the list of required content that are missing, and touches nothing that exists. Throws when
// it cannot. Of a folder that has been set up, by its world or by the database that the settings in `settingsFolder`
// name, only `map/` is made.
void installDataFolder(const std::string& path, const std::string& settingsFolder = "");

// The TOML text with one key changed. Dots in the key lead into tables; nil removes it. Comments are lost.
std::string withSetting(std::string_view settings, std::string_view key, const Value& value);

class Dice : public Chance {
public:
    explicit Dice(unsigned seed) : generator(seed) {}

    int between(int lowest, int highest) override;

    // The next rolls, ahead of chance. Each is held to the range that is asked for.
    std::deque<int> loaded;

private:
    std::minstd_rand generator;
};

}  // namespace drelkan
