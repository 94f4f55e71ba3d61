#include "invariants.h"

#include <fmt/format.h>

#include "cell/base.h"
#include "host/exitCode.h"
#include "lib/fileHelper.h"
#include "lib/tableHelper.h"
#include "logic/game.h"
#include "logic/loadedCells.h"
#include "logic/players.h"
#include "logic/storage.h"
#include "player/base.h"
#include "standin/watchedFiles.h"
#include "world/base.h"

namespace drelkan::simulation {
namespace {

// What an error in the log says when stored data is at fault.
constexpr std::string_view storageErrors[] = {"cannot be read", "Could not load", "Failed to load",
                                              "is unreadable",  "Could not save", "Could not execute"};

struct RankCommand {
    std::string_view name;
    Rank needs;
    Rank gives;
    Rank highestTarget;
};

constexpr RankCommand rankCommands[] = {
    {"/addmoderator", Rank::Admin, Rank::Moderator, Rank::Player},
    {"/removemoderator", Rank::Admin, Rank::Player, Rank::Moderator},
    {"/addadmin", Rank::Owner, Rank::Admin, Rank::Moderator},
    {"/removeadmin", Rank::Owner, Rank::Moderator, Rank::Admin},
};

template <typename... Args>
void require(bool holds, fmt::format_string<Args...> otherwise, Args&&... args) {
    if (!holds) throw std::runtime_error(fmt::format(otherwise, std::forward<Args>(args)...));
}

// A place without visitors may keep its last authority on record.
void checkAuthority(Game& game, std::string_view place, const std::vector<Pid>& visitors,
                    std::optional<Pid> authority) {
    for (const Pid pid : visitors) {
        require(game.players.find(pid), "pid {} has left but still visits \"{}\"", pid, place);
        require(std::ranges::count(visitors, pid) == 1, "pid {} visits \"{}\" twice", pid, place);
    }
    require(visitors.empty() || tableHelper::containsValue(visitors, authority),
            "the authority of \"{}\" is none of its visitors", place);
}

// What the getter answers for those indexes of the event's packet.
const Value& answerTo(const HostEvent& event, const char* getter, std::initializer_list<int> indexes = {}) {
    const Value* answer = &event.packet[getter];
    for (const int index : indexes) {
        if (answer->table()) answer = &(*answer)[index + 1];
    }
    return *answer;
}

std::int64_t wholeAnswer(const HostEvent& event, const char* getter, std::initializer_list<int> indexes = {}) {
    return saturate<std::int64_t>(answerTo(event, getter, indexes).toNumber().value_or(0));
}

template <typename Enum>
bool answers(const HostEvent& event, const char* getter, Enum value) {
    return wholeAnswer(event, getter) == static_cast<int>(value);
}

std::string itemAt(const HostEvent& event, int index, int itemIndex) {
    return toLower(answerTo(event, "GetContainerItemRefId", {index, itemIndex}).toString());
}

}  // namespace

void Invariants::beforeEvent(Game& game, const HostEvent& next, const WatchedFiles& files) {
    // The player who leaves may have been given a rank in the event that is running.
    if (depth++ > 0) return checkRanks(game);

    event = next;
    const BasePlayer* sender = event.pid() ? game.players.findLoggedIn(*event.pid()) : nullptr;
    senderRank = sender ? sender->data.settings.staffRank : Rank::Player;
    senderSalt = sender ? sender->data.login.passwordSalt : "";

    if (event.name == "OnActorCellChange") {
        for (int index = 0; index < wholeAnswer(event, "GetActorListSize"); ++index) {
            wanderers.insert(
                {wholeAnswer(event, "GetActorRefNum", {index}), wholeAnswer(event, "GetActorMpNum", {index})});
        }
    }
    // A cell that is restored from its backup has its old contents again.
    if (event.name == "OnContainer") {
        const int before = std::exchange(backupsRead, files.reads("cell/backup/"));
        if (before != backupsRead) containers.clear();
    }
}

void Invariants::onCall(const HostCall& call) {
    if (call.isLog()) {
        if (*call.args[0].number() < static_cast<int>(LogLevel::ERROR)) return;
        const std::string line = call.message();
        if (std::ranges::any_of(storageErrors, std::bind_front(contains, line))) breach = breach.value_or(line);
    } else if (call.name == "StopServer" && call.args[0] == exitCode::unusableData) {
        breach = breach.value_or("the server stops over its data");
    } else if (event.name == "OnContainer" && call.name == "CopyReceivedObjectListToStore") {
        bookContainerPacket();
    } else if (call.name == "SetContainerItemActionCountByIndex") {
        bookGrant(saturate<int>(*call.args[0].number()), saturate<int>(*call.args[1].number()), *call.args[2].number());
    }
}

void Invariants::afterEvent(Game& game) {
    if (--depth > 0) return;
    if (breach) throw std::runtime_error(*std::exchange(breach, std::nullopt));
    checkRanks(game);
    for (const BaseCell* cell : game.loadedCells.all()) {
        checkAuthority(game, cell->description, cell->visitors, cell->authority);
    }
    for (const auto& [name, region] : game.worldInstance.storedRegions) {
        checkAuthority(game, name, region.visitors, region.authority);
    }
}

void Invariants::checkStoredRanks(Game& game) {
    event = {};
    for (const auto& [name, known] : accounts) {
        const auto account = game.storage.makePlayer(offlinePid, name);
        if (account->HasAccount() && account->LoadFromDrive()) checkRank(*account);
    }
}

void Invariants::checkRanks(Game& game) {
    for (const BasePlayer* player : game.players.all()) {
        if (player->hasLoggedIn && !player->data.login.passwordSalt.empty()) checkRank(*player);
    }
}

void Invariants::checkRank(const BasePlayer& player) {
    Account& account = accounts[toLower(player.accountName)];
    if (account.salt != player.data.login.passwordSalt) account = {player.data.login.passwordSalt};
    const Rank rank = player.data.settings.staffRank;
    const Rank before = std::exchange(account.rank, rank);
    if (rank == before || (rank == Rank::Owner && !std::exchange(hasOwner, true))) return;

    ++rankChanges;
    const std::string line = event.name == "OnPlayerSendMessage" ? toLower(event.args[1].toString()) : "";
    const auto permits = [&](const RankCommand& command) {
        return line.starts_with(command.name) && senderRank >= command.needs && rank == command.gives &&
               before <= command.highestTarget;
    };
    require(std::ranges::any_of(rankCommands, permits), "the rank of {} went from {} to {} without the right",
            player.accountName, static_cast<int>(before), static_cast<int>(rank));
}

std::optional<std::pair<std::string, UniqueIndex>> Invariants::containerAt(int index) const {
    const UniqueIndex container{wholeAnswer(event, "GetObjectRefNum", {index}),
                                wholeAnswer(event, "GetObjectMpNum", {index})};
    if (wanderers.contains(container)) return std::nullopt;
    return std::pair(toLower(fileHelper::fixFilename(event.args[1].toString())), container);
}

// The server copies just the packets that it accepts.
void Invariants::bookContainerPacket() {
    if (answers(event, "GetObjectListAction", ContainerAction::REMOVE)) return;
    for (int index = 0; index < wholeAnswer(event, "GetObjectListSize"); ++index) {
        const auto container = containerAt(index);
        if (container && answers(event, "GetObjectListAction", ContainerAction::SET)) containers[*container] = {};
        if (!container || !containers.contains(*container)) continue;
        for (int item = 0; item < wholeAnswer(event, "GetContainerChangesSize", {index}); ++item) {
            const auto count = static_cast<double>(wholeAnswer(event, "GetContainerItemCount", {index, item}));
            containers[*container][itemAt(event, index, item)].putIn += std::max(count, 0.0);
        }
    }
}

void Invariants::bookGrant(int index, int itemIndex, double count) {
    const auto container = containerAt(index);
    // Every client in the cell runs a script's removal, and all but the first are told that it is done.
    const bool isScripted = answers(event, "GetObjectListOrigin", PacketOrigin::CLIENT_SCRIPT_LOCAL);
    if (count == 0 || isScripted || !container || !containers.contains(*container)) return;

    ++grantsChecked;
    const std::string item = itemAt(event, index, itemIndex);
    Stock& stock = containers[*container][item];
    const double total = stock.handedOut[item == questItem ? senderSalt : ""] += count;
    if (count > 0 && total <= stock.putIn) return;
    breach = fmt::format("{} in \"{}\" has handed out {} of \"{}\" but held {}", container->second, container->first,
                         total, item, stock.putIn);
}

}  // namespace drelkan::simulation
