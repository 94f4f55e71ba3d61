#include "invariants.h"

#include <fmt/format.h>

#include "cell/base.h"
#include "cell/json.h"
#include "core/banList.h"
#include "core/config.h"
#include "core/moduleRegistry.h"
#include "host/exitCode.h"
#include "host/vantor.h"
#include "instancing/questIndexStore.h"
#include "lib/fileHelper.h"
#include "lib/patterns.h"
#include "lib/tableHelper.h"
#include "logic/game.h"
#include "logic/loadedCells.h"
#include "logic/players.h"
#include "logic/recordStores.h"
#include "logic/storage.h"
#include "player/base.h"
#include "records/questClaims.h"
#include "recordstore/base.h"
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

// Every box of a line counts, a pop-up reader's own box of the line among them.
constexpr int mostBoxesOfALine = 3;
constexpr std::string_view lessonState = "@@DKN_TRAIN@@STATE\t";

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

// The number that a command names first, as in "/join 3"; a line may end after the command's word and its blank.
std::optional<int> numberAfter(std::string_view line) {
    const Strings words = split(line, " ");
    return words.size() > 1 ? parseInteger(words[1]) : std::nullopt;
}

// A kick or a ban reaches only lower ranks. Written out again, so that the server's own rule is judged.
bool isBeyondReach(Rank target, Rank issuer) {
    return target >= Rank::Admin || (target >= Rank::Moderator && issuer < Rank::Admin);
}

// As the server files a cell.
std::string cellKey(const Value& description) {
    return toLower(fileHelper::fixFilename(description.toString()));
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

void Invariants::beforeEvent(Game& current, const HostEvent& next, const WatchedFiles& files) {
    // The event that a kick interrupts goes on, and may still store what the leaver was asked for.
    if (next.name == "OnPlayerDisconnect" && next.pid()) leavers.push_back(*next.pid());
    // The player who leaves may have been given a rank in the event that is running.
    if (depth++ > 0) return checkRanks(current);

    game = &current;
    event = next;
    const BasePlayer* sender = event.pid() ? current.players.findLoggedIn(*event.pid()) : nullptr;
    senderRank = sender ? sender->data.settings.staffRank : Rank::Player;
    senderSalt = sender ? sender->data.login.passwordSalt : "";
    now = current.clock.now();
    boxesShown.clear();
    bannedNames = current.banList.playerNames;
    senderAllies = sender ? sender->data.alliedPlayers : Strings();
    ranksOnlineAt.clear();
    const std::string line = event.name == "OnPlayerSendMessage" && sender ? event.args[1].toString() : "";
    // A ban of an account bans the addresses that it has used, but never one that somebody out of reach is online from.
    if (toLower(line).starts_with("/ban ")) {
        for (const BasePlayer* player : current.players.allLoggedIn()) {
            Rank& highest = ranksOnlineAt[current.vantor.GetIP(player->pid)];
            highest = std::max(highest, player->data.settings.staffRank);
        }
    }
    // Whether the server has refused it or not, an invitation binds only the two who hold the names now.
    if (line.starts_with("/invite ")) {
        const std::optional<int> number = numberAfter(line);
        const BasePlayer* invited = number ? current.players.findLoggedIn(Pid{*number}) : nullptr;
        if (invited) invitations.emplace(senderSalt, invited->data.login.passwordSalt);
    }
    const bool isAboutUnloadedCell =
        event.name == "OnObjectDialogueChoice" && sender && !current.loadedCells.find(event.cell());
    unloadedCell.reset();
    if (isAboutUnloadedCell && !JsonCell(current, event.cell()).HasEntry()) unloadedCell = event.cell();

    if (event.name == "OnActorCellChange") {
        for (int index = 0; index < wholeAnswer(event, "GetActorListSize"); ++index) {
            wanderers.insert(
                {wholeAnswer(event, "GetActorRefNum", {index}), wholeAnswer(event, "GetActorMpNum", {index})});
        }
    }
    openShare(current, sender, files);
    // A cell that is restored from its backup has its old contents again.
    if (event.name == "OnContainer") {
        const int before = std::exchange(backupsRead, files.reads("cell/backup/"));
        if (before != backupsRead) containers.clear();
    }
}

void Invariants::onCall(const HostCall& call) {
    followObjectList(call);
    followShare(call);
    if (call.isChat() || call.isDialog()) checkLines(call);
    if (call.isLog()) {
        if (*call.args[0].number() < static_cast<int>(LogLevel::ERROR)) return;
        const std::string line = call.message();
        if (std::ranges::any_of(excused, std::bind_front(contains, line))) return;
        if (std::ranges::any_of(storageErrors, std::bind_front(contains, line))) breach = breach.value_or(line);
    } else if (call.name == "StopServer" && call.args[0] == exitCode::unusableData) {
        breach = breach.value_or("the server stops over its data");
    } else if (event.name == "OnContainer" && call.name == "CopyReceivedObjectListToStore") {
        bookContainerPacket();
    } else if (call.name == "SetContainerItemActionCountByIndex") {
        bookGrant(saturate<int>(*call.args[0].number()), saturate<int>(*call.args[1].number()), *call.args[2].number());
    } else if (call.name == "BanAddress" && !ranksOnlineAt.empty()) {
        const auto online = ranksOnlineAt.find(call.args[0].toString());
        if (online != ranksOnlineAt.end() && isBeyondReach(online->second, senderRank)) {
            breach = breach.value_or(fmt::format("the address {} of rank {} was banned by rank {}", online->first,
                                                 static_cast<int>(online->second), static_cast<int>(senderRank)));
        }
    } else if (call.name == "MessageBox" && event.name == "OnPlayerSendMessage" && call.to) {
        for (const Pid reader : *call.to) {
            if (++boxesShown[reader] <= mostBoxesOfALine) continue;
            breach = breach.value_or(
                fmt::format("pid {} was shown more than {} boxes of one line", reader, mostBoxesOfALine));
        }
    } else if (call.name == "SendMessage" && call.message().starts_with(lessonState)) {
        checkLesson(call.message());
    }
}

// A name that a client chose may hold a line feed, but what follows it must never read as a line of the server's.
void Invariants::checkLines(const HostCall& call) {
    for (const Value& argument : call.args) {
        const std::string* text = argument.text();
        if (!text) continue;
        for (const std::string& line : splitFields(replaceAll(*text, "\r", "\n"), '\n')) {
            if (!withoutColors(trim(line)).starts_with(forgedEntry)) continue;
            breach = breach.value_or(fmt::format("{} sent a line that a cell name forged: {}", call.name, *text));
        }
    }
}

void Invariants::checkLesson(std::string_view line) {
    const bool isLesson =
        event.name == "OnPlayerSendMessage" && event.args[1].toString().starts_with("@@DKN_TRAIN@@USE");
    const Strings fields = splitFields(trim(line), '\t');
    if (fields.size() < 3 || senderSalt.empty()) return;
    std::map<std::string, Lessons>& trainers = lessons[senderSalt];
    Lessons& taken = trainers[fields[1]];
    if (isLesson) taken = {taken.count + 1, now, ++lessonsGiven};
    const int count = parseInteger(fields[2]).value_or(-1);
    require(count >= 0 && count <= taken.count, "pid {} is told of {} lessons from \"{}\" but took {}",
            event.pid().value_or(Pid{-1}), fields[2], fields[1], taken.count);
    // Each new trainer pushes out the one used longest ago by the clock, which may have been set back.
    const auto isLater = [&](const auto& other) {
        return other.second.order > taken.order && other.second.last > taken.last;
    };
    require(count == 0 || std::ranges::count_if(trainers, isLater) < mostTrainersPerPlayer,
            "pid {} is told of lessons from \"{}\", which {} later trainers should have pushed out",
            event.pid().value_or(Pid{-1}), fields[1], mostTrainersPerPlayer);
}

// Only the parts of the object list that tell whom the server asks for contents, and whose restock it echoes.
void Invariants::followObjectList(const HostCall& call) {
    if (call.name == "ClearObjectList") {
        objectList = {};
    } else if (call.name == "CopyReceivedObjectListToStore") {
        objectList = {event.pid(), event.cell(), wholeAnswer(event, "GetObjectListAction")};
    } else if (call.name == "SetObjectListPid") {
        objectList.pid = pidIn(call.args[0]);
    } else if (call.name == "SetObjectListCell") {
        objectList.cell = call.args[0].toString();
    } else if (call.name == "SetObjectListAction") {
        objectList.action = saturate<std::int64_t>(call.args[0].toNumber().value_or(-1));
    } else if (objectList.pid && (call.name == "SendContainer" || call.name == "SendObjectRestock")) {
        const std::pair asked{cellKey(objectList.cell), *objectList.pid};
        if (call.name == "SendObjectRestock") {
            echoedRestocks.insert(asked);
        } else if (objectList.action == static_cast<int>(ContainerAction::REQUEST)) {
            askedForContents.insert(asked);
            // Nobody else would answer, and the question would outlive them.
            const BaseCell* cell = game->loadedCells.find(objectList.cell);
            if (cell && !cell->hasVisitor(asked.second)) {
                breach =
                    breach.value_or(fmt::format("pid {} was asked about the containers of \"{}\", which it has "
                                                "not loaded",
                                                asked.second, objectList.cell));
            }
        }
    }
}

void Invariants::afterEvent(Game& game) {
    if (--depth > 0) return;
    for (const Pid leaver : std::exchange(leavers, {})) {
        const auto isOfLeaver = [&](const auto& entry) { return entry.second == leaver; };
        std::erase_if(askedForContents, isOfLeaver);
        std::erase_if(echoedRestocks, isOfLeaver);
    }
    if (breach) throw std::runtime_error(*std::exchange(breach, std::nullopt));
    checkRanks(game);
    // The list that a start reads is not judged again.
    if (event.name == "OnPlayerSendMessage") checkBans(game);
    if (event.name == "OnPlayerSendMessage" && event.args[1].toString().starts_with("/join ")) checkAllies(game);
    checkWorld(game);
    checkShare(game);
    for (const BaseCell* cell : game.loadedCells.all()) {
        checkAuthority(game, cell->description, cell->visitors, cell->authority);
    }
    for (const auto& [name, region] : game.worldInstance.storedRegions) {
        checkAuthority(game, name, region.visitors, region.authority);
    }
}

void Invariants::checkWorld(Game& game) const {
    for (const auto& [refId, count] : game.worldInstance.data.kills) {
        require(!refId.empty() && count >= 0, "the world counts {} kills of \"{}\"", count, refId);
    }
    for (const BaseRecordStore* store : game.recordStores.all()) {
        for (const auto& [recordId, links] : store->data.recordLinks) {
            require(store->data.generatedRecords.contains(recordId),
                    "the {} store links \"{}\", which it does not hold", store->storeTypeName(), recordId);
        }
    }
    for (const BaseCell* cell : game.loadedCells.all()) {
        for (const auto& [corpse, asked] : cell->unusableContainerUniqueIndexes) {
            require(tableHelper::containsValue(cell->visitors, asked),
                    "corpse {} in \"{}\" waits for pid {}, who has gone", corpse, cell->description, asked);
        }
    }
    if (unloadedCell) {
        require(!JsonCell(game, *unloadedCell).HasEntry(),
                "a dialogue choice about \"{}\", which nobody had loaded, made its file", *unloadedCell);
    }

    // Only an upload adds to what the index keeps in memory.
    if (event.name != "OnPlayerQuestIndex") return;
    const QuestIndexStore::Status status = game.modules.feature<QuestIndexStore>().GetStatus();
    const auto most = static_cast<std::size_t>(game.config.questIndexMaxEntries);
    require(status.entryCount <= most, "the quest index holds {} entries", status.entryCount);
    std::set<std::string> backers;
    for (const auto& [upload, accounts] : status.pendingConfirmations) {
        require(upload.entries.size() <= most, "a list of {} quest items waits for confirmation",
                upload.entries.size());
        for (const std::string& account : accounts) {
            require(backers.insert(account).second, "{} backs two lists of quest items", account);
        }
    }
}

void Invariants::checkBans(Game& game) const {
    for (const std::string& name : game.banList.playerNames) {
        if (tableHelper::containsValue(bannedNames, name)) continue;
        const auto holds = [&](const BasePlayer* player) { return ciEqual(player->accountName, name); };
        const std::vector<BasePlayer*> online = game.players.allLoggedIn();
        const auto found = std::ranges::find_if(online, holds);
        std::unique_ptr<BasePlayer> offline;
        const BasePlayer* account = found != online.end() ? *found : nullptr;
        if (!account) {
            offline = game.storage.makePlayer(offlinePid, name);
            if (offline->HasAccount() && offline->LoadFromDrive()) account = offline.get();
        }
        const Rank rank = account ? account->data.settings.staffRank : Rank::Player;
        require(!isBeyondReach(rank, senderRank), "{} of rank {} was banned by rank {}", name, static_cast<int>(rank),
                static_cast<int>(senderRank));
    }
}

// An ally is made by the invitation of the one who holds the name now.
void Invariants::checkAllies(Game& game) const {
    const BasePlayer* sender = game.players.findLoggedIn(*event.pid());
    const std::optional<int> number = numberAfter(event.args[1].toString());
    const BasePlayer* joined = number ? game.players.findLoggedIn(Pid{*number}) : nullptr;
    if (!sender || !joined || sender->data.login.passwordSalt != senderSalt) return;
    for (const std::string& ally : sender->data.alliedPlayers) {
        if (tableHelper::containsValue(senderAllies, ally)) continue;
        require(
            ciEqual(ally, joined->accountName) && invitations.contains({joined->data.login.passwordSalt, senderSalt}),
            "{} became an ally of {} without an invitation from its holder", sender->accountName, ally);
    }
}

void Invariants::onStart(Game& game) {
    askedForContents.clear();
    echoedRestocks.clear();
    invitations.clear();
    lessons.clear();
    event = {};
    for (const auto& [name, known] : accounts) {
        const auto account = game.storage.makePlayer(offlinePid, name);
        if (account->HasAccount() && account->LoadFromDrive()) checkRank(*account);
    }
}

void Invariants::checkRanks(Game& game) {
    for (const BasePlayer* player : game.players.all()) {
        if (!player->hasLoggedIn || player->data.login.passwordSalt.empty()) continue;
        if (accounts[toLower(player->accountName)].salt != player->data.login.passwordSalt) {
            checkNewHolder(*player);
        }
        checkRank(*player);
    }
}

void Invariants::checkNewHolder(const BasePlayer& player) const {
    const std::string& name = player.accountName;
    const auto isControl = [](char character) { return static_cast<unsigned char>(character) < 0x20; };
    require(!trim(name).empty() && std::ranges::none_of(name, isControl), "the name \"{}\" was let in", name);
    require(!player.groupId(), "{} is new to the name but in the group {}", name, player.groupId().value_or(""));
    require(player.data.alliedPlayers.empty(), "{} is new to the name but has allies", name);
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
    return std::pair(cellKey(event.args[1]), container);
}

// The server copies just the packets that it accepts, and whole contents only from a source that it asked.
void Invariants::bookContainerPacket() {
    if (answers(event, "GetObjectListAction", ContainerAction::REMOVE)) return;
    if (answers(event, "GetObjectListAction", ContainerAction::SET)) {
        const std::pair source{cellKey(event.args[1]), *event.pid()};
        const bool isAnswer = answers(event, "GetObjectListContainerSubAction", ContainerSubAction::REPLY_TO_REQUEST);
        const bool isRestock = answers(event, "GetObjectListContainerSubAction", ContainerSubAction::RESTOCK_RESULT);
        if (isAnswer ? !askedForContents.contains(source) : !isRestock || !echoedRestocks.contains(source)) {
            breach = breach.value_or(
                fmt::format("pid {} set the contents of \"{}\" unasked", source.second, event.args[1].toString()));
        }
    }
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

// Bounded work. The whole account may be written before the deletes of a pickup go out, and again at the end of the
// event, and once more by a migration of its claims: more means a write per entry of the packet.
void Invariants::openShare(Game& current, const BasePlayer* sender, const WatchedFiles& files) {
    share = {.files = &files};
    for (const BaseRecordStore* store : current.recordStores.all())
        share.records += store->data.generatedRecords.size();
    if (!sender) return;
    share.accountFile = "player/" + sender->accountName + ".json";
    share.accountWrites = files.writes(share.accountFile);
    for (const auto& [storeType, links] : sender->data.recordLinks) share.senderLinks[storeType] = links.size();
    share.senderExplored = sender->data.mapExplored;
}

void Invariants::followShare(const HostCall& call) {
    if (call.name != "SaveMapTileImageFile" || event.name != "OnWorldMap") return;
    if (++share.tilesStored > mostMapTilesPerPacket) {
        breach = breach.value_or(fmt::format("one packet stored more than {} map tiles", mostMapTilesPerPacket));
    }
    const int index = saturate<int>(call.args[0].toNumber().value_or(-1));
    const std::int64_t x = wholeAnswer(event, "GetMapTileCellX", {index});
    const std::int64_t y = wholeAnswer(event, "GetMapTileCellY", {index});
    const bool isNear = std::ranges::any_of(share.senderExplored, [&](const std::string& explored) {
        const auto grid = patterns::exteriorCell(explored);
        return grid && std::abs(grid->x - x) <= 1 && std::abs(grid->y - y) <= 1;
    });
    if (!isNear) breach = breach.value_or(fmt::format("the map tile of {}, {} was stored unexplored", x, y));
}

void Invariants::checkShare(Game& current) const {
    constexpr int mostAccountWrites = 3;
    if (!share.accountFile.empty()) {
        const int writes = share.files->writes(share.accountFile) - share.accountWrites;
        require(writes <= mostAccountWrites, "one {} wrote {} {} times", event.name, share.accountFile, writes);
    }
    // A start loads the stores.
    std::size_t records = 0;
    for (const BaseRecordStore* store : current.recordStores.all()) records += store->data.generatedRecords.size();
    require(!event.pid() || records <= share.records + mostRecordsPerPacket, "one {} made {} records", event.name,
            records - share.records);

    const BasePlayer* sender = event.pid() ? current.players.findLoggedIn(*event.pid()) : nullptr;
    if (sender && event.name == "OnRecordDynamic") {
        for (const auto& [storeType, links] : sender->data.recordLinks) {
            const std::size_t before = share.senderLinks.contains(storeType) ? share.senderLinks.at(storeType) : 0;
            require(links.size() <= before || links.size() <= mostRecordsPerAccount,
                    "{} was given {} records of type {}", sender->accountName, links.size(), storeType);
        }
    }
    for (const BasePlayer* player : current.players.allLoggedIn()) {
        if (!player->data.questItemPhasing) continue;
        std::size_t claims = 0;
        for (const auto& [cell, bucket] : player->data.questItemPhasing->claims) claims += bucket.size();
        require(claims <= mostQuestItemClaims, "{} holds {} quest item claims", player->accountName, claims);
    }
    const std::size_t killKinds = current.worldInstance.data.kills.size();
    require(killKinds <= mostKillKinds, "the world counts kills of {} kinds", killKinds);
    // A file system takes no longer name, under ".tmp" while it is written.
    for (const BaseCell* cell : current.loadedCells.all()) {
        require(fileHelper::fixFilename(cell->description).size() + std::string_view(".json.tmp").size() <= 255,
                "a cell of {} bytes, which can never be stored, is loaded", cell->description.size());
    }
}

}  // namespace drelkan::simulation
