// The file of one account, cell, world or record store. A record that was never loaded or created, or whose file could
// not be read, is never written. A write that fails is logged and joins the backlog (core/backlog.h).
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/fileBudget.h"
#include "core/packetBounds.h"
#include "lib/json.h"
#include "lib/storeRead.h"

namespace drelkan {

struct Core;

// Its destructor performs a waiting write through the encoder, so declare it after everything that the encoder reads.
class RecordFile {
public:
    using KeyOrder = std::span<const std::string>;
    using Encoder = std::function<std::string(JsonLayout layout, KeyOrder keyOrder)>;
    using Decoder = std::function<void(const Value& document)>;
    using Finder = std::function<StoreRead<std::string>(const std::string& fileName)>;

    // `fileName` is relative to the data directory: "player/Alice.json".
    RecordFile(Core& core, std::string fileName, Encoder encode);
    RecordFile(const RecordFile&) = delete;
    RecordFile& operator=(const RecordFile&) = delete;
    ~RecordFile();

    // The name, folder included, of the stored file that differs from this one in letter case at most. Unreadable
    // when the folder cannot be searched, or is away.
    static StoreRead<std::string> findIgnoringCase(Core& core, const std::string& fileName);
    // How `create` learns whether its name is taken in another letter case, in place of `findIgnoringCase`.
    void findWith(Finder finder) { this->finder = std::move(finder); }

    const std::string& name() const { return fileName; }
    bool exists() const;
    // The record was loaded from the file or created it, and has not been closed.
    bool isOpen() const { return state == State::Open; }
    bool isUnreadable() const { return state == State::Unreadable; }

    // Writes a new file, indented and synced, unless that name is taken in any letter case. If only the write failed,
    // the record is open all the same.
    bool create(KeyOrder keyOrder = {});
    // As `create`, but after a failure the record is closed and its file never comes to be.
    bool createOrGiveUp();
    // When the file is missing or broken, or `decode` throws `JsonError`: logs that it cannot be read, asks the host to
    // stop with code 2, bars every later write and answers false.
    bool load(const Decoder& decode);

    // Indented and synced, at once.
    bool save(KeyOrder keyOrder = {});
    // Compact, once, when the outermost entry point returns, with what the record holds then.
    void quicksave();
    // Compact, at once: for a write that guards against paying twice.
    bool quicksaveNow();

    // Performs a waiting write and writes nothing after it, until the next `load` or `create`.
    void close();

    // Bounds what the file may hold, in its compact form: a client's change is admitted against it beforehand
    // (core/fileBudget.h), from the size of the file's last write or read.
    void bound(Bound budget);
    // Whether the packet being read, by `sender`, may change the record; true for a file without a budget.
    bool admitsPacket(std::string_view sender) const;

private:
    enum class State { Closed, Open, Unreadable };
    enum class OnFailure { Keep, GiveUp };

    bool claimName();
    bool write(JsonLayout layout, KeyOrder keyOrder, OnFailure onFailure = OnFailure::Keep);
    bool read(const Decoder& decode);
    // What the file holds as written now, compact.
    std::size_t compactSize() const { return encode(JsonLayout::Compact, {}).size(); }

    Core& core;
    std::string fileName;
    Encoder encode;
    Finder finder;
    mutable std::optional<FileBudget> budget;
    State state = State::Closed;
};

}  // namespace drelkan
