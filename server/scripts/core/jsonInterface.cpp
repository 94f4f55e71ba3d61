#include "core/jsonInterface.h"

#include <cerrno>
#include <cstring>

#include "core/backlog.h"
#include "core/config.h"
#include "core/epilogue.h"
#include "core/log.h"
#include "core/packetBounds.h"
#include "lib/codec.h"

namespace drelkan {
namespace {

// Of a file that is there but could not be read.
std::string reasonOf(int error) {
    switch (error) {
        case ENOENT: return "a folder on its path is missing";
        case ENOTDIR: return "a folder on its path is a plain file";
        default: return std::strerror(error);
    }
}

}  // namespace

JsonInterface::JsonInterface(FileLibrary& library, const Log& log, const Config& config, Epilogue& epilogue,
                             Backlog& backlog)
    : library(&library), log(log), config(config), epilogue(epilogue), backlog(backlog) {}

std::string JsonInterface::fullPath(std::string_view fileName) const {
    return fmt::format("{}/{}", config.dataPath, fileName);
}

bool JsonInterface::exists(const std::string& fileName) const {
    if (library->exists(fullPath(fileName))) return true;
    epilogue.writeNow(fileName);
    return backlog.find(fileName) || library->exists(fullPath(fileName));
}

bool JsonInterface::isHidden(std::string_view fileName) const {
    const std::size_t slash = fileName.rfind('/');
    return !isFolder(slash == fileName.npos ? std::string_view() : fileName.substr(0, slash));
}

std::optional<std::string> JsonInterface::findKept(std::string_view fileName) const {
    return backlog.targetIgnoringCase(fileName);
}

StoreRead<Value> JsonInterface::load(const std::string& fileName) const {
    epilogue.writeNow(fileName);
    const std::string* kept = backlog.find(fileName);
    StoreRead<std::string> text = kept ? StoreRead<std::string>::content(*kept) : library->read(fullPath(fileName));
    if (text.isAbsent()) return StoreRead<Value>::absent();
    if (text.isUnreadable()) {
        log.error("Could not read {}: {}", fileName, reasonOf(text.failure().error));
        return StoreRead<Value>::unreadable(ReadFailure{text.failure().error, reasonOf(text.failure().error)});
    }
    try {
        return StoreRead<Value>::content(
            parseJson(text->starts_with("//") ? removeHeader(*text) : std::string_view(*text)));
    } catch (const JsonError& error) {
        log.error("Could not load {} because it is improperly formatted JSON:\n{}", fileName, error.what());
        return StoreRead<Value>::unreadable(ReadFailure{EILSEQ, "it is improperly formatted JSON", true});
    }
}

StoreRead<std::vector<std::string>> JsonInterface::list(std::string_view folderName) const {
    StoreRead<std::vector<std::string>> names = library->list(fullPath(folderName));
    if (names.isUnreadable()) log.error("Could not list {}: {}", folderName, reasonOf(names.failure().error));
    return names;
}

std::string_view JsonInterface::removeHeader(std::string_view text) {
    if (text.starts_with('[') || text.starts_with('{')) return text;
    const std::size_t start = std::min(text.find("\n["), text.find("\n{"));
    return start == text.npos ? text : text.substr(start);
}

bool JsonInterface::writeToFile(const std::string& fileName, std::string_view text, Durability durability) {
    epilogue.cancelWrite(fileName);
    if (!library->write(fullPath(fileName), text, durability)) return false;
    backlog.drop(fileName);
    return true;
}

bool JsonInterface::writeOrKeep(const std::string& fileName, std::string text, Durability durability) {
    if (writeToFile(fileName, text, durability)) return true;
    if (!isPossibleFileName(fileName)) return false;
    backlog.keep(
        fileName, std::move(text),
        [this, fileName](const std::string& kept) {
            return library->write(fullPath(fileName), kept, Durability::Synced);
        },
        [this, fileName](const std::string& kept) { return holds(fileName, kept); });
    return false;
}

// Layout and the order of members aside: a compact write and an indented one of the same record hold the same.
bool JsonInterface::holds(const std::string& fileName, const std::string& text) const {
    const StoreRead<std::string> stored = library->read(fullPath(fileName));
    if (!stored.hasContent()) return false;
    try {
        return parseJson(removeHeader(*stored)) == parseJson(removeHeader(text));
    } catch (const JsonError&) {
        return false;
    }
}

bool JsonInterface::save(const std::string& fileName, const Table& data, std::span<const std::string> keyOrder) {
    return writeToFile(fileName, codec::encode(data, JsonLayout::Indented, keyOrder), Durability::Synced);
}

bool JsonInterface::quicksave(const std::string& fileName, const Table& data) {
    return writeToFile(fileName, codec::encode(data), Durability::Cached);
}

bool JsonInterface::remove(const std::string& fileName) {
    epilogue.cancelWrite(fileName);
    if (!library->remove(fullPath(fileName))) return false;
    backlog.drop(fileName);
    return true;
}

}  // namespace drelkan
