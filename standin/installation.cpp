/*
 * Prepares what a server finds on its machine and supplies its chance. `installDataFolder` has to
 * run before the server opens the data folder, and it first decides whether a world is already
 * stored there. `withSetting` parses a settings text, changes one key and prints the whole again,
 * using a pair of mutually recursive helpers to turn values into TOML. The dice use up the loaded
 * rolls before they turn to the generator.
 */
#include "standin/installation.h"

#include <toml++/toml.h>

#include <filesystem>
#include <sstream>

#include "lib/files.h"
#include "lib/table.h"
#include "lib/utils.h"

namespace drelkan {
namespace {

constexpr const char* dataFolders[] = {"player", "cell/backup", "world", "recordstore", "map", "custom/quests"};

constexpr std::string_view requiredContent = R"([
    {"Morrowind.esm": []},
    {"Tribunal.esm": []},
    {"Bloodmoon.esm": []}
]
)";

void appendAsToml(toml::array& array, const Value& value);

// The value passes through a one-element array, so that the choice of its TOML type is made in
// `appendAsToml` alone. This relies on that function appending exactly one element in each of its
// branches.
void setAsToml(toml::table& table, const std::string& key, const Value& value) {
    toml::array holder;
    appendAsToml(holder, value);
    table.insert_or_assign(key, std::move(holder.back()));
}

void appendAsToml(toml::array& array, const Value& value) {
    if (const auto flag = value.boolean()) return array.push_back(*flag);
    if (const auto number = value.number()) {
        // Numbers without a fraction are written as integers: 3.0 becomes 3, and 2.5 stays as it
        // is. One too large for an integer fails the comparison and stays a double.
        const auto whole = saturate<std::int64_t>(*number);
        return static_cast<double>(whole) == *number ? array.push_back(whole) : array.push_back(*number);
    }
    const Table* table = value.table();
    if (!table) return array.push_back(value.toString());

    // Equal counts mean that all members belong to the list part. An empty table has 0 of both and
    // so becomes an empty array, not a table.
    if (table->length() == table->size()) {
        toml::array elements;
        for (const auto& [key, element] : *table) appendAsToml(elements, element);
        return array.push_back(std::move(elements));
    }
    toml::table members;
    for (const auto& [key, member] : *table) setAsToml(members, key.toString(), member);
    array.push_back(std::move(members));
}

// Whether the settings keep the world in a database that is there. Settings that cannot be read are the server's to
// report.
bool hasDatabase(const std::string& path, const std::string& settingsFolder) {
    if (settingsFolder.empty()) return false;
    try {
        const toml::table settings = toml::parse_file(settingsFolder + "/config.toml");
        if (settings["databaseType"].value_or(std::string()) != "sqlite3") return false;
        const std::filesystem::path database = settings["databasePath"].value_or(std::string());
        if (database.empty()) return false;
        std::error_code unknown;
        // A relative path starts at the data folder. When the system cannot tell whether the file
        // exists, it counts as there, so that folders are not made anew around a stored world.
        return std::filesystem::exists(database.is_absolute() ? database : path / database, unknown) || unknown;
    } catch (const toml::parse_error&) {
        // A missing file ends here as well as a malformed one, since `parse_file` reports both
        // with this exception.
        return false;
    }
}

}  // namespace

void installDataFolder(const std::string& path, const std::string& settingsFolder) {
    StandardFiles files;
    // An installer sets a folder up once. Where a world is stored already, a missing folder was taken away, and a new
    // empty one would pass for a server without accounts or cells.
    const bool isSetUp = (files.isFolder(path + "/world") && (files.exists(path + "/world/world.json") ||
                                                              files.exists(path + "/world/coreVariables.json"))) ||
                         hasDatabase(path, settingsFolder);
    for (const char* folder : dataFolders) {
        if (isSetUp && !std::string_view(folder).starts_with("map")) continue;
        if (!files.createFolders(path + "/" + folder)) throw std::runtime_error("cannot create " + path + "/" + folder);
    }
    const std::string list = path + "/requiredDataFiles.json";
    if (!files.exists(list) && !files.write(list, requiredContent, Durability::Cached)) {
        throw std::runtime_error("cannot write " + list);
    }
}

std::string withSetting(std::string_view settings, std::string_view key, const Value& value) {
    toml::table root = toml::parse(settings);
    const Strings path = splitFields(key, '.');
    toml::table* table = &root;
    // For "a.b.c" this walks through the tables `a` and `b` and leaves `c` to be set or erased. A
    // value in the way that is no table is replaced by an empty one.
    for (const std::string& name : std::span(path).first(path.size() - 1)) {
        if (!(*table)[name].is_table()) table->insert_or_assign(name, toml::table());
        table = (*table)[name].as_table();
    }
    if (value.isNil()) {
        table->erase(path.back());
    } else {
        setAsToml(*table, path.back(), value);
    }
    std::ostringstream text;
    text << root << '\n';
    return text.str();
}

int Dice::between(int lowest, int highest) {
    // Both the distribution and `std::clamp` are undefined when the lower bound exceeds the upper,
    // so a reversed range shrinks to `lowest`.
    highest = std::max(lowest, highest);
    if (loaded.empty()) return std::uniform_int_distribution(lowest, highest)(generator);
    // A loaded 100 gives 6 for a range of 1 to 6. The roll is used up even when it is clamped, and
    // the generator does not advance.
    const int roll = std::clamp(loaded.front(), lowest, highest);
    loaded.pop_front();
    return roll;
}

}  // namespace drelkan
