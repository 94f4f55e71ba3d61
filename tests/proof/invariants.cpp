#include "invariants.h"

#include <fmt/format.h>

#include <fstream>
#include <iterator>

#include "cell/base.h"
#include "cell/json.h"
#include "chat/coreChat.h"
#include "core/banList.h"
#include "core/clientText.h"
#include "core/config.h"
#include "core/controlLine.h"
#include "core/moduleRegistry.h"
#include "core/pendingQuestions.h"
#include "core/serverClock.h"
#include "host/exitCode.h"
#include "host/vantor.h"
#include "instancing/questIndexStore.h"
#include "lib/addresses.h"
#include "lib/codec.h"
#include "lib/fileHelper.h"
#include "lib/json.h"
#include "lib/patterns.h"
#include "lib/tableHelper.h"
#include "logic/game.h"
#include "logic/loadedCells.h"
#include "logic/players.h"
#include "logic/recordStores.h"
#include "logic/storage.h"
#include "party/groupHelper.h"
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

// What a client reports of a cell without changing it.
constexpr std::string_view observations[] = {"OnObjectActivate", "OnObjectHit", "OnObjectSound",
                                             "OnObjectDialogueChoice", "OnConsoleCommand"};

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

// The chat settings that a player lacks, which the first line that reaches them fills in.
Strings unsetChatKeys(const BasePlayer& player) {
    Strings unset;
    for (const char* key : {"chat_channel", "RPStatus", "popupMode", "chatColor", "jrpChatName"}) {
        const Value& value = player.data.customVariables[key];
        if (value.isNil() || (value.text() && value.text()->empty())) unset.emplace_back(key);
    }
    return unset;
}

// What a player's record holds, but for its rank, which only the rank commands change and `checkRank` judges. Left
// out as well: the sender's name among the allies, both in the list and in the copy a group keeps of those it put
// there (either side may end an alliance, a group's leader admits the member who accepts, and a deleted account
// leaves every alliance and group), the allies that the player's group mirrors, the confiscation mark that the sender,
// or one who left during the event, put on its target and lifts again, and the chat settings that the player lacked.
std::string contentsOf(PlayerRecord record, const std::string& accountName, std::string_view sender,
                       const Strings& releasedMarks, const Strings& unsetChat) {
    for (const std::string& key : unsetChat) record.customVariables.erase(key);
    record.settings.staffRank = Rank::Player;
    const auto isSender = [&](const std::string& ally) { return ciEqual(ally, sender); };
    // A group makes its members allies again whenever one of them comes or goes, also one whom the event disconnected.
    Strings native;
    if (const Table* listed = record.customVariables["drelkanGroup"]["nativeAllies"].table()) {
        for (const auto& [position, ally] : *listed) native.push_back(ally.toString());
    }
    std::erase_if(record.alliedPlayers, [&](const std::string& ally) {
        return isSender(ally) || tableHelper::containsCaseInsensitiveString(native, ally);
    });
    if (const Table* listed = record.customVariables["drelkanGroup"]["nativeAllies"].table()) {
        Table others;
        for (const auto& [position, ally] : *listed) {
            if (!isSender(ally.toString())) others.append(ally);
        }
        record.customVariables.subtable("drelkanGroup").set("nativeAllies", std::move(others));
    }
    if (std::ranges::any_of(releasedMarks, [&](const std::string& target) { return ciEqual(target, accountName); })) {
        record.customVariables.erase("isConfiscationTarget");
    }
    return codec::encode(record);
}

// Lines by which a player joins or leaves another one's alliance or group, which the other has agreed to.
constexpr std::string_view consentedLines[] = {"/join", "/leave", "/invite", "/group"};

// A command of staff, or an answer to a dialog that a command opened.
bool mayActOnOthers(const HostEvent& event) {
    if (event.name == "OnGUIAction") return true;
    if (event.name != "OnPlayerSendMessage") return false;
    const std::string line = toLower(event.args[1].toString());
    return line.starts_with("/") && std::ranges::none_of(consentedLines, [&](std::string_view consented) {
               return line.starts_with(consented);
           });
}

template <typename Enum>
bool answers(const HostEvent& event, const char* getter, Enum value) {
    return wholeAnswer(event, getter) == static_cast<int>(value);
}

std::string itemAt(const HostEvent& event, int index, int itemIndex) {
    return toLower(answerTo(event, "GetContainerItemRefId", {index, itemIndex}).toString());
}

// Only the builder of hidden lines opens a text with their prefix, and it writes one line. Whatever a client chose
// that comes after a line feed or blanks must not read as such a line, nor hold a byte that steers a terminal.
std::optional<std::string> forgedControl(std::string_view text) {
    const auto isForbidden = [](char byte) {
        const auto code = static_cast<unsigned char>(byte);
        return (code < 0x20 && byte != '\t' && byte != '\n' && byte != '\r') || code == 0x7F;
    };
    if (const auto byte = std::ranges::find_if(text, isForbidden); byte != text.end()) {
        return fmt::format("the control byte {:#04x}", static_cast<unsigned char>(*byte));
    }
    const Strings lines = splitFields(replaceAll(text, "\r", "\n"), '\n');
    for (std::size_t index = 0; index < lines.size(); ++index) {
        const std::string_view line = lines[index];
        if (index == 0 && isControlLine(line)) continue;
        if (isControlLine(line.substr(std::min(line.find_first_not_of(" \t"), line.size())))) {
            return fmt::format("a line that reads as a hidden one: {}", line);
        }
    }
    return std::nullopt;
}

}  // namespace

std::string cellKey(const Value& description) {
    return toLower(fileHelper::fixFilename(description.toString()));
}

const Value& answerTo(const HostEvent& event, const char* getter, std::initializer_list<int> indexes) {
    const Value* answer = &event.packet[getter];
    for (const int index : indexes) {
        if (answer->table()) answer = &(*answer)[index + 1];
    }
    return *answer;
}

std::int64_t wholeAnswer(const HostEvent& event, const char* getter, std::initializer_list<int> indexes) {
    return saturate<std::int64_t>(answerTo(event, getter, indexes).toNumber().value_or(0));
}

void Invariants::beforeEvent(Game& current, const HostEvent& next, const WatchedFiles& files) {
    if (depth == 0) releasedMarks.clear();
    // The tick frees the target of a confiscation list that was not picked from in time.
    if (next.name == "UpdateTime") {
        for (const BasePlayer* staffMember : current.players.all()) {
            if (staffMember->confiscationTargetName && staffMember->confiscationDeadline.hasPassed(current)) {
                releasedMarks.push_back(*staffMember->confiscationTargetName);
            }
        }
    }
    // The event that a kick interrupts goes on, and may still store what the leaver was asked for.
    if (next.name == "OnPlayerDisconnect" && next.pid()) {
        leavers.push_back(*next.pid());
        if (const BasePlayer* leaver = current.players.find(*next.pid())) {
            leavingAccounts.push_back(leaver->accountName);
            if (leaver->confiscationTargetName) releasedMarks.push_back(*leaver->confiscationTargetName);
            // One who leaves within the event that logged them in has logged in all the same.
            const std::string address = canonicalOrAsIs(current.vantor.GetIP(leaver->pid));
            if (leaver->hasLoggedIn && address != goneAddress) lastAddresses[toLower(leaver->accountName)] = address;
        }
    }
    followQuestionAnswers(next);
    followNames(current, next);
    // The player who leaves may have been given a rank in the event that is running.
    if (depth++ > 0) return checkRanks(current);

    game = &current;
    event = next;
    ++eventsSeen;
    const BasePlayer* sender = event.pid() ? current.players.findLoggedIn(*event.pid()) : nullptr;
    this->files = &files;
    cellWrites = files.writesByPath();
    senderAccount = sender ? sender->accountName : "";
    copiesBefore.clear();
    if (judgesCopies()) {
        for (const auto& [path, count] : cellWrites) {
            if (!copyOwner(current, path)) continue;
            std::set<std::string> away;
            if (std::optional<Value> contents = copyContents(path, away, true)) {
                copiesBefore.emplace(path, HeldCopy{std::move(*contents), std::move(away)});
            }
        }
    }
    const bool isObjectList =
        event.name == "OnContainer" || event.name.starts_with("OnObject") || event.name == "OnDoorState";
    const BaseCell* aboutCell = sender && isObjectList ? current.loadedCells.find(event.cell()) : nullptr;
    // With the settings' leave, a container take may come just after its sender left the cell, which may have been let
    // go since.
    const bool mayComeLate = event.name == "OnContainer" && current.config.allowOnContainerForUnloadedCells && sender &&
                             sender->hasJustLeft(event.cell());
    // Whatever origin a client claims, it changes only a cell that it has loaded; console commands are the
    // exception, and only for those whom the console is open to.
    const bool isChange =
        isObjectList && std::ranges::none_of(observations, [&](std::string_view name) { return event.name == name; });
    const bool isConsole = answers(event, "GetObjectListOrigin", PacketOrigin::CLIENT_CONSOLE);
    const bool isGameplay = answers(event, "GetObjectListOrigin", PacketOrigin::CLIENT_GAMEPLAY);
    isFromAfar = sender && !mayComeLate && !(aboutCell && aboutCell->hasVisitor(sender->pid)) &&
                 (isGameplay ? aboutCell != nullptr : isChange && !isConsole);
    senderRank = sender ? sender->data.settings.staffRank : Rank::Player;
    senderSalt = sender ? sender->data.login.passwordSalt : "";
    now = current.clock.now();
    elapsed = serverSeconds(current);
    boxesShown.clear();
    bannedNames = current.banList.playerNames;
    bannedAddresses = current.banList.ipAddresses;
    senderAllies = sender ? sender->data.alliedPlayers : Strings();
    ranksOnlineAt.clear();
    const std::string line = event.name == "OnPlayerSendMessage" && sender ? event.args[1].toString() : "";
    // Whatever bans an address, never one that somebody out of reach is online from. The server's own bans, of a
    // login or of the list read at start, reach as far as a plain player.
    banIssuerRank = toLower(line).starts_with("/ban ") ? senderRank : Rank::Player;
    for (const BasePlayer* player : current.players.allLoggedIn()) {
        Rank& highest = ranksOnlineAt[canonicalOrAsIs(current.vantor.GetIP(player->pid))];
        highest = std::max(highest, player->data.settings.staffRank);
    }
    // Whether the server has refused it or not, an invitation binds only the two who hold the names now.
    if (line.starts_with("/invite ")) {
        const std::optional<int> number = numberAfter(line);
        const BasePlayer* invited = number ? current.players.findLoggedIn(Pid{*number}) : nullptr;
        if (invited) invitations.emplace(senderSalt, invited->data.login.passwordSalt);
    }
    untouchable.clear();
    if (sender && sender->confiscationTargetName) releasedMarks.push_back(*sender->confiscationTargetName);
    // Kicks and bans keep their own rule; every other deed reaches all up to the sender's rank.
    excusedKicks.clear();
    isKickOrBan = std::ranges::any_of(std::initializer_list<std::string_view>{"/kick ", "/ban "},
                                      [&](std::string_view command) { return toLower(line).starts_with(command); });
    const auto isOutOfReach = [&](Rank rank) {
        return isKickOrBan ? isBeyondReach(rank, senderRank) : rank > senderRank;
    };
    if (sender && mayActOnOthers(event)) {
        for (const BasePlayer* player : current.players.allLoggedIn()) {
            if (player == sender || !isOutOfReach(player->data.settings.staffRank)) continue;
            untouchable[player->pid] = {player->data.login.passwordSalt, player->data, unsetChatKeys(*player)};
        }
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
    openHoldings(current);
    openNames(sender);
    openAnswer();
    // A cell that is restored from its backup has its old contents again.
    if (event.name == "OnContainer") {
        const int before = std::exchange(backupsRead, files.reads("cell/backup/"));
        if (before != backupsRead) containers.clear();
    }
}

void Invariants::onCall(const HostCall& call) {
    followObjectList(call);
    checkNamedCall(call);
    checkAnswer(call);
    followBoxes(call);
    if (isFromAfar) checkHands(call);
    followShare(call);
    if (call.isChat() || call.isDialog()) checkLines(call);
    if (call.isDialog()) checkQuestionBox(call);
    if (call.isChat()) checkStillWaiting(call);
    if (call.isLog()) {
        if (*call.args[0].number() < static_cast<int>(LogLevel::ERROR) || isDiskFailing) return;
        const std::string line = call.message();
        if (std::ranges::any_of(excused, std::bind_front(contains, line))) return;
        if (std::ranges::any_of(storageErrors, std::bind_front(contains, line))) breach = breach.value_or(line);
    } else if (call.name == "StopServer" && call.args[0] == exitCode::unusableData && !isDiskFailing) {
        breach = breach.value_or("the server stops over its data");
    } else if (event.name == "OnContainer" && call.name == "CopyReceivedObjectListToStore") {
        bookContainerPacket();
    } else if (call.name == "SetContainerItemActionCountByIndex") {
        bookGrant(saturate<int>(*call.args[0].number()), saturate<int>(*call.args[1].number()), *call.args[2].number());
    } else if (call.name == "Kick") {
        checkKick(Pid{saturate<int>(*call.args[0].number())});
    } else if (call.name == "BanAddress") {
        checkClosedAddress(call.args[0].toString());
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

// Nor one that somebody out of reach last logged in from, unless that account is banned itself. The owner is out of
// everybody's reach.
void Invariants::checkClosedAddress(const std::string& address) {
    // A host may read a text that is no address as a pattern of many, so only one that an operator wrote into the list
    // goes to it.
    const bool isWrittenByHand =
        event.name == "OnServerInit" && (!game || tableHelper::containsValue(game->banList.ipAddresses, address));
    if (!canonicalAddress(address) && !isWrittenByHand) {
        breach = breach.value_or(fmt::format("\"{}\", which is no address, was banned", ClientText(address).line()));
    }
    const Rank issuerRank = event.name == "OnServerInit" ? startUpReach(address) : banIssuerRank;
    const auto online = ranksOnlineAt.find(address);
    if (online != ranksOnlineAt.end() && isBeyondReach(online->second, issuerRank)) {
        breach = breach.value_or(fmt::format("the address {} of rank {} was banned by rank {}", address,
                                             static_cast<int>(online->second), static_cast<int>(issuerRank)));
    }
    if (!game) return;
    for (const auto& [name, last] : lastAddresses) {
        const auto known = accounts.find(name);
        const Rank rank = game->worldInstance.isOwner(name) ? Rank::Owner
                          : known != accounts.end()         ? known->second.rank
                                                            : Rank::Player;
        if (last != address || !isBeyondReach(rank, issuerRank) || game->players.findLoggedIn(name)) continue;
        if (tableHelper::containsValue(game->banList.playerNames, name)) continue;
        // A deleted account shelters nobody, nor does the one that took its name over.
        const auto account = game->storage.makePlayer(offlinePid, name);
        if (!account->HasAccount() || !account->LoadFromDrive()) continue;
        if (known != accounts.end() && account->data.login.passwordSalt != known->second.salt) continue;
        breach =
            breach.value_or(fmt::format("the address {} that {} of rank {} last logged in from was banned by rank {}",
                                        address, name, static_cast<int>(rank), static_cast<int>(issuerRank)));
    }
}

// What the event added to the list was banned by its sender; what it took away is free again. The list read at start
// keeps the ranks of the bans that it still holds.
void Invariants::bookBans(const Game& current) {
    const auto book = [&](std::map<std::string, Rank>& ranks, const Strings& before, const Strings& after) {
        if (event.name == "OnServerInit") {
            std::erase_if(ranks, [&](const auto& entry) { return !tableHelper::containsValue(after, entry.first); });
            return;
        }
        for (const std::string& entry : after) {
            if (!tableHelper::containsValue(before, entry)) ranks[entry] = senderRank;
        }
        for (const std::string& entry : before) {
            if (!tableHelper::containsValue(after, entry)) ranks.erase(entry);
        }
    };
    book(nameBanRanks, bannedNames, current.banList.playerNames);
    book(addressBanRanks, bannedAddresses, current.banList.ipAddresses);
}

// The list read at start closes an address as far as the highest rank of a ban that leads to it reaches.
Rank Invariants::startUpReach(const std::string& address) {
    Rank reach = Rank::Player;
    if (!game) return reach;
    if (const auto byHand = addressBanRanks.find(address); byHand != addressBanRanks.end()) reach = byHand->second;
    for (const auto& [name, rank] : nameBanRanks) {
        if (rank <= reach || !tableHelper::containsValue(game->banList.playerNames, name)) continue;
        const auto account = game->storage.makePlayer(offlinePid, name);
        if (account->HasAccount() && account->LoadFromDrive() &&
            tableHelper::containsValue(account->data.ipAddresses.value_or(Strings()), address)) {
            reach = rank;
        }
    }
    return reach;
}

// A name that a client chose may hold a line feed, but what follows it must never read as a line of the server's.
void Invariants::checkLines(const HostCall& call) {
    for (const Value& argument : call.args) {
        const std::string* text = argument.text();
        if (!text) continue;
        if (const std::optional<std::string> forged = forgedControl(*text)) {
            breach = breach.value_or(fmt::format("{} sent {}", call.name, *forged));
        }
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
    checkPrivateCopies(game);
    leavingAccounts.clear();
    if (breach) throw std::runtime_error(*std::exchange(breach, std::nullopt));
    checkNames(game);
    bookBans(game);
    followLoadedCells(game);
    checkRanks(game);
    for (const BasePlayer* player : game.players.allLoggedIn()) {
        // A connection that the event has ended is no login.
        const std::string address = canonicalOrAsIs(game.vantor.GetIP(player->pid));
        if (address != goneAddress) lastAddresses[toLower(player->accountName)] = address;
    }
    checkUntouched(game);
    // The list that a start reads is not judged again.
    if (event.name == "OnPlayerSendMessage") checkBans(game);
    if (event.name == "OnPlayerSendMessage" && event.args[1].toString().starts_with("/join ")) checkAllies(game);
    checkWorld(game);
    checkShare(game);
    checkHoldings(game);
    for (const BaseCell* cell : game.loadedCells.all()) {
        checkAuthority(game, cell->description, cell->visitors, cell->authority);
    }
    for (const auto& [name, region] : game.worldInstance.storedRegions) {
        checkAuthority(game, name, region.visitors, region.authority);
    }
}

// The owner of the private copy that the file under that path holds, as the server files a name; nothing for any other
// file.
std::optional<std::string> Invariants::copyOwner(Game& game, const std::string& path) {
    const std::size_t folder = path.rfind("/cell/");
    if (folder == path.npos || path.find('/', folder + 6) != path.npos || !path.ends_with(".json")) return std::nullopt;
    const std::string name = cellKey(Value(path.substr(folder + 6, path.size() - folder - 11)));
    for (const auto& [key, definition] : game.config.privateCellInstances) {
        if (!definition.enabled) continue;
        const std::string prefix = cellKey(Value(definition.baseCellDescription + definition.instanceSuffix + "x"));
        if (name.starts_with(prefix.substr(0, prefix.size() - 1))) return name.substr(prefix.size() - 1);
    }
    return std::nullopt;
}

// What a copy holds, but for where its own actors have gone since they left it: a visitor of the cell that such an
// actor is in moves it on, and its marker follows it.
std::optional<Value> Invariants::copyContents(const std::string& path, std::set<std::string>& away, bool findsAway) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    Value contents = parseJson(text);
    Table* cell = contents.table();
    Value* objects = cell ? cell->find("objectData") : nullptr;
    if (!objects || !objects->table()) return contents;
    std::vector<Key> indexes;
    for (const Table::Entry& entry : *objects->table()) indexes.push_back(entry.key);
    for (const Key& index : indexes) {
        Value* object = objects->table()->find(index);
        if (!object || !object->table()) continue;
        if (findsAway && object->table()->find("cellChangeTo")) away.insert(index.toString());
        object->table()->erase("cellChangeTo");
    }
    for (const std::string& index : away) objects->table()->erase(index);
    if (Value* lists = cell->find("packets"); lists && lists->table()) {
        for (const Table::Entry& entry : *lists->table()) {
            const Table* list = entry.value.table();
            if (!list) continue;
            Table kept;
            for (const Table::Entry& listed : *list) {
                if (!away.contains(listed.value.toString())) kept.append(listed.value);
            }
            lists->table()->set(entry.key, std::move(kept));
        }
    }
    return contents;
}

// Whatever a client claims of a packet's origin, nobody but the owner changes what a private copy holds. A copy is
// saved again when a visitor of another cell needs it for a while, and that is no change. Only the packets of players
// are judged: a timer may retry a write that failed before, and a member of staff may spawn something where a player
// stands, by the rules of commands.
bool Invariants::judgesCopies() const {
    return !senderAccount.empty() && files && event.name != "OnPlayerSendMessage" && event.name != "OnGUIAction";
}

void Invariants::followLoadedCells(const Game& current) {
    std::map<std::string, std::int64_t> stillLoaded;
    for (const BaseCell* cell : current.loadedCells.all()) {
        // Named as its file is, which drops what no file name can hold, such as blanks at the end.
        const std::string key = fileHelper::fileKey(fileHelper::fixFilename(cell->description) + ".json");
        const auto known = loadedSince.find(key);
        stillLoaded.emplace(key, known != loadedSince.end() ? known->second : eventsSeen);
    }
    loadedSince = std::move(stillLoaded);
    std::string rules;
    for (const auto& [key, definition] : current.config.privateCellInstances) {
        if (definition.enabled) rules += definition.baseCellDescription + definition.instanceSuffix + "\n";
    }
    if (rules != std::exchange(privateCopyRules, rules)) privateCopyRulesChangedAt = eventsSeen;
}

void Invariants::checkPrivateCopies(Game& game) const {
    if (!judgesCopies()) return;
    for (const auto& [path, count] : files->writesByPath()) {
        const auto before = cellWrites.find(path);
        if (before != cellWrites.end() && before->second == count) continue;
        const std::optional<std::string> owner = copyOwner(game, path);
        if (!owner) continue;
        const auto isOwner = [&](const std::string& account) { return cellKey(Value(account)) == *owner; };
        if (isOwner(senderAccount) || std::ranges::any_of(leavingAccounts, isOwner)) continue;
        const auto loaded = loadedSince.find(fileHelper::fileKey(path.substr(path.rfind('/') + 1)));
        if (loaded != loadedSince.end() && loaded->second < privateCopyRulesChangedAt) continue;
        const auto held = copiesBefore.find(path);
        if (held != copiesBefore.end()) {
            std::set<std::string> away = held->second.away;
            if (held->second.contents == copyContents(path, away, false)) continue;
        }
        require(false, "{} wrote \"{}\", the private copy of another account", senderAccount, path);
    }
}

// Neither the change nor its relay may follow.
void Invariants::checkHands(const HostCall& call) {
    const bool isAccepted =
        call.name == "CopyReceivedObjectListToStore" || (call.isLog() && call.message().starts_with("Accepted "));
    if (!isAccepted) return;
    breach = breach.value_or(fmt::format("pid {} changed \"{}\" by hand without having it loaded",
                                         event.pid().value_or(Pid{-1}), event.cell()));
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

void Invariants::checkUntouched(Game& game) {
    for (const auto& [pid, before] : std::exchange(untouchable, {})) {
        const BasePlayer* player = game.players.findLoggedIn(pid);
        if (!player || player->data.login.passwordSalt != before.salt) continue;
        ++untouchedChecked;
        const auto contents = [&](const PlayerRecord& record) {
            return contentsOf(record, player->accountName, senderAccount, releasedMarks, before.unsetChat);
        };
        require(contents(player->data) == contents(before.record),
                "the record of {} of rank {} changed through \"{}\" of rank {}", player->accountName,
                static_cast<int>(player->data.settings.staffRank),
                event.args.size() > 1 ? event.args[1].toString() : event.name, static_cast<int>(senderRank));
    }
}

void Invariants::checkKick(Pid pid) {
    const auto target = untouchable.find(pid);
    if (!isKickOrBan || target == untouchable.end() || tableHelper::containsValue(excusedKicks, pid)) return;
    breach = breach.value_or(fmt::format("pid {} of rank {} was kicked through \"{}\" of rank {}", pid,
                                         static_cast<int>(target->second.record.settings.staffRank),
                                         event.args[1].toString(), static_cast<int>(senderRank)));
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

// A question ends when its receiver answers or closes its box, leaves, or, for a group's invitation, answers it by a
// command.
void Invariants::followQuestionAnswers(const HostEvent& next) {
    const std::optional<Pid> pid = next.pid();
    if (!pid) return;
    if (next.name == "OnPlayerDisconnect") {
        std::erase_if(questionsShown, [&](const auto& entry) { return entry.first.first == *pid; });
        std::erase_if(boxesLastShown, [&](const auto& entry) { return entry.first.first == *pid; });
    } else if (next.name == "OnGUIAction" && next.args.size() > 1 && next.args[1].number()) {
        questionsShown.erase({*pid, saturate<int>(*next.args[1].number())});
    } else if (next.name == "OnPlayerSendMessage" && next.args.size() > 1 && next.args[1].text() &&
               toLower(*next.args[1].text()).starts_with("/group")) {
        questionsShown.erase({*pid, GroupHelper::invitationGuiId});
    }
}

void Invariants::checkQuestionBox(const HostCall& call) {
    static const std::map<int, PendingQuestion> kinds = {
        {GroupHelper::invitationGuiId, PendingQuestion::GroupInvitation},
        {CoreChat::config.colorMenuId, PendingQuestion::ChatColorList},
        {CoreChat::config.helpMenuId, PendingQuestion::ChatHelp},
    };
    const auto kind =
        call.args.size() > 1 && call.args[1].number() ? kinds.find(saturate<int>(*call.args[1].number())) : kinds.end();
    if (kind == kinds.end() || !call.to || !game) return;
    const double deadline = deadlineSecondsOf(kind->second, game->config);
    for (const Pid reader : *call.to) {
        boxesLastShown[{reader, kind->first}] = elapsed;
        const BasePlayer* invited = game->players.findLoggedIn(reader);
        if (kind->second == PendingQuestion::GroupInvitation && invited) {
            invitationsLastShown[toLower(invited->accountName)] = elapsed;
        }
        const auto [shown, isNew] = questionsShown.try_emplace({reader, kind->first}, elapsed);
        if (!isNew && elapsed - shown->second < deadline) {
            breach = breach.value_or(fmt::format("pid {} was shown a second box {} while the first waited {} s", reader,
                                                 kind->first, elapsed - shown->second));
        }
        shown->second = elapsed;
    }
}

// A sender who is told that its question still waits, or that another's does, waits on a box shown within the
// question's deadline.
void Invariants::checkStillWaiting(const HostCall& call) {
    if (!game || !call.to || event.name != "OnPlayerSendMessage") return;
    const std::string line = call.message();
    const auto says = [&](std::initializer_list<std::string_view> texts) {
        return std::ranges::any_of(texts, [&](std::string_view text) { return contains(line, text); });
    };
    const auto isWithin = [&](const std::optional<double>& shown, PendingQuestion kind) {
        return shown && elapsed - *shown <= deadlineSecondsOf(kind, game->config);
    };
    const auto lastShown = [](const auto& book, const auto& key) {
        const auto found = book.find(key);
        return found == book.end() ? std::optional<double>() : found->second;
    };
    if (says({"That window is still open", "Это окно ещё открыто"})) {
        for (const Pid reader : *call.to) {
            const bool waits = isWithin(lastShown(boxesLastShown, std::pair(reader, CoreChat::config.colorMenuId)),
                                        PendingQuestion::ChatColorList) ||
                               isWithin(lastShown(boxesLastShown, std::pair(reader, CoreChat::config.helpMenuId)),
                                        PendingQuestion::ChatHelp);
            if (!waits) breach = breach.value_or(fmt::format("pid {} was told that a box was still open", reader));
        }
    }
    const std::string typed = event.args.size() > 1 ? event.args[1].toString() : "";
    constexpr std::string_view invite = "/group invite ";
    if (says({"has not answered your invitation yet", "already has a pending invitation from another group",
              "ещё не ответил на ваше приглашение", "уже есть активное приглашение от другой группы"}) &&
        toLower(typed).starts_with(invite)) {
        const std::string name = trim(std::string_view(typed).substr(invite.size()));
        for (const BasePlayer* invited : game->players.allLoggedIn()) {
            if (!ciEqual(invited->name, name) && !ciEqual(invited->accountName, name)) continue;
            if (!isWithin(lastShown(invitationsLastShown, toLower(invited->accountName)),
                          PendingQuestion::GroupInvitation)) {
                breach = breach.value_or(fmt::format("\"{}\" was refused, but the last invitation of {} has lapsed",
                                                     typed, invited->accountName));
            }
            break;
        }
    }
}

void Invariants::onStart(Game& game) {
    questionsShown.clear();
    boxesLastShown.clear();
    invitationsLastShown.clear();
    loadedSince.clear();
    askedForContents.clear();
    echoedRestocks.clear();
    invitations.clear();
    lessons.clear();
    cellsLoaded.clear();
    standsIn.clear();
    kills.clear();
    summoners.clear();
    blowsUntil.clear();
    attacksUntil.clear();
    fallen.clear();
    regionAuthorities.clear();
    settingsSent.clear();
    placedItems.clear();
    carriedItems.clear();
    activated.clear();
    deletedItems.clear();
    confiscationsShown.clear();
    backupBoxesShown.clear();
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
    const std::string key = toLower(player.accountName);
    Account& account = accounts[key];
    // Where a former holder of the name logged in from is none of the new one's business.
    if (account.salt != player.data.login.passwordSalt) {
        account = {player.data.login.passwordSalt};
        lastAddresses.erase(key);
    }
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
namespace {

// The lists of progress that a client's reports fill, by the name of their holder and list.
std::map<std::string, std::size_t> progressListsOf(const Game& current, const BasePlayer* sender) {
    std::map<std::string, std::size_t> lists;
    const auto add = [&](const std::string& holder, const Progress& progress, const ClientGlobals* globals) {
        lists[holder + " topics"] = progress.topics.size();
        lists[holder + " journal"] = progress.journal.size();
        lists[holder + " globals"] = globals ? globals->size() : 0;
        lists[holder + " explored cells"] = progress.mapExplored.size();
        lists[holder + " faction ranks"] = progress.factionRanks.size();
        lists[holder + " faction expulsions"] = progress.factionExpulsion.size();
        lists[holder + " faction reputations"] = progress.factionReputation.size();
    };
    add("the world", current.worldInstance.data, current.worldInstance.storedClientGlobals());
    if (!sender) return lists;
    add(sender->accountName, sender->data, sender->storedClientGlobals());
    lists[sender->accountName + " books"] = sender->data.books.size();
    lists[sender->accountName + " spells"] = sender->data.spellbook.size();
    return lists;
}

}  // namespace

void Invariants::openShare(Game& current, const BasePlayer* sender, const WatchedFiles& files) {
    share = {.files = &files};
    share.progressLists = progressListsOf(current, sender);
    for (const BaseRecordStore* store : current.recordStores.all())
        share.records += store->data.generatedRecords.size();
    if (!sender) return;
    share.accountFile = "player/" + sender->accountName + ".json";
    share.accountWrites = files.writes(share.accountFile);
    for (const auto& [storeType, links] : sender->data.recordLinks) share.senderLinks[storeType] = links.size();
    share.senderExplored = sender->data.mapExplored;
}

namespace {

template <typename Visit>
void forEachContainer(Game& current, const Visit& visit) {
    for (const BaseCell* cell : current.loadedCells.all()) {
        for (const auto& [uniqueIndex, object] : cell->data.objectData) {
            if (object.inventory) visit(*cell, uniqueIndex, object.inventory->size());
        }
    }
}

}  // namespace

void Invariants::openHoldings(Game& current) {
    share.cellObjects.clear();
    share.containerStacks.clear();
    for (const BaseCell* cell : current.loadedCells.all())
        share.cellObjects[cell->description] = cell->data.objectData.size();
    forEachContainer(current, [&](const BaseCell& cell, UniqueIndex container, std::size_t stacks) {
        share.containerStacks[{cell.description, container}] = stacks;
    });
}

// What a cell keeps is rewritten with each change in it, and nobody may wait longer than a deadline for another's
// answer.
void Invariants::checkHoldings(Game& current) const {
    for (const BaseCell* cell : current.loadedCells.all()) {
        const auto before = share.cellObjects.find(cell->description);
        const std::size_t held = cell->data.objectData.size();
        const bool grew = before == share.cellObjects.end() || held > before->second;
        require(!grew || held <= mostObjectsInCell, "one {} took {} to {} objects", event.name, cell->description,
                held);
        // Each tick lets every question past its deadline go, and puts none off beyond its length: the clock may
        // have been set back.
        const double length = deadlineSecondsOf(PendingQuestion::CellContainers, current.config);
        for (const auto& [pid, asked] :
             event.name == "UpdateTime" ? cell->containersAsked : decltype(cell->containersAsked)()) {
            const double left = asked.deadline.secondsLeft(current);
            require(left > 0 && left <= length,
                    "after a tick at {}, the containers of {} are held by the question put to {}, which lapses in {} s",
                    current.clock.now(), cell->description, pid, left);
        }
        // A take from a cell whose containers are not yet known waits only for questions still within their time.
        const bool isTakeHere = event.name == "OnContainer" && event.pid() && cell->hasVisitor(*event.pid()) &&
                                fileHelper::fileKey(cell->description) == fileHelper::fileKey(event.cell());
        for (const auto& [pid, asked] : isTakeHere ? cell->containersAsked : decltype(cell->containersAsked)()) {
            require(pid == *event.pid() || asked.deadline.secondsLeft(current) > 0,
                    "a Container from {} waited on the question put to {} about {}, which had lapsed", *event.pid(),
                    pid, cell->description);
        }
    }
    forEachContainer(current, [&](const BaseCell& cell, UniqueIndex container, std::size_t stacks) {
        const auto before = share.containerStacks.find({cell.description, container});
        const bool grew = before == share.containerStacks.end() || stacks > before->second;
        require(!grew || stacks <= mostContainerStacks, "one {} took {} in {} to {} stacks", event.name, container,
                cell.description, stacks);
    });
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
    if (event.pid()) {
        for (const auto& [list, length] : progressListsOf(current, sender)) {
            const auto before = share.progressLists.find(list);
            const bool grew = before != share.progressLists.end() && length > before->second;
            require(!grew || length <= mostProgressEntries, "one {} took {} to {} entries", event.name, list, length);
        }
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
