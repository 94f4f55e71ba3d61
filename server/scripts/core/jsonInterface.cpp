#include "core/jsonInterface.h"

#include "core/backlog.h"
#include "core/config.h"
#include "core/epilogue.h"
#include "core/log.h"
#include "core/packetBounds.h"
#include "lib/codec.h"

namespace drelkan {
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

std::optional<std::string> JsonInterface::findKept(std::string_view fileName) const {
    return backlog.targetIgnoringCase(fileName);
}

Value JsonInterface::load(const std::string& fileName) const {
    epilogue.writeNow(fileName);
    const std::string* kept = backlog.find(fileName);
    const std::optional<std::string> text = kept ? *kept : library->read(fullPath(fileName));
    if (!text) return {};
    try {
        return parseJson(text->starts_with("//") ? removeHeader(*text) : std::string_view(*text));
    } catch (const JsonError& error) {
        log.error("Could not load {} because it is improperly formatted JSON:\n{}", fileName, error.what());
        return {};
    }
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
    backlog.keep(fileName, std::move(text), [this, fileName](const std::string& kept) {
        return library->write(fullPath(fileName), kept, Durability::Synced);
    });
    return false;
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
