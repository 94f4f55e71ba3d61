#include "core/recordFile.h"

#include "core/core.h"
#include "core/epilogue.h"
#include "core/jsonInterface.h"
#include "core/log.h"
#include "host/exitCode.h"
#include "host/vantor.h"

namespace drelkan {

RecordFile::RecordFile(Core& core, std::string fileName, Encoder encode)
    : core(core), fileName(std::move(fileName)), encode(std::move(encode)) {}

RecordFile::~RecordFile() {
    close();
}

std::optional<std::string> RecordFile::findIgnoringCase(Core& core, const std::string& fileName) {
    const std::size_t nameStart = fileName.rfind('/') + 1;
    const std::string folder = fileName.substr(0, nameStart);
    const std::string found =
        core.vantor.GetCaseInsensitiveFilename(core.jsonInterface.fullPath(folder), fileName.substr(nameStart));
    if (found != "invalid") return folder + found;
    // A host may answer so for a folder that it cannot list, but a file that cannot be looked for is no new file.
    if (core.jsonInterface.exists(fileName)) return fileName;
    return core.jsonInterface.findKept(fileName);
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
    const Value document = core.jsonInterface.load(fileName);
    if (document.isNil()) return false;
    try {
        decode(document);
        return true;
    } catch (const JsonError& error) {
        core.log.error("Could not load {} because of what it holds:\n{}", fileName, error.what());
        return false;
    }
}

bool RecordFile::claimName() {
    if (state != State::Closed) return false;
    if (exists() || (finder ? finder(fileName) : findIgnoringCase(core, fileName))) {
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
