// The registry of connections, those at the login dialog included. A player who is taken out stays alive until the
// outermost entry point returns, so a pointer from here is good for the rest of the event, even across a kick.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/roster.h"
#include "host/ids.h"

namespace drelkan {

class BasePlayer;
class Epilogue;

class Players : public Roster {
public:
    explicit Players(Epilogue& epilogue);
    ~Players() override;

    // Takes the place of whoever had that pid.
    BasePlayer& add(std::unique_ptr<BasePlayer> player);
    void remove(Pid pid);

    BasePlayer* find(Pid pid) const;
    BasePlayer* findLoggedIn(Pid pid) const;
    // For a timer or a queue that remembered both, since a pid passes on to the next client.
    BasePlayer* findLoggedIn(Pid pid, std::string_view accountName) const;
    // By the file-safe form of the name, ignoring case.
    BasePlayer* findLoggedIn(std::string_view name) const;

    // The staff member whose confiscation list is open on this account. The account's own flag will not do: it outlives
    // a restart, after which nobody could pick from that list any more.
    BasePlayer* confiscatorOf(std::string_view accountName) const;

    // Copies in order of pid, so the registry may change during a walk.
    std::vector<BasePlayer*> all() const;
    std::vector<BasePlayer*> allLoggedIn() const;
    // Somebody to attach a packet for everyone to.
    std::optional<Pid> anyPid() const;
    bool empty() const { return entries.empty(); }

    // Each summon is kept by its summoner, and found from here without a search, so that a hit on it and its
    // summoner's leaving cost what that summoner's own summons cost.
    void keepSummon(Pid summoner, UniqueIndex uniqueIndex, const std::string& refId);
    void forgetSummon(UniqueIndex uniqueIndex);
    // The logged-in player who keeps this summon.
    std::optional<Pid> summonerOf(UniqueIndex uniqueIndex) const;
    std::size_t size() const { return entries.size(); }

    // The wrong passwords given for an account from any connection since its last login, by lower-case account name.
    // Only accounts that exist are counted, and a count is forgotten once it is older than its memory.
    struct WrongPasswords {
        int count = 0;
        double last = 0;
    };
    std::map<std::string, WrongPasswords> wrongPasswords;

    std::vector<Pid> pids() const override;
    std::optional<std::string> accountNameOf(Pid pid) const override;
    std::optional<Rank> staffRankOf(Pid pid) const override;
    std::optional<Language> languageOf(Pid pid) const override;
    bool setLanguage(Pid pid, Language language) override;

private:
    Epilogue& epilogue;
    std::map<Pid, std::unique_ptr<BasePlayer>> entries;
    // The same players, found without a search: every packet asks for its sender.
    std::unordered_map<Pid, BasePlayer*> byPid;
    std::unordered_map<UniqueIndex, Pid> summoners;
};

}  // namespace drelkan
