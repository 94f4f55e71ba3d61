// Which item records are quest items. The server reads no content files, so it asks the clients for their list, checks
// it against its hash, accepts one under a trust rule and keeps it in custom/questIndex.json. An index in force is
// never replaced by an upload, and without one nothing is a quest item.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_set>

#include "host/ids.h"
#include "lib/utils.h"

namespace drelkan {

class BasePlayer;
struct Game;

class QuestIndexStore {
public:
    // What a client is asked to do, by the numbers that it knows.
    enum class RequestMode { Off, Verify, Upload };

    // What every packet of an upload carries: the client's set of content files, and the hash of its list.
    struct Keys {
        std::string contentKey;
        std::string indexHash;

        auto operator<=>(const Keys&) const = default;
    };

    struct Upload {
        Keys keys;
        // In lower case, as they came.
        Strings entries;

        auto operator<=>(const Upload&) const = default;
    };

    // The accounts that have sent each list. Equal hashes would not do: a collision is easily made.
    using Confirmations = std::map<Upload, std::set<std::string>>;

    struct Status {
        bool trusted = false;
        std::optional<Keys> keys;
        std::size_t entryCount = 0;
        bool autoGenerate = false;
        bool requireQuorum = false;
        const Confirmations& pendingConfirmations;
    };

    explicit QuestIndexStore(Game& game);

    // 16 hexadecimal digits. The clients compute the same.
    static std::string Hash(std::string_view text);

    bool IsTrusted();
    // Ignores letter case.
    bool IsQuestItem(std::string_view refId);
    Status GetStatus();
    // Drops the index and asks every client for an upload. The file stays until one is accepted.
    void Reset();
    bool RequestFrom(Pid pid, RequestMode mode);

    void OnServerStart() { loadOnce(); }
    void OnPlayerReady(Pid pid);
    void OnPlayerLeave(Pid pid) { connections.erase(pid); }
    void OnPacket(Pid pid);

private:
    struct PendingUpload : Upload {
        int declaredCount = 0;
    };

    struct Connection {
        std::optional<RequestMode> requested;
        std::optional<PendingUpload> pending;
        bool driftWarned = false;
    };

    struct Index {
        Keys keys;
        std::unordered_set<std::string> ids;
    };

    // Of a list, one entry a line, as the clients hash it.
    static std::string hashOf(const Strings& entries);

    void loadOnce();
    void load();
    void apply(const Upload& upload);
    void writePendingFile();
    void writeAtExit();

    void receiveHandshake(const BasePlayer& sender, const Keys& keys);
    void receiveChunk(const BasePlayer& sender, const Keys& keys);
    void receiveEnd(const BasePlayer& sender);
    void confirm(const BasePlayer& sender, const Upload& upload);
    void accept(const BasePlayer& sender, const Upload& upload, std::string_view reason, std::string_view mode);
    void noteDrift(const BasePlayer& sender, const Keys& keys);

    Game& game;
    bool loaded = false;
    // Whether the file's folder was away at the load: the file is then left as it is until the next start.
    bool isStoreHidden = false;
    std::optional<Index> index;
    // The text of the file, while it could not be written.
    std::optional<std::string> pendingFile;
    std::map<Pid, Connection> connections;
    Confirmations confirmations;
    // A host without the request says so once, not at every login.
    bool hasWarnedOfMissingRequest = false;
};

}  // namespace drelkan
