#include "instancing/questIndexStore.h"

#include <utility>

#include "core/config.h"
#include "core/customEventHooks.h"
#include "core/jsonInterface.h"
#include "core/log.h"
#include "host/vantor.h"
#include "lib/codec.h"
#include "logic/game.h"
#include "logic/players.h"
#include "player/base.h"

namespace drelkan {
namespace {

using Upload = QuestIndexStore::Upload;

enum class Stage { Handshake = 1, Chunk, End };

constexpr const char* storeFile = "custom/questIndex.json";
constexpr std::size_t keyLength = 16;

struct StoredIndex {
    std::string contentKey;
    std::string indexHash;
    std::size_t entryCount = 0;
    Timestamp generatedAt = 0;
    std::string generatedBy;
    std::string generationMode;
    Strings entries;
};
BOOST_DESCRIBE_STRUCT(StoredIndex, (),
                      (contentKey, indexHash, entryCount, generatedAt, generatedBy, generationMode, entries))

std::string hashOf(const Strings& entries) {
    return QuestIndexStore::Hash(join(entries, "\n"));
}

// Stricter than the readers of records: a file that is not exactly ours is simply built again.
std::optional<Upload> readStore(const Value& document) {
    const std::string* contentKey = document["contentKey"].text();
    const std::string* indexHash = document["indexHash"].text();
    const Table* entries = document["entries"].table();
    if (!contentKey || !indexHash || !entries || entries->length() != entries->size()) return std::nullopt;

    Upload stored{{*contentKey, *indexHash}, {}};
    for (const auto& [position, entry] : *entries) {
        if (!entry.text()) return std::nullopt;
        stored.entries.push_back(*entry.text());
    }
    return stored;
}

void reportMissingStore(const Game& game) {
    if (game.config.questIndexRequireQuorum) {
        game.log.info(
            "[Drelkan Core] No stored index; explicit questIndexRequireQuorum=true keeps phasing disabled until "
            "quorum/staff approval");
        return;
    }
    if (!game.config.questIndexAutoGenerate) {
        game.log.warn(
            "[Drelkan Core] Ignoring legacy config.questIndexAutoGenerate=false; X020 auto-bootstrap is active. Use "
            "config.questIndexRequireQuorum=true only if quorum mode is intentionally required");
    }
    game.log.info(
        "[Drelkan Core] No stored index; X020 auto-bootstrap will accept the first valid client upload and create "
        "questIndex.json");
}

}  // namespace

QuestIndexStore::QuestIndexStore(Game& game) : game(game) {
    game.customEventHooks.OnServerExit.registerHandler([this](EventStatus&, const Value&) { writePendingFile(); });
}

std::string QuestIndexStore::Hash(std::string_view text) {
    std::uint64_t first = 0;
    std::uint64_t second = 0;
    for (const char character : text) {
        const auto byte = static_cast<unsigned char>(character);
        first = (first * 131 + byte) % 2147483647;
        second = (second * 137 + byte) % 2147483629;
    }
    return fmt::format("{:08x}{:08x}", first, second);
}

bool QuestIndexStore::IsTrusted() {
    loadOnce();
    return index.has_value();
}

bool QuestIndexStore::IsQuestItem(std::string_view refId) {
    return IsTrusted() && index->ids.contains(toLower(refId));
}

QuestIndexStore::Status QuestIndexStore::GetStatus() {
    const bool trusted = IsTrusted();
    return {.trusted = trusted,
            .keys = trusted ? std::optional(index->keys) : std::nullopt,
            .entryCount = trusted ? index->ids.size() : 0,
            .autoGenerate = !game.config.questIndexRequireQuorum,
            .requireQuorum = game.config.questIndexRequireQuorum,
            .pendingConfirmations = confirmations};
}

void QuestIndexStore::Reset() {
    loadOnce();
    index.reset();
    confirmations.clear();
    for (auto& [pid, connection] : connections) connection = {.requested = connection.requested};
    game.log.warn("[Drelkan Core] Index reset; phasing is temporarily disabled while a fresh index is requested");
    for (const BasePlayer* player : game.players.allLoggedIn()) RequestFrom(player->pid, RequestMode::Upload);
}

bool QuestIndexStore::RequestFrom(Pid pid, RequestMode mode) {
    if (!game.players.find(pid)) return false;
    if (!game.vantor.Offers("SendQuestIndexRequest")) {
        game.log.error(
            "[Drelkan Core] Native QuestIndex API is unavailable; phasing remains disabled. Rebuild server/client from "
            "the same Drelkan cumulative patch.");
        return false;
    }
    Connection& connection = connections[pid];
    connection.requested = mode;
    connection.pending.reset();
    game.vantor.SendQuestIndexRequest(pid, static_cast<int>(mode));
    return true;
}

void QuestIndexStore::OnPlayerReady(Pid pid) {
    loadOnce();
    writePendingFile();
    if (!game.players.findLoggedIn(pid) || connections[pid].requested) return;
    if (!index) {
        RequestFrom(pid, RequestMode::Upload);
    } else {
        // "Off" is said too, so that the client does not scan its content files.
        RequestFrom(pid, game.config.questIndexVerifyOnLogin ? RequestMode::Verify : RequestMode::Off);
    }
}

void QuestIndexStore::OnPacket(Pid pid) {
    loadOnce();
    const BasePlayer* sender = game.players.findLoggedIn(pid);
    if (!sender) return;

    const Stage stage{game.vantor.GetQuestIndexStage(pid)};
    const Keys keys{game.vantor.GetQuestIndexContentKey(pid), game.vantor.GetQuestIndexHash(pid)};
    if (keys.contentKey.size() != keyLength || keys.indexHash.size() != keyLength) {
        game.log.warn("[Drelkan Core] Discarding malformed keys from {}", sender->chatName());
        connections[pid].pending.reset();
    } else if (stage == Stage::Handshake) {
        receiveHandshake(*sender, keys);
    } else if (stage == Stage::Chunk) {
        receiveChunk(*sender, keys);
    } else if (stage == Stage::End) {
        receiveEnd(*sender);
    }
}

void QuestIndexStore::loadOnce() {
    if (std::exchange(loaded, true)) return;
    game.jsonInterface.exists(storeFile) ? load() : reportMissingStore(game);
}

void QuestIndexStore::load() {
    const std::optional<Upload> stored = readStore(game.jsonInterface.load(storeFile));
    if (!stored) {
        game.log.error("[Drelkan Core] {} is unreadable; phasing stays disabled", storeFile);
        return;
    }
    const auto& [contentKey, indexHash] = stored->keys;
    if (const std::string hash = hashOf(stored->entries); hash != indexHash) {
        game.log.error(
            "[Drelkan Core] Stored index hash mismatch ({} vs {}); phasing stays disabled until a fresh index is "
            "accepted",
            hash, indexHash);
        return;
    }
    if (game.config.questIndexRefreshOnServerStart) {
        game.log.warn(
            "[Drelkan Core] questIndexRefreshOnServerStart is deprecated and ignored by X046; the valid stored "
            "questIndex.json will be reused. Use the explicit quest index reset/rebuild command when the content set "
            "intentionally changes.");
    }
    apply(*stored);
    game.log.info(
        "[Drelkan Core] Reusing persistent index: loaded {} phaseable records for content key {} (hash {}); no startup "
        "client scan required",
        index->ids.size(), contentKey, indexHash);
}

void QuestIndexStore::apply(const Upload& upload) {
    index = {upload.keys, {}};
    for (const std::string& entry : upload.entries) {
        if (!entry.empty()) index->ids.insert(toLower(entry));
    }
}

void QuestIndexStore::writePendingFile() {
    if (!pendingFile) return;
    if (game.jsonInterface.writeToFile(storeFile, *pendingFile)) {
        pendingFile.reset();
    } else {
        game.log.error("[Drelkan Core] {} cannot be written; every login and the shutdown will try again", storeFile);
    }
}

void QuestIndexStore::receiveHandshake(const BasePlayer& sender, const Keys& keys) {
    Connection& connection = connections[sender.pid];
    connection.pending.reset();
    if (index) {
        noteDrift(sender, keys);
    } else if (connection.requested != RequestMode::Upload) {
        return;
    } else if (const int declared = game.vantor.GetQuestIndexEntryCount(sender.pid);
               declared > game.config.questIndexMaxEntries) {
        // Only what arrives is kept, but a client could send that many too.
        game.log.warn("[Drelkan Core] {} declares {} entries, more than questIndexMaxEntries ({}); discarding",
                      sender.chatName(), declared, game.config.questIndexMaxEntries);
    } else {
        connection.pending = {{keys, {}}, declared};
    }
}

void QuestIndexStore::receiveChunk(const BasePlayer& sender, const Keys& keys) {
    std::optional<PendingUpload>& pending = connections[sender.pid].pending;
    if (!pending) return;
    if (keys != pending->keys) {
        game.log.warn("[Drelkan Core] {} changed keys mid-upload; discarding", sender.chatName());
        pending.reset();
        return;
    }
    // The list grows with what arrives; the declared count is only the client's word.
    for (int position = 0, size = game.vantor.GetQuestIndexChunkSize(sender.pid); position < size; ++position) {
        if (std::ssize(pending->entries) >= pending->declaredCount) {
            game.log.warn("[Drelkan Core] {} sent more entries than declared; discarding", sender.chatName());
            pending.reset();
            return;
        }
        pending->entries.push_back(toLower(game.vantor.GetQuestIndexChunkEntry(sender.pid, position)));
    }
}

void QuestIndexStore::receiveEnd(const BasePlayer& sender) {
    Connection& connection = connections[sender.pid];
    const std::optional<PendingUpload> upload = std::exchange(connection.pending, std::nullopt);
    if (!upload) return;

    if (std::ssize(upload->entries) != upload->declaredCount) {
        game.log.warn("[Drelkan Core] Incomplete upload from {} ({}/{}); discarded", sender.chatName(),
                      upload->entries.size(), upload->declaredCount);
    } else if (const std::string hash = hashOf(upload->entries); hash != upload->keys.indexHash) {
        game.log.warn("[Drelkan Core] Hash mismatch from {} ({} vs {}); discarded", sender.chatName(), hash,
                      upload->keys.indexHash);
    } else {
        connection.requested = RequestMode::Off;
        confirm(sender, *upload);
    }
}

void QuestIndexStore::confirm(const BasePlayer& sender, const Upload& upload) {
    const std::string chatName = sender.chatName();
    if (index) {
        noteDrift(sender, upload.keys);
    } else if (!game.config.questIndexRequireQuorum) {
        game.log.info(
            "[Drelkan Core] X020 auto-bootstrap: accepting first verified upload from {} ({} records, hash {})",
            chatName, upload.entries.size(), upload.keys.indexHash);
        accept(sender, upload, "auto-generated from first valid upload by " + chatName,
               "automatic-first-valid-client-x020");
    } else if (sender.IsServerStaff()) {
        accept(sender, upload, "uploaded by staff " + chatName, "staff");
    } else {
        // An account stands behind one list at a time, so a client cannot fill the memory with lists of its own.
        const std::string accountName = toLower(sender.accountName);
        for (auto confirmation = confirmations.begin(); confirmation != confirmations.end();) {
            auto& [list, accounts] = *confirmation;
            confirmation = accounts.erase(accountName) && accounts.empty() ? confirmations.erase(confirmation)
                                                                           : std::next(confirmation);
        }
        std::set<std::string>& accounts = confirmations[upload];
        accounts.insert(accountName);
        const auto count = std::ssize(accounts);
        const int required = std::max(1, game.config.questIndexRequiredConfirmations);
        game.log.info("[Drelkan Core] Upload from {} accepted as confirmation {}/{} for hash {}", chatName, count,
                      required, upload.keys.indexHash);
        if (count >= required) accept(sender, upload, fmt::format("{} independent confirmations", count), "quorum");
    }
}

void QuestIndexStore::accept(const BasePlayer& sender, const Upload& upload, std::string_view reason,
                             std::string_view mode) {
    apply(upload);
    pendingFile = codec::encode(StoredIndex{.contentKey = upload.keys.contentKey,
                                            .indexHash = upload.keys.indexHash,
                                            .entryCount = upload.entries.size(),
                                            .generatedAt = game.clock.now(),
                                            .generatedBy = toLower(sender.accountName),
                                            .generationMode = std::string(mode),
                                            .entries = upload.entries},
                                JsonLayout::Indented);
    writePendingFile();
    confirmations.clear();
    game.log.info("[Drelkan Core] Accepted index with {} records ({}); quest item phasing is now active",
                  index->ids.size(), reason);

    // The uploads under way go on, and may yet show a drift.
    for (const BasePlayer* player : game.players.allLoggedIn()) {
        connections[player->pid].requested = RequestMode::Off;
        game.vantor.SendQuestIndexRequest(player->pid, static_cast<int>(RequestMode::Off));
    }
}

void QuestIndexStore::noteDrift(const BasePlayer& sender, const Keys& keys) {
    if (keys == index->keys || std::exchange(connections[sender.pid].driftWarned, true)) return;
    game.log.warn(
        "[Drelkan Core] {} reports content key {} / hash {}, server has {} / {} - their load order differs from the "
        "one the index was built from",
        sender.chatName(), keys.contentKey, keys.indexHash, index->keys.contentKey, index->keys.indexHash);
}

}  // namespace drelkan
