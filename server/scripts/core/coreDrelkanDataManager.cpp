/*
 * Gives scripts JSON files by relative name, and answers a bad name or a failed operation with a
 * log line and an empty result. Load, Save and their kin run through guarded, which checks the
 * path and catches exceptions around the call to core.jsonInterface. The functions that take a
 * script name first build a path with scriptPath, then use the same route. loadFilled joins
 * reading, filling from defaults and writing back. It also keeps unreadableFiles, the set that
 * mayReplace consults before Save or Quicksave may write.
 */
#include "core/coreDrelkanDataManager.h"

#include <algorithm>

#include "core/core.h"
#include "core/dknCore.h"
#include "core/jsonInterface.h"
#include "core/log.h"
#include "lib/ascii.h"
#include "lib/utils.h"

namespace drelkan {
namespace {

// Counts the bytes of the name alone. With the longer prefix and ".json" a path comes to at most
// 16 + 96 + 5 = 117 bytes, well below longestPath.
constexpr std::size_t longestScriptName = 96;
constexpr std::size_t longestPath = 512;

// The name "shop" with the data prefix gives "custom/__data_shop.json". No slash is allowed, so a
// name cannot add or leave a folder: even ".." only becomes part of a file name,
// "custom/__data_...json".
std::optional<std::string> scriptPath(std::string_view prefix, std::string_view scriptName) {
    const auto isAllowed = [](char character) {
        return isAlphanumeric(character) || character == '_' || character == '.' || character == '-';
    };
    if (scriptName.empty() || scriptName.size() > longestScriptName) return std::nullopt;
    if (!std::ranges::all_of(scriptName, isAllowed)) return std::nullopt;
    return fmt::format("{}{}.json", prefix, scriptName);
}

// Gives false or nil in place of the operation's result when the name is refused or the operation throws.
template <typename Operation>
auto guarded(const Log& log, std::string_view operationName, const std::string& fileName, Operation operation)
    -> decltype(operation()) {
    // Comes before the operation, so a refused path never reaches the disk. Any new function that
    // takes a file name from a script should go through here too.
    if (!CoreDrelkan_DataManager::IsSafeRelativePath(fileName)) {
        log.error("{} Rejected unsafe data path: {}", DknCore::LOG_TAG, fileName);
        return {};
    }
    try {
        return operation();
    } catch (const std::exception& error) {
        log.error("{} {} failed for {}: {}", DknCore::LOG_TAG, operationName, fileName, error.what());
        return {};
    }
}

// Descends only where both sides hold a table, so a stored value of another type wins over a
// default table. Defaults {a: 1, b: {c: 2, d: 3}} turn the target {b: {c: 9}} into {a: 1, b: {c:
// 9, d: 3}}.
void fillFrom(const Table& defaults, Table& target) {
    for (const auto& [key, fallback] : defaults) {
        Value* present = target.find(key);
        if (!present) {
            target.set(key, fallback);
        } else if (present->table() && fallback.table()) {
            fillFrom(*fallback.table(), *present->table());
        }
    }
}

}  // namespace

bool CoreDrelkan_DataManager::IsSafeRelativePath(std::string_view path) {
    // A null byte would end the name early in a C file call, and the file opened would not be the
    // one checked.
    if (path.empty() || path.size() > longestPath || path.find('\0') != std::string_view::npos) return false;
    // No slash is needed after the colon, because on Windows "C:data" already leaves the data
    // directory. The test applies on every platform, so a relative name such as "a:b" is refused
    // as well.
    const bool namesDrive = path.size() > 1 && isLetter(path[0]) && path[1] == ':';
    if (namesDrive || path[0] == '/' || path[0] == '\\') return false;
    // Whole parts are compared, split at either kind of slash: "a/../b" and "a\..\b" are refused,
    // while "a/..b" passes.
    return std::ranges::none_of(split(path, "/\\"), [](const auto& part) { return part == "." || part == ".."; });
}

bool CoreDrelkan_DataManager::Exists(const std::string& fileName) const {
    const JsonInterface& json = core.jsonInterface;
    return guarded(core.log, "Exists", fileName,
                   [&] { return json.ioLibrary().read(json.fullPath(fileName)).hasContent(); });
}

// Nil stands for a missing file, an unreadable one and a refused name alike. A caller that must
// tell them apart has to ask further, as loadFilled does.
Value CoreDrelkan_DataManager::Load(const std::string& fileName) const {
    return guarded(core.log, "Load", fileName, [&] { return core.jsonInterface.load(fileName).contentOr(Value()); });
}

bool CoreDrelkan_DataManager::Save(const std::string& fileName, const Table& data, KeyOrder keyOrder) {
    if (!mayReplace(fileName)) return false;
    return guarded(core.log, "Save", fileName, [&] { return core.jsonInterface.save(fileName, data, keyOrder); });
}

bool CoreDrelkan_DataManager::Quicksave(const std::string& fileName, const Table& data) {
    if (!mayReplace(fileName)) return false;
    return guarded(core.log, "Quicksave", fileName, [&] { return core.jsonInterface.quicksave(fileName, data); });
}

Table CoreDrelkan_DataManager::CheckForNils(Table target, const Table& defaults) {
    fillFrom(defaults, target);
    return target;
}

std::optional<std::string> CoreDrelkan_DataManager::GetConfigPath(std::string_view scriptName) {
    return scriptPath(configPrefix, scriptName);
}

std::optional<std::string> CoreDrelkan_DataManager::GetDataPath(std::string_view scriptName) {
    return scriptPath(dataPrefix, scriptName);
}

bool CoreDrelkan_DataManager::SaveConfiguration(std::string_view scriptName, const Table& data, KeyOrder keyOrder) {
    const auto path = checkedPath(configPrefix, scriptName);
    // A refused name ends here with false, already logged by checkedPath.
    return path && Save(*path, data, keyOrder);
}

bool CoreDrelkan_DataManager::SaveData(std::string_view scriptName, const Table& data, KeyOrder keyOrder) {
    const auto path = checkedPath(dataPrefix, scriptName);
    return path && Save(*path, data, keyOrder);
}

Table CoreDrelkan_DataManager::LoadConfiguration(std::string_view scriptName, const Table& defaults,
                                                 KeyOrder keyOrder) {
    return loadFilled(configPrefix, scriptName, defaults, keyOrder);
}

Table CoreDrelkan_DataManager::LoadData(std::string_view scriptName, const Table& defaults, KeyOrder keyOrder) {
    return loadFilled(dataPrefix, scriptName, defaults, keyOrder);
}

bool CoreDrelkan_DataManager::ValidateDataLayout() {
    JsonInterface& json = core.jsonInterface;
    // Stops at the first folder that fails, so the log names that one and the later ones stay
    // untested.
    for (const std::string folder : {"player", "cell", "world", "recordstore"}) {
        const std::string probe = folder + "/.drelkan-write-test";
        // Writing a real file tests in one step that the folder is there and that it accepts
        // writes.
        if (!guarded(core.log, "Write probe", probe, [&] { return json.writeToFile(probe, "{}"); })) {
            core.log.error("{} Data directory is missing or not writable: {}", DknCore::LOG_TAG, json.fullPath(folder));
            return false;
        }
        json.remove(probe);
    }
    return true;
}

// scriptPath is silent because the static path getters have no log; this adds the error for the
// calls that load or save.
std::optional<std::string> CoreDrelkan_DataManager::checkedPath(std::string_view prefix,
                                                                std::string_view scriptName) const {
    auto path = scriptPath(prefix, scriptName);
    if (!path) core.log.error("{} Rejected unsafe script name: {}", DknCore::LOG_TAG, scriptName);
    return path;
}

Table CoreDrelkan_DataManager::loadFilled(std::string_view prefix, std::string_view scriptName, const Table& defaults,
                                          KeyOrder keyOrder) {
    const auto path = checkedPath(prefix, scriptName);
    if (!path) return defaults;

    Value stored = Load(*path);
    // No table although the file exists means that it could not be read, or that it holds
    // something else, such as a bare number. Without the second test a missing file would count as
    // unreadable and never be created.
    if (!stored.table() && core.jsonInterface.exists(*path)) {
        // Returning before the Save below is what keeps the file's content; the entry makes later
        // saves refuse it too.
        unreadableFiles.insert(*path);
        return defaults;
    }
    // Has to come before Save, which would refuse a path that is still in the set.
    unreadableFiles.erase(*path);

    Table filled = stored.table() ? CheckForNils(std::move(*stored.table()), defaults) : defaults;
    // Runs even when no default was missing. A failure costs only the copy on disk: the caller
    // still gets the filled table.
    if (!Save(*path, filled, keyOrder)) {
        core.log.warn("{} Could not persist merged defaults for {}", DknCore::LOG_TAG, scriptName);
    }
    return filled;
}

// The script is running on its defaults, and saving them would destroy what the file held.
bool CoreDrelkan_DataManager::mayReplace(const std::string& fileName) const {
    if (!unreadableFiles.contains(fileName)) return true;
    core.log.error("{} Could not save {}; the existing file could not be read and stays untouched", DknCore::LOG_TAG,
                   fileName);
    return false;
}

}  // namespace drelkan
