/*
 * Reads the list of required data files, checks its shape and passes the names and checksums to
 * the host as requirements. A document goes through `faultOf` before `parseList`, because the
 * parser skips whatever has another shape and relies on the check to have refused it. A list that
 * cannot be read or used stops the server and yields an empty manifest, so no requirement is added
 * from it. Only the names of content entries stay in `required`, which `contains` searches.
 */
#include "core/clientDataFiles.h"

#include <fmt/format.h>

#include <charconv>
#include <map>
#include <optional>

#include "core/config.h"
#include "core/core.h"
#include "core/jsonInterface.h"
#include "core/log.h"
#include "host/exitCode.h"
#include "host/vantor.h"
#include "lib/tableHelper.h"

namespace drelkan {
namespace {

// The elements of an array, or of an object keyed by numbers, which an older form wrote.
std::vector<const Value*> elementsOf(const Value& list) {
    if (!list.table()) return {};
    // Sorting by the number puts key "10" after key "2", which the order of their texts would
    // reverse. Elements with equal positions stay in the order they were met. The pointers lead
    // into `list`, which must outlive them.
    std::multimap<double, const Value*> byPosition;
    for (const auto& [key, element] : *list.table()) {
        if (const auto position = parseNumber(key.toString())) byPosition.emplace(*position, &element);
    }
    std::vector<const Value*> elements;
    for (const auto& [position, element] : byPosition) elements.push_back(element);
    return elements;
}

std::optional<std::uint64_t> parseChecksum(std::string_view text) {
    const std::string digits = toLower(trim(text));
    // `from_chars` does not accept a "0x" prefix in base 16, so it is stepped over: "0x1F" and
    // "1f" both give 31.
    const char* begin = digits.data() + (digits.starts_with("0x") ? 2 : 0);
    const char* end = digits.data() + digits.size();
    std::uint64_t checksum = 0;
    const auto [stop, error] = std::from_chars(begin, end, checksum, 16);
    // Refuses an empty text, a value that does not fit in 64 bits, and one with something left
    // over, such as "12G4", which would otherwise pass as 0x12.
    if (error != std::errc() || stop != end) return std::nullopt;
    return checksum;
}

std::vector<std::uint64_t> parseChecksums(const Value& list) {
    std::vector<std::uint64_t> checksums;
    for (const Value* element : elementsOf(list)) {
        if (!element->text()) continue;
        if (const auto checksum = parseChecksum(*element->text())) checksums.push_back(*checksum);
    }
    return checksums;
}

std::string describe(const std::vector<std::uint64_t>& checksums) {
    return checksums.empty() ? "any" : fmt::format("{:X}, \b\b", fmt::join(checksums, ", "));
}

std::vector<DataFileEntry> parseList(const Log& log, const Value& list, std::string_view label) {
    std::vector<DataFileEntry> entries;
    int position = 0;
    for (const Value* element : elementsOf(list)) {
        ++position;
        if (!element->table()) continue;
        // One element may name several files. Each becomes an entry of its own, and they share the
        // position in the log.
        for (const auto& [name, checksums] : *element->table()) {
            entries.push_back({name.toString(), parseChecksums(checksums)});
            const DataFileEntry& entry = entries.back();
            log.appendInfo("- {} {}: \"{}\": [{}]", label, position, entry.name, describe(entry.checksums));
        }
    }
    return entries;
}

// An empty table passes, which is how a file without any checksums is written. Nil does not pass.
bool isList(const Value& list) {
    if (!list.table()) return false;
    for (const auto& [key, element] : *list.table()) {
        if (!parseNumber(key.toString())) return false;
    }
    return true;
}

// A list of another shape would require nothing, and every client would be let in whatever it runs.
std::optional<std::string> faultOfList(const Value& list, std::string_view section) {
    if (!isList(list)) return fmt::format("{} is not a list", section);
    int position = 0;
    for (const Value* element : elementsOf(list)) {
        ++position;
        // A nil element is passed over but still counted, so the position in a message matches the
        // place in the list, starting at 1.
        if (element->isNil()) continue;
        if (!element->table()) {
            return fmt::format("entry {} of {} is not an object of file names and their checksums", position, section);
        }
        for (const auto& [name, checksums] : *element->table()) {
            if (!isList(checksums))
                return fmt::format("the checksums of {} in {} are not a list", name.toString(), section);
        }
    }
    return std::nullopt;
}

std::optional<std::string> faultOf(const Value& document) {
    if (!document.table()) return "it is neither a list of content files nor an object that holds one";
    // Either key is enough to mark the form with sections. Without both, the whole document is
    // checked as the content list.
    const bool hasSections = document.table()->contains("content") || document.table()->contains("groundcover");
    if (!hasSections) return faultOfList(document, "content");
    for (const char* section : {"content", "groundcover"}) {
        // A section may be left out, and then parses as an empty list.
        if (document[section].isNil()) continue;
        if (auto fault = faultOfList(document[section], section)) return fault;
    }
    return std::nullopt;
}

void demand(Vantor& vantor, void (Vantor::*addRequirement)(std::string_view, const Value&),
            const DataFileEntry& entry) {
    // The loop makes no call for an entry without checksums, so its name is handed over here. An
    // entry with two checksums makes two calls with the same name.
    if (entry.checksums.empty()) (vantor.*addRequirement)(entry.name, "");
    for (const std::uint64_t checksum : entry.checksums) (vantor.*addRequirement)(entry.name, checksum);
}

}  // namespace

void ClientDataFiles::OnRequestDataFileList() {
    core.vantor.SetStartLocation(core.config.startLocation);

    const DataFileManifest manifest = LoadDataFileManifest("requiredDataFiles.json");
    for (const DataFileEntry& entry : manifest.content) {
        // The names are appended in list order and never cleared, so a second call would add them
        // again.
        required.push_back(entry.name);
        demand(core.vantor, &Vantor::AddDataFileRequirement, entry);
    }
    for (const DataFileEntry& entry : manifest.groundcover) {
        demand(core.vantor, &Vantor::AddGroundcoverRequirement, entry);
    }
}

bool ClientDataFiles::contains(std::string_view name) const {
    return tableHelper::containsCaseInsensitiveString(required, name);
}

DataFileManifest ClientDataFiles::LoadDataFileManifest(const std::string& filename) const {
    core.log.info("Reading {}", filename);
    const StoreRead<Value> read = core.jsonInterface.load(filename);
    if (!read.hasContent()) {
        core.log.error("Data file list {} cannot be read!", filename);
        core.vantor.StopServer(exitCode::unusableData);
        return {};
    }

    const Value& document = *read;
    // This has to come before the parsing, since the code below uses `document.table()` without
    // testing it for null.
    if (const std::optional<std::string> fault = faultOf(document)) {
        core.log.error("Data file list {} cannot be used: {}!", filename, *fault);
        core.vantor.StopServer(exitCode::unusableData);
        return {};
    }
    // The older form is the bare content list.
    const bool hasSections = document.table()->contains("content") || document.table()->contains("groundcover");
    if (!hasSections) return {.content = parseList(core.log, document, "content")};
    return {.content = parseList(core.log, document["content"], "content"),
            .groundcover = parseList(core.log, document["groundcover"], "groundcover(optional)")};
}

// Reads, checks and logs the whole manifest, so a fault in the groundcover section stops the
// server here too, although that section is not returned.
std::vector<DataFileEntry> ClientDataFiles::LoadDataFileList(const std::string& filename) const {
    return LoadDataFileManifest(filename).content;
}

}  // namespace drelkan
