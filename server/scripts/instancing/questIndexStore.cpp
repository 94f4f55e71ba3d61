/*
 * Keeps the quest item index in memory and in its file. The server start or the first query loads
 * the file, once, and a stored list counts only if the hash recomputed over its entries equals the
 * stored one. accept() puts a new list in force first and writes it afterwards, so the index works
 * even while the disk refuses. A text that could not be written waits in pendingFile for later
 * logins and the shutdown. Reset() goes back to having no index and asks the logged-in clients
 * again.
 */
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

constexpr const char* storeFile = "custom/questIndex.json";

// The layout of the file. readStore() takes back only contentKey, indexHash and entries; the other
// members are written but have no part in loading.
struct StoredIndex {
    std::string contentKey;
    std::string indexHash;
    std::size_t entryCount = 0;
    Timestamp generatedAt = 0;
    std::string generatedBy;
    std::string generationMode;
    Strings entries;
};
// Boost.Describe sees only the members named here, so a new member of the struct has to be added
// to this list too.
BOOST_DESCRIBE_STRUCT(StoredIndex, (),
                      (contentKey, indexHash, entryCount, generatedAt, generatedBy, generationMode, entries))

// Stricter than the readers of records: a file that is not exactly ours is simply built again.
std::optional<Upload> readStore(const Value& document) {
    // Each of these is null if the key is absent or holds another type, and one null is enough to
    // refuse the file.
    const std::string* contentKey = document["contentKey"].text();
    const std::string* indexHash = document["indexHash"].text();
    const Table* entries = document["entries"].table();
    if (!contentKey || !indexHash || !entries || entries->length() != entries->size()) return std::nullopt;

    Upload stored{{*contentKey, *indexHash}, {}};
    // The order of the entries is kept, because the hash runs over the joined list. One entry that
    // is not text refuses the whole list.
    for (const auto& [position, entry] : *entries) {
        if (!entry.text()) return std::nullopt;
        stored.entries.push_back(*entry.text());
    }
    return stored;
}

// Only logs; nothing is switched here. Under a quorum it returns early, so the warning about
// questIndexAutoGenerate appears only where that setting is being ignored.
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
    // The handler holds this, so the store has to stay alive and at its address for as long as the
    // hook can fire.
    game.customEventHooks.OnServerExit.registerHandler([this](EventStatus&, const Value&) { writeAtExit(); });
}

// Two running remainders, each below 2^31 and so at most eight hexadecimal digits. For "ab" the
// first is 97 * 131 + 98 = 12805 and the second 97 * 137 + 98 = 13387, which gives
// "000032050000344b". A product stays far below 64 bits, so nothing wraps.
std::string QuestIndexStore::Hash(std::string_view text) {
    std::uint64_t first = 0;
    std::uint64_t second = 0;
    for (const char character : text) {
        // Where char is signed, a byte above 127 would otherwise enter as a negative number and
        // change the hash.
        const auto byte = static_cast<unsigned char>(character);
        first = (first * 131 + byte) % 2147483647;
        second = (second * 137 + byte) % 2147483629;
    }
    return fmt::format("{:08x}{:08x}", first, second);
}

std::string QuestIndexStore::hashOf(const Strings& entries) {
    return Hash(join(entries, "\n"));
}

// Loads first, so a query that comes before OnServerStart() gets the right answer as well.
bool QuestIndexStore::IsTrusted() {
    loadOnce();
    return index.has_value();
}

bool QuestIndexStore::IsQuestItem(std::string_view refId) {
    return IsTrusted() && index->ids.contains(toLower(refId));
}

QuestIndexStore::Status QuestIndexStore::GetStatus() {
    const bool trusted = IsTrusted();
    // pendingConfirmations refers to the store's own map: it changes with later uploads and must
    // not outlive the store. entryCount is the number of distinct ids, which can be lower than the
    // number of entries in the file.
    return {.trusted = trusted,
            .keys = trusted ? std::optional(index->keys) : std::nullopt,
            .entryCount = trusted ? index->ids.size() : 0,
            .autoGenerate = !game.config.questIndexRequireQuorum,
            .requireQuorum = game.config.questIndexRequireQuorum,
            .pendingConfirmations = confirmations};
}

void QuestIndexStore::Reset() {
    // Without this, a reset before the first query would be undone by that query, which would load
    // the old file.
    loadOnce();
    index.reset();
    confirmations.clear();
    // Drops a half-received upload and the drift warning, but keeps what the client was last
    // asked, also where the request below cannot be sent.
    for (auto& [pid, connection] : connections) connection = {.requested = connection.requested};
    game.log.warn("[Drelkan Core] Index reset; phasing is temporarily disabled while a fresh index is requested");
    for (const BasePlayer* player : game.players.allLoggedIn()) RequestFrom(player->pid, RequestMode::Upload);
}

void QuestIndexStore::loadOnce() {
    // The flag is set before the work, so a load that fails is not repeated at every query.
    if (std::exchange(loaded, true)) return;
    game.jsonInterface.exists(storeFile) ? load() : reportMissingStore(game);
}

void QuestIndexStore::load() {
    const StoreRead<Value> document = game.jsonInterface.load(storeFile);
    // A document without content becomes an empty value, which readStore() refuses, so a failed
    // read and a wrong layout share one branch.
    const std::optional<Upload> stored = readStore(document.hasContent() ? *document : Value());
    if (!stored) {
        if (game.jsonInterface.isHidden(storeFile)) {
            game.log.error("[Drelkan Core] {} is missing, and so is its folder; phasing stays disabled",
                           game.jsonInterface.fullPath(storeFile));
        } else {
            game.log.error("[Drelkan Core] {} is unreadable; phasing stays disabled", storeFile);
        }
        // An index accepted meanwhile would replace the stored one once its folder or its disk is back.
        isStoreHidden =
            game.jsonInterface.isHidden(storeFile) || (document.isUnreadable() && !document.failure().isDamaged);
        return;
    }
    const auto& [contentKey, indexHash] = stored->keys;
    // Catches entries that were changed without their hash. The index then stays empty, and
    // isStoreHidden stays false, so the next accepted list may replace the file.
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
    // Lower case, because IsQuestItem() looks up in lower case. Entries that differ only in case
    // become one id.
    for (const std::string& entry : upload.entries) {
        if (!entry.empty()) index->ids.insert(toLower(entry));
    }
}

void QuestIndexStore::writePendingFile() {
    if (!pendingFile) return;
    if (isStoreHidden) {
        // The text is dropped for good, while the index in memory remains in force.
        pendingFile.reset();
        game.log.error(
            "[Drelkan Core] {} is not written: its folder was away when it was read, and the index accepted "
            "now lasts until the next start",
            storeFile);
        return;
    }
    if (game.jsonInterface.writeToFile(storeFile, *pendingFile)) {
        pendingFile.reset();
    } else {
        game.log.error("[Drelkan Core] {} cannot be written; every login and the shutdown will try again", storeFile);
    }
}

// There is no later login: what fails joins the backlog, whose last attempt names what is lost.
void QuestIndexStore::writeAtExit() {
    // A text held back for a hidden store cannot be waiting here, since accept() calls
    // writePendingFile() at once and that drops it.
    if (!pendingFile) return;
    if (game.jsonInterface.writeOrKeep(storeFile, *pendingFile)) pendingFile.reset();
}

void QuestIndexStore::accept(const BasePlayer& sender, const Upload& upload, std::string_view reason,
                             std::string_view mode) {
    apply(upload);
    // Encoded once, so each later attempt writes this same text with the time of acceptance, not
    // the time of the write.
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
        // Sent directly, because RequestFrom() would also discard the pending upload of that
        // client.
        connections[player->pid].requested = RequestMode::Off;
        game.vantor.SendQuestIndexRequest(player->pid, static_cast<int>(RequestMode::Off));
    }
}
}  // namespace drelkan
