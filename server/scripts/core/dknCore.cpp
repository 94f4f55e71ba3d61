/*
 * Logs under one tag, and creates, loads and saves JSON data files for the server's features.
 * RegisterDataFile collects files, and the handler on OnServerPostInit passes each to EnsureJson,
 * which loads it or creates it from its defaults. A file that is there but gives no table is put
 * in unreadableFiles, and SaveJson then refuses to write it, so defaults never replace content
 * that could not be read.
 */
#include "core/dknCore.h"

#include <fmt/core.h>

#include <algorithm>

#include "core/backlog.h"
#include "core/core.h"
#include "core/customEventHooks.h"
#include "core/jsonInterface.h"
#include "host/vantor.h"
#include "lib/ascii.h"
#include "lib/codec.h"
#include "lib/utils.h"

namespace drelkan {
namespace {

std::string_view withoutLeadingSpace(std::string_view text) {
    // For blank text the search gives npos, and substr would throw on it; the smaller of the two
    // positions gives an empty view instead.
    return text.substr(std::min(text.find_first_not_of(whiteSpace), text.size()));
}

bool isTagCharacter(char character) {
    return isAlphanumeric(character) || isSpace(character) || character == '_' || character == '-';
}

// "[Shop-1] Ready" becomes "Ready". Text whose brackets are empty, unclosed or hold other
// characters, as in "[a/b] Ready", comes back whole, leading space included.
std::string_view withoutTag(std::string_view text) {
    const std::string_view rest = withoutLeadingSpace(text);
    const std::size_t end = rest.find(']');
    if (!rest.starts_with('[') || end == std::string_view::npos) return text;
    const std::string_view tag = rest.substr(1, end - 1);
    if (tag.empty() || !std::ranges::all_of(tag, isTagCharacter)) return text;
    return withoutLeadingSpace(rest.substr(end + 1));
}

// The token is an X, three digits and perhaps one small letter, followed by space: "X012a Ready"
// and "x012 Ready" both give "Ready". "X0123 Ready" stays as it is, because a digit follows the
// third one. The length test makes reading text[4] valid.
std::string_view withoutChangeToken(std::string_view text) {
    if (text.size() < 5 || (text[0] != 'X' && text[0] != 'x')) return text;
    if (!std::ranges::all_of(text.substr(1, 3), isDigit)) return text;
    const bool hasLetter = text[4] >= 'a' && text[4] <= 'z';
    const std::string_view rest = text.substr(hasLetter ? 5 : 4);
    return !rest.empty() && isSpace(rest.front()) ? withoutLeadingSpace(rest) : text;
}

}  // namespace

DknCore::DknCore(Core& core) : core(core) {
    core.customEventHooks.OnServerPostInit.registerHandler([this](EventStatus&) { EnsureRegisteredFiles(); });
}

// The order matters, since a token is looked for only at the very start: "[Shop] X012a Ready" must
// lose its tag first. The result is a view into the message and lives no longer than it does.
std::string_view DknCore::StripLegacyTag(std::string_view message) {
    return withoutChangeToken(withoutTag(message));
}

void DknCore::Log(LogLevel level, std::string_view message) const {
    core.vantor.LogMessage(level, fmt::format("{} {}", LOG_TAG, StripLegacyTag(message)));
}

// The returned function holds this object's address and must not be called after the object is
// gone.
std::function<void(LogLevel, std::string_view)> DknCore::Logger() const {
    return [this](LogLevel level, std::string_view message) { Log(level, message); };
}

std::string DknCore::ResolveDataPath(std::string_view relativePath) const {
    return core.jsonInterface.fullPath(relativePath);
}

bool DknCore::FileDefinitelyExists(const std::string& relativePath) const {
    return core.jsonInterface.exists(relativePath);
}

void DknCore::EnsureDirectory(std::string_view relativeDirectory) const {
    core.files.createFolders(ResolveDataPath(relativeDirectory));
}

DknCore::EnsuredJson DknCore::EnsureJson(const std::string& relativePath, const Table& defaultValue,
                                         std::string_view description) {
    if (description.empty()) description = relativePath;

    // Asked before loading, so that a file whose own folder was never made counts as absent, not
    // as unreadable.
    const bool isNew = isYetToBeMade(relativePath);
    StoreRead<Value> loaded = isNew ? StoreRead<Value>::absent() : core.jsonInterface.load(relativePath);
    if (loaded.hasContent()) {
        // Content that is not a table falls through to the unreadable case below, because it is
        // not absent either.
        if (Table* contents = loaded->table()) return {.data = std::move(*contents)};
    }
    if (!loaded.isAbsent()) {
        // No code here removes an entry, so saves to this path are refused for the rest of the
        // run, even if the file is repaired meanwhile.
        unreadableFiles.insert(relativePath);
        if (core.jsonInterface.isHidden(relativePath)) {
            // Its folder may have been taken away with it, so nothing takes its place until the folder is back.
            const std::string folder = ResolveDataPath(relativePath.substr(0, relativePath.rfind('/')));
            LogError(
                fmt::format("{} is missing, and so is its folder {}; defaults are being used for this session and "
                            "nothing is written there",
                            description, folder));
        } else {
            LogError(fmt::format(
                "Could not parse {}; the existing file was left untouched and defaults are being used for this session",
                description));
        }
        return {.data = defaultValue, .unreadable = true};
    }
    if (!create(relativePath, defaultValue)) {
        LogError(fmt::format("Could not create {}; continuing with in-memory defaults, changes will not persist",
                             description));
        return {.data = defaultValue};
    }
    LogInfo(fmt::format("Created missing data file {}", description));
    return {.data = defaultValue, .created = true};
}

bool DknCore::SaveJson(const std::string& relativePath, const Table& data, std::string_view description) {
    // Returns false on each path, which lets the callers below use it as their own result.
    const auto fail = [&](std::string_view reason) {
        LogError(fmt::format("Could not save {}{}", description.empty() ? relativePath : description, reason));
        // What the backlog holds is written later; anything else lives in memory only.
        if (!core.backlog.find(relativePath)) core.backlog.noteUnsaved();
        return false;
    };
    if (unreadableFiles.contains(relativePath)) {
        return fail(
            "; the existing file could not be parsed and stays untouched until it is repaired and the server "
            "restarted");
    }
    try {
        // Encoding happens inside the try block too, so a table that cannot be encoded is reported
        // like a failed write. A false result and an exception both end in fail.
        return core.jsonInterface.writeOrKeep(relativePath, codec::encode(data, JsonLayout::Indented)) ||
               fail("; the data path may be read-only or missing");
    } catch (const std::exception& error) {
        return fail(fmt::format(": {}", error.what()));
    }
}

void DknCore::NoteUnsaved() {
    core.backlog.noteUnsaved();
}

void DknCore::RegisterDataFile(std::string relativePath, Table defaultValue, std::string description) {
    registeredFiles.push_back({std::move(relativePath), std::move(defaultValue), std::move(description)});
}

void DknCore::EnsureRegisteredFiles() {
    // The returned contents are dropped; what counts is that missing files are created and
    // unreadable ones noted.
    for (const DataFile& file : registeredFiles) EnsureJson(file.relativePath, file.defaultValue, file.description);
}

// A feature makes its own folders below those of the data folder. When one of those is missing, or is a plain file,
// it may have been taken away with the file.
bool DknCore::isYetToBeMade(const std::string& relativePath) const {
    if (!FileDefinitelyExists(relativePath)) return true;
    const std::size_t lastSlash = relativePath.rfind('/');
    const std::size_t firstSlash = relativePath.find('/');
    // Without a folder of its own below the first one, a file cannot be waiting for it:
    // "shop.json" and "custom/shop.json" end here. "custom/shop/stock.json" has slashes at 6 and
    // 11 and goes on.
    if (lastSlash == relativePath.npos || firstSlash == lastSlash) return false;
    // In that example the answer is true when "custom" is a folder and "custom/shop" is not. If
    // "custom" is gone as well, the file may have vanished with it, and the answer is false.
    return !core.jsonInterface.isFolder(relativePath.substr(0, lastSlash)) &&
           core.jsonInterface.isFolder(relativePath.substr(0, firstSlash));
}

bool DknCore::IsOutOfReach(const std::string& relativePath) const {
    return core.jsonInterface.isHidden(relativePath);
}

// Tries the write first and makes the folder only after a failure. A path without a slash has no
// folder to make, so it gets no second try.
bool DknCore::create(const std::string& relativePath, const Table& contents) {
    if (tryWrite(relativePath, contents)) return true;
    const std::size_t lastSlash = relativePath.rfind('/');
    if (lastSlash == std::string::npos) return false;
    EnsureDirectory(relativePath.substr(0, lastSlash));
    return tryWrite(relativePath, contents);
}

// Turns an exception into false, so that a first failure still leads create to its second attempt.
bool DknCore::tryWrite(const std::string& relativePath, const Table& contents) {
    try {
        return core.jsonInterface.save(relativePath, contents);
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace drelkan
