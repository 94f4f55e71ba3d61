#include "core/recordFile.h"

#include "core/core.h"
#include "core/epilogue.h"
#include "core/jsonInterface.h"
#include "core/log.h"
#include "host/exitCode.h"
#include "host/vantor.h"
#include "lib/utils.h"

namespace drelkan {

RecordFile::RecordFile(Core& core, std::string fileName, Encoder encode)
    : core(core), fileName(std::move(fileName)), encode(std::move(encode)) {}

RecordFile::~RecordFile() {
    close();
}

StoreRead<std::string> RecordFile::findIgnoringCase(Core& core, const std::string& fileName) {
    using Found = StoreRead<std::string>;
    const std::size_t nameStart = fileName.rfind('/') + 1;
    const std::string folder = fileName.substr(0, nameStart);
    const std::string name = fileName.substr(nameStart);
    const std::string found = core.vantor.GetCaseInsensitiveFilename(core.jsonInterface.fullPath(folder), name);
    // Only a file of that folder by that name in another case is an answer; anything else, as the empty answer of a
    // host that does nothing, counts as "invalid", and the folder is searched here.
    if (found != "invalid" && ciEqual(found, name) && core.jsonInterface.exists(folder + found)) {
        return Found::content(folder + found);
    }
    // A file that cannot be looked for is no new file.
    if (core.jsonInterface.exists(fileName)) return Found::content(fileName);
    if (std::optional<std::string> kept = core.jsonInterface.findKept(fileName)) return Found::content(*kept);
    // The host answers so also for a folder that it cannot list, so the folder is asked once more.
    const StoreRead<std::vector<std::string>> names = core.jsonInterface.list(folder);
    if (names.isUnreadable()) return names.failed<std::string>();
    if (names.isAbsent()) return Found::unreadable(ENOENT);
    for (const std::string& stored : *names) {
        if (ciEqual(stored, name)) return Found::content(folder + stored);
    }
    return Found::absent();
}

bool RecordFile::exists() const {
    return core.jsonInterface.exists(fileName);
}

bool RecordFile::create(KeyOrder keyOrder) {
    return claimName() && save(keyOrder);
}

bool RecordFile::createOrGiveUp() {
    if (!claimName()) return false;
    if (!write(JsonLayout::Indented, {}, OnFailure::GiveUp)) state = State::Closed;
    return isOpen();
}

bool RecordFile::load(const Decoder& decode) {
    if (state != State::Unreadable && read(decode)) {
        state = State::Open;
        return true;
    }
    state = State::Unreadable;
    core.log.error("{} cannot be read!", fileName);
    core.log.appendError("- It stays as it is: check the disk and {}, or restore it from a backup",
                         core.jsonInterface.fullPath(fileName));
    core.vantor.StopServer(exitCode::unusableData);
    return false;
}

bool RecordFile::save(KeyOrder keyOrder) {
    return write(JsonLayout::Indented, keyOrder);
}

void RecordFile::quicksave() {
    if (isOpen()) core.epilogue.writeLater(fileName, [this] { quicksaveNow(); });
}

bool RecordFile::quicksaveNow() {
    return write(JsonLayout::Compact, {});
}

void RecordFile::close() {
    // Also when this record may not be written any more: no request that points to it may stay behind.
    core.epilogue.writeNow(fileName);
    if (state != State::Unreadable) state = State::Closed;
}

bool RecordFile::read(const Decoder& decode) {
    const StoreRead<Value> document = core.jsonInterface.load(fileName);
    if (!document.hasContent() || document->isNil()) return false;
    try {
        decode(*document);
        if (budget) budget->forget();
        return true;
    } catch (const JsonError& error) {
        core.log.error("Could not load {} because of what it holds:\n{}", fileName, error.what());
        return false;
    }
}

void RecordFile::bound(Bound bound) {
    budget.emplace(core, bound, fileName, [this] { return isOpen() ? compactSize() : 0; });
}

bool RecordFile::admitsPacket(std::string_view sender) const {
    return !budget || budget->admitsPacket(sender);
}

bool RecordFile::claimName() {
    if (state != State::Closed) return false;
    if (exists() || !(finder ? finder(fileName) : findIgnoringCase(core, fileName)).isAbsent()) {
        core.log.error("{} already exists and was not replaced", fileName);
        return false;
    }
    state = State::Open;
    return true;
}

bool RecordFile::write(JsonLayout layout, KeyOrder keyOrder, OnFailure onFailure) {
    if (!isOpen()) return false;
    try {
        const Durability durability = layout == JsonLayout::Indented ? Durability::Synced : Durability::Cached;
        std::string text = encode(layout, keyOrder);
        // An indented text is longer than the compact one, so its size is a bound of what the file holds.
        if (budget) budget->held(text.size());
        const bool isWritten = onFailure == OnFailure::Keep
                                   ? core.jsonInterface.writeOrKeep(fileName, std::move(text), durability)
                                   : core.jsonInterface.writeToFile(fileName, text, durability);
        if (isWritten) return true;
        core.log.error("{} cannot be written!", fileName);
    } catch (const JsonError& error) {
        core.log.error("{} cannot be written!\n{}", fileName, error.what());
    }
    return false;
}

}  // namespace drelkan
