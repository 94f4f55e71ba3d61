// How the index reaches the server: what each client is asked for, the packets of its upload, and the trust rule
// under which a list that arrived whole is accepted.
#include <algorithm>
#include <utility>

#include "core/config.h"
#include "core/log.h"
#include "host/vantor.h"
#include "instancing/questIndexStore.h"
#include "logic/game.h"
#include "logic/players.h"
#include "player/base.h"

namespace drelkan {
namespace {

// The numbers in the packet. One outside 1 to 3 matches no branch of OnPacket(), and the packet
// has no effect.
enum class Stage { Handshake = 1, Chunk, End };

// The length of what Hash() returns. Content keys have to be just as long.
constexpr std::size_t keyLength = 16;
// An entry is an item's record id, which the game keeps short. Each is held for every upload in flight and, once
// trusted, in the index file and the memory of every check.
constexpr std::size_t longestEntry = 256;

}  // namespace

// False if the player is not known or the host lacks the request; the connection is then left
// untouched, so a later login event can try again.
bool QuestIndexStore::RequestFrom(Pid pid, RequestMode mode) {
    if (!game.players.find(pid)) return false;
    if (!game.vantor.Offers("SendQuestIndexRequest")) {
        if (!std::exchange(hasWarnedOfMissingRequest, true)) {
            game.log.warn(
                "[Drelkan Core] Native QuestIndex API is unavailable; phasing remains disabled. Rebuild server/client "
                "from the same Drelkan cumulative patch.");
        }
        return false;
    }
    Connection& connection = connections[pid];
    connection.requested = mode;
    // A new request voids the upload under way. Its remaining chunks are ignored until another
    // handshake opens a new one.
    connection.pending.reset();
    game.vantor.SendQuestIndexRequest(pid, static_cast<int>(mode));
    return true;
}

void QuestIndexStore::OnPlayerReady(Pid pid) {
    loadOnce();
    // Each login is another attempt to write an index that the disk refused before.
    writePendingFile();
    // A connection that already has a request is not asked a second time. After a failed
    // RequestFrom() the field is still empty, so the next call asks again.
    if (!game.players.findLoggedIn(pid) || connections[pid].requested) return;
    if (!index) {
        RequestFrom(pid, RequestMode::Upload);
    } else {
        // "Off" is said too, so that the client does not scan its content files.
        RequestFrom(pid, game.config.questIndexVerifyOnLogin ? RequestMode::Verify : RequestMode::Off);
    }
}

void QuestIndexStore::OnPacket(Pid pid) {
    // The handlers below decide by whether there is an index, so the stored one has to be loaded
    // before the first packet is judged.
    loadOnce();
    const BasePlayer* sender = game.players.findLoggedIn(pid);
    if (!sender) return;

    const Stage stage{game.vantor.GetQuestIndexStage(pid)};
    const Keys keys{game.vantor.GetQuestIndexContentKey(pid), game.vantor.GetQuestIndexHash(pid)};
    if (keys.contentKey.size() != keyLength || keys.indexHash.size() != keyLength) {
        game.log.warn("[Drelkan Core] Discarding malformed keys from {}", sender->chatName());
        // Malformed keys end the upload under way, whatever the stage of the packet.
        connections[pid].pending.reset();
    } else if (stage == Stage::Handshake) {
        receiveHandshake(*sender, keys);
    } else if (stage == Stage::Chunk) {
        receiveChunk(*sender, keys);
    } else if (stage == Stage::End) {
        receiveEnd(*sender);
    }
}

// A handshake starts from nothing, even in the middle of an upload. With an index in force only
// the keys are compared and no list is collected; without one, only a client that was asked for an
// upload may open one.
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
        // The inner braces fill the Upload part with the keys and an empty list, the last value is
        // the declared count. A negative count gets this far, but then the first entry already
        // exceeds it and an empty list does not match it at the end.
        connection.pending = {{keys, {}}, declared};
    }
}

void QuestIndexStore::receiveChunk(const BasePlayer& sender, const Keys& keys) {
    // A reference, so that the resets below drop the upload of the connection and not a copy.
    // Chunks without an accepted handshake end here.
    std::optional<PendingUpload>& pending = connections[sender.pid].pending;
    if (!pending) return;
    // One list belongs to one pair of keys; mixing chunks of two lists would only show at the end,
    // as a wrong hash.
    if (keys != pending->keys) {
        game.log.warn("[Drelkan Core] {} changed keys mid-upload; discarding", sender.chatName());
        pending.reset();
        return;
    }
    // The list grows with what arrives; the declared count is only the client's word.
    for (int position = 0, size = game.vantor.GetQuestIndexChunkSize(sender.pid); position < size; ++position) {
        // Checked before each entry is fetched. With 3 declared and 2 held, a chunk of two adds
        // its first entry and fails at the second, and the whole upload is dropped, not just the
        // surplus.
        if (std::ssize(pending->entries) >= pending->declaredCount) {
            game.log.warn("[Drelkan Core] {} sent more entries than declared; discarding", sender.chatName());
            pending.reset();
            return;
        }
        std::string entry = game.vantor.GetQuestIndexChunkEntry(sender.pid, position);
        // The length is in bytes, and it is tested before the entry is stored.
        if (entry.size() > longestEntry) {
            game.log.warn("[Drelkan Core] {} sent an entry of {} bytes, longer than a record id ({}); discarding",
                          sender.chatName(), entry.size(), longestEntry);
            pending.reset();
            return;
        }
        // The hash is later computed over this lower-case form, so a client has to hash its list
        // in lower case too.
        pending->entries.push_back(toLower(entry));
    }
}

void QuestIndexStore::receiveEnd(const BasePlayer& sender) {
    Connection& connection = connections[sender.pid];
    // Takes the upload out of the connection before judging it, so it is gone whether it passes or
    // not, and a repeated end packet finds nothing.
    const std::optional<PendingUpload> upload = std::exchange(connection.pending, std::nullopt);
    if (!upload) return;

    // The count is compared first: a list with a missing chunk is reported as incomplete and not
    // as a wrong hash.
    if (std::ssize(upload->entries) != upload->declaredCount) {
        game.log.warn("[Drelkan Core] Incomplete upload from {} ({}/{}); discarded", sender.chatName(),
                      upload->entries.size(), upload->declaredCount);
    } else if (const std::string hash = hashOf(upload->entries); hash != upload->keys.indexHash) {
        game.log.warn("[Drelkan Core] Hash mismatch from {} ({} vs {}); discarded", sender.chatName(), hash,
                      upload->keys.indexHash);
    } else {
        // While there is no index, further handshakes of this client are ignored until
        // RequestFrom() asks for an upload again.
        connection.requested = RequestMode::Off;
        confirm(sender, *upload);
    }
}

void QuestIndexStore::confirm(const BasePlayer& sender, const Upload& upload) {
    const std::string chatName = sender.chatName();
    // Another client's list can have been accepted between this one's handshake and its end. The
    // late list is then only compared, never taken.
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
            // Takes the account off its former list and removes a list that nobody is left behind.
            // If A alone stood behind X and now sends Y, X disappears; if B stood there too, X
            // stays with B. Erasing returns the next iterator, so the loop must not advance by
            // itself.
            confirmation = accounts.erase(accountName) && accounts.empty() ? confirmations.erase(confirmation)
                                                                           : std::next(confirmation);
        }
        std::set<std::string>& accounts = confirmations[upload];
        // A set, and the account was taken out just before, so sending the same list again leaves
        // the count as it was.
        accounts.insert(accountName);
        const auto count = std::ssize(accounts);
        // A setting of zero or less counts as one confirmation.
        const int required = std::max(1, game.config.questIndexRequiredConfirmations);
        game.log.info("[Drelkan Core] Upload from {} accepted as confirmation {}/{} for hash {}", chatName, count,
                      required, upload.keys.indexHash);
        // accept() clears the confirmations, so accounts must not be used after this call. The
        // count is a copy.
        if (count >= required) accept(sender, upload, fmt::format("{} independent confirmations", count), "quorum");
    }
}

// Needs an index; the callers test for it. Equal keys leave the flag alone, so the first real
// difference is still logged, and then no other until the player leaves or the index is reset.
void QuestIndexStore::noteDrift(const BasePlayer& sender, const Keys& keys) {
    if (keys == index->keys || std::exchange(connections[sender.pid].driftWarned, true)) return;
    game.log.warn(
        "[Drelkan Core] {} reports content key {} / hash {}, server has {} / {} - their load order differs from the "
        "one the index was built from",
        sender.chatName(), keys.contentKey, keys.indexHash, index->keys.contentKey, index->keys.indexHash);
}

}  // namespace drelkan
