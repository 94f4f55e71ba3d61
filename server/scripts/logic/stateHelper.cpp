/*
 * Moves quest, faction, topic, map and script-variable progress between a holder's stored record
 * and one client. To load a list, the pending changes in Vantor are cleared, filled from the
 * record and sent, in that order. To save a list, what would be new is counted first and put to
 * admitsMore, and the record changes only after a yes, so a refused packet leaves nothing half
 * stored. Bounty and reputation are single values and skip that question. The two login methods
 * send cleared expulsion state and drop the stored one only on request.
 */
#include "logic/stateHelper.h"

#include <algorithm>
#include <map>
#include <unordered_set>

#include "core/jsonInterface.h"
#include "host/vantor.h"
#include "lib/patterns.h"
#include "lib/tableHelper.h"
#include "logic/clientVariableScopes.h"
#include "logic/game.h"
#include "logic/players.h"
#include "player/base.h"
#include "records/playerPackets.h"

namespace drelkan {

namespace {

// SaveJournal matches the quest id exactly and takes the index as a lower bound: 14 and 20 both
// count as delivered, 13 does not.
constexpr std::string_view packageQuest = "a1_1_findspymaster";
constexpr int packageDeliveredIndex = 14;

// The item is not const: LoadJournal passes the stored one, so an actor filled in here stays in
// the holder's record.
void addJournalItem(Vantor& vantor, Pid pid, JournalItem& item) {
    if (item.type != JournalItemType::ENTRY) {
        vantor.AddJournalIndex(pid, item.quest, item.index);
        return;
    }
    if (!item.actorRefId) item.actorRefId = "player";
    if (const auto& date = item.timestamp) {
        vantor.AddJournalEntryWithTimestamp(pid, item.quest, item.index, *item.actorRefId, date->daysPassed,
                                            date->month, date->day);
    } else {
        vantor.AddJournalEntry(pid, item.quest, item.index, *item.actorRefId);
    }
}

// T ties the map's values to the setter's parameter, so one body serves ranks, expulsion and
// reputation. An empty map still sends its action, with no factions in it.
template <typename T>
void sendFactions(Vantor& vantor, Pid pid, FactionAction action, const std::map<std::string, T>& factions,
                  void (Vantor::*setValue)(T)) {
    vantor.ClearFactionChanges(pid);
    vantor.SetFactionChangesAction(pid, action);
    for (const auto& [factionId, value] : factions) {
        // Neither the id nor the value setter takes a pid; AddFaction does, so both must be set
        // before it, for each faction.
        vantor.SetFactionId(factionId);
        (vantor.*setValue)(value);
        vantor.AddFaction(pid);
    }
    vantor.SendFactionChanges(pid, false, false);
}

// The getter decides which field is read. A faction named twice keeps its last value and is one
// key, so saveFactions counts it once.
template <typename T>
std::map<std::string, T> readFactions(Vantor& vantor, Pid pid, T (Vantor::*getValue)(Pid, int)) {
    std::map<std::string, T> factions;
    for (int index = 0, size = vantor.GetFactionChangesSize(pid); index < size; ++index) {
        factions[vantor.GetFactionId(pid, index)] = (vantor.*getValue)(pid, index);
    }
    return factions;
}

// A missing value goes out as 0, which zeroLike relies on. SHORT and LONG share a call and so pass
// their type along; a global of another type is skipped.
void addGlobal(Vantor& vantor, std::string_view id, const ClientGlobal& global) {
    if (global.variableType == VariableType::FLOAT) {
        vantor.AddClientGlobalFloat(id, global.floatValue.value_or(0));
    } else if (global.variableType == VariableType::SHORT || global.variableType == VariableType::LONG) {
        vantor.AddClientGlobalInteger(id, global.intValue.value_or(0), global.variableType);
    }
}

// Where several spellings match, the first in iteration order wins. The result points into
// `globals`, so it must be used before that entry is erased.
const ClientGlobal* findIgnoringCase(const ClientGlobals& globals, std::string_view id) {
    for (const auto& [storedId, global] : globals) {
        if (ciEqual(storedId, id)) return &global;
    }
    return nullptr;
}

// Sets a type and no value: a stored FLOAT of 2.5 becomes a FLOAT that addGlobal sends as 0. Null,
// or a type other than FLOAT and LONG, gives SHORT, so addGlobal never skips the result.
ClientGlobal zeroLike(const ClientGlobal* stored) {
    const bool keepsType =
        stored && (stored->variableType == VariableType::FLOAT || stored->variableType == VariableType::LONG);
    return {.variableType = keepsType ? stored->variableType : VariableType::SHORT};
}

}  // namespace

void StateHelper::LoadJournal(Pid pid) {
    game.vantor.ClearJournalChanges(pid);
    for (JournalItem& item : progress().journal) addJournalItem(game.vantor, pid, item);
    game.vantor.SendJournalChanges(pid, false, false);
}

void StateHelper::LoadFactionRanks(Pid pid) {
    sendFactions(game.vantor, pid, FactionAction::RANK, progress().factionRanks, &Vantor::SetFactionRank);
}

void StateHelper::LoadFactionExpulsion(Pid pid) {
    sendFactions(game.vantor, pid, FactionAction::EXPULSION, progress().factionExpulsion,
                 &Vantor::SetFactionExpulsionState);
}

void StateHelper::LoadFactionReputation(Pid pid) {
    sendFactions(game.vantor, pid, FactionAction::REPUTATION, progress().factionReputation,
                 &Vantor::SetFactionReputation);
}

void StateHelper::LoadTopics(Pid pid) {
    game.vantor.ClearTopicChanges(pid);
    for (const std::string& topicId : progress().topics) game.vantor.AddTopic(pid, topicId);
    game.vantor.SendTopicChanges(pid, false, false);
}

void StateHelper::LoadBounty(Pid pid) {
    game.vantor.SetBounty(pid, progress().fame.bounty);
    game.vantor.SendBounty(pid);
}

void StateHelper::LoadReputation(Pid pid) {
    game.vantor.SetReputation(pid, progress().fame.reputation);
    game.vantor.SendReputation(pid, false, false);
}

void StateHelper::LoadClientScriptVariables(Pid pid) {
    const ClientGlobals& globals = clientGlobals();
    // This list is not kept by pid, so anything left from an earlier call would go to this client
    // too.
    game.vantor.ClearClientGlobals();
    for (const auto& [id, global] : globals) addGlobal(game.vantor, id, global);
    if (!globals.empty()) game.vantor.SendClientScriptGlobal(pid, false, false);
}

void StateHelper::LoadDestinationOverrides(Pid pid) {
    const auto& overrides = progress().destinationOverrides;
    game.vantor.ClearDestinationOverrides();
    for (const auto& [oldCell, newCell] : overrides) game.vantor.AddDestinationOverride(oldCell, newCell);
    if (!overrides.empty()) game.vantor.SendWorldDestinationOverride(pid);
}

void StateHelper::LoadMap(Pid pid) {
    Vantor& vantor = game.vantor;
    vantor.ClearMapChanges();
    bool hasTiles = false;
    for (const std::string& cellDescription : progress().mapExplored) {
        // A client chose the description, which must not lead out of the folder.
        if (cellDescription.find_first_of("/\\") != std::string::npos) continue;
        const auto position = patterns::exteriorCell(cellDescription);
        const std::string path = game.jsonInterface.fullPath("map/" + cellDescription + ".png");
        // A cell that is no exterior position or has no image costs only its own tile; the rest
        // still load.
        if (!position || !vantor.DoesFilePathExist(path)) continue;
        vantor.LoadMapTileImageFile(position->x, position->y, path);
        hasTiles = true;
    }
    if (hasTiles) vantor.SendWorldMap(pid, false, false);
}

bool StateHelper::admitsMore(Bound bound, Pid pid, std::size_t held, std::size_t adding) const {
    // Changing what is already held passes even when the holder is at its bound, and neither check
    // below is made.
    if (adding == 0) return true;
    const BasePlayer* sender = game.players.find(pid);
    const std::string chatName = sender ? sender->chatName() : std::string("?");
    // The count is checked first, and the packet's bytes only if it passes.
    return PacketBounds(game.config, game.log).admitsHolding(bound, chatName, held, adding) &&
           admitsPacketBytes(chatName);
}

bool StateHelper::SaveJournal(Pid pid, const JournalPacket& packet) {
    Progress& record = progress();
    // Only items whose type has a name are counted, by the same test as in the storing loop: of
    // five items with one unknown type, four are asked for and four are stored. The journal only
    // grows here, so repeated entries count too.
    const auto entries = std::ranges::count_if(
        packet.journal, [](const JournalItem& item) { return enumerations::nameOf(item.type).has_value(); });
    if (!admitsMore(Bound::JournalEntries, pid, record.journal.size(), static_cast<std::size_t>(entries))) {
        return false;
    }
    for (const JournalItem& item : packet.journal) {
        if (!enumerations::nameOf(item.type)) continue;
        record.journal.push_back(item);
        if (item.quest == packageQuest && item.index >= packageDeliveredIndex) {
            record.customVariables.set("deliveredCaiusPackage", true);
        }
    }
    QuicksaveToDrive();
    return true;
}

// Merges the packet into the stored map: known factions are overwritten, new ones added, and those
// not named stay. With 10 stored and a packet of 3, of which 2 are known, the bound is asked about
// 1 more.
template <typename T>
bool StateHelper::saveFactions(Pid pid, std::map<std::string, T>& stored, T (Vantor::*getValue)(Pid, int)) {
    std::map<std::string, T> changes = readFactions(game.vantor, pid, getValue);
    const auto added =
        std::ranges::count_if(changes, [&](const auto& change) { return !stored.contains(change.first); });
    if (!admitsMore(Bound::Factions, pid, stored.size(), static_cast<std::size_t>(added))) return false;
    for (auto& [id, value] : changes) stored[id] = value;
    QuicksaveToDrive();
    return true;
}

bool StateHelper::SaveFactionRanks(Pid pid) {
    return saveFactions(pid, progress().factionRanks, &Vantor::GetFactionRank);
}

bool StateHelper::SaveFactionExpulsion(Pid pid) {
    return saveFactions(pid, progress().factionExpulsion, &Vantor::GetFactionExpulsionState);
}

bool StateHelper::SaveFactionReputation(Pid pid) {
    return saveFactions(pid, progress().factionReputation, &Vantor::GetFactionReputation);
}

bool StateHelper::SaveTopics(Pid pid) {
    // One search per topic would cost a packet of many topics the square of their number.
    Strings& topics = progress().topics;
    std::unordered_set<std::string> known(topics.begin(), topics.end());
    Strings added;
    for (int index = 0, size = game.vantor.GetTopicChangesSize(pid); index < size; ++index) {
        std::string topic = game.vantor.GetTopicId(pid, index);
        // `known` also takes in the packet's own topics, so a repeat within it is added once: with
        // "a" stored, a packet of a, b, b adds one "b". The set keeps its own copy, which leaves
        // `topic` free to be moved.
        if (known.insert(topic).second) added.push_back(std::move(topic));
    }
    if (!admitsMore(Bound::Topics, pid, topics.size(), added.size())) return false;
    std::ranges::move(added, std::back_inserter(topics));
    QuicksaveToDrive();
    return true;
}

void StateHelper::SaveBounty(Pid pid) {
    progress().fame.bounty = game.vantor.GetBounty(pid);
    QuicksaveToDrive();
}

bool StateHelper::SaveReputation(Pid pid) {
    progress().fame.reputation = game.vantor.GetReputation(pid);
    QuicksaveToDrive();
    return true;
}

bool StateHelper::AdmitsClientScriptGlobals(Pid pid, const ClientGlobals& variables) {
    // Read through the stored pointer, so that merely asking does not create globals for a holder
    // without any. Null counts as empty, and every variable is then new.
    const ClientGlobals* globals = storedClientGlobals();
    const auto added = std::ranges::count_if(
        variables, [&](const auto& entry) { return !globals || !globals->contains(entry.first); });
    return admitsMore(Bound::ClientGlobals, pid, globals ? globals->size() : 0, static_cast<std::size_t>(added));
}

bool StateHelper::SaveClientScriptGlobal(Pid pid, const ClientGlobals& variables) {
    if (!AdmitsClientScriptGlobals(pid, variables)) return false;
    // Fetched only after the yes, since this call creates the globals where there are none. Each
    // reported variable then replaces the stored type and value together.
    ClientGlobals& globals = clientGlobals();
    for (const auto& [id, global] : variables) globals[id] = global;
    QuicksaveToDrive();
    return true;
}

bool StateHelper::AdmitsExploredCell(Pid pid) {
    if (!game.vantor.IsInExterior(pid)) return true;
    const Strings& explored = progress().mapExplored;
    // A cell already on the list adds nothing, so it passes even when the list is full.
    if (tableHelper::containsValue(explored, game.vantor.GetCell(pid))) return true;
    return admitsMore(Bound::ExploredCells, pid, explored.size(), 1);
}

bool StateHelper::SaveMapExploration(Pid pid) {
    if (!AdmitsExploredCell(pid)) return false;
    // The question above is also answered with yes indoors, so this second test is what keeps
    // interior cells off the list.
    if (!game.vantor.IsInExterior(pid)) return true;
    Strings& explored = progress().mapExplored;
    std::string cell = game.vantor.GetCell(pid);
    if (!tableHelper::containsValue(explored, cell)) explored.push_back(std::move(cell));
    return true;
}

void StateHelper::ClearFactionExpulsionForLogin(Pid pid, bool clearStoredState) {
    std::map<std::string, bool> pardons;
    // Each stored faction is sent as an explicit false, whatever its stored value. The pardons are
    // a separate map, so the record stays as it was unless clearing is asked for.
    for (const auto& [factionId, isExpelled] : progress().factionExpulsion) pardons[factionId] = false;
    if (!pardons.empty()) {
        sendFactions(game.vantor, pid, FactionAction::EXPULSION, pardons, &Vantor::SetFactionExpulsionState);
    }
    if (!clearStoredState) return;
    progress().factionExpulsion.clear();
    QuicksaveToDrive();
}

void StateHelper::ClearFactionExpulsionGlobalsForLogin(Pid pid, StateHelper& worldState, bool clearStoredState) {
    const Strings& ids = game.clientVariableScopes.globals(ClientVariableScopes::Scope::FactionExpulsion);
    ClientGlobals& ownGlobals = clientGlobals();
    const ClientGlobals* worldGlobals = worldState.storedClientGlobals();
    game.vantor.ClearClientGlobals();
    for (const std::string& id : ids) {
        const ClientGlobal* stored = findIgnoringCase(ownGlobals, id);
        // The world's globals only lend their type when the holder has none of that name; they are
        // never changed here.
        if (!stored && worldGlobals) stored = findIgnoringCase(*worldGlobals, id);
        addGlobal(game.vantor, id, zeroLike(stored));
        // Must follow the send step above, because `stored` may point at the very entry that is
        // erased. Every spelling of the id goes, not just the one found.
        if (clearStoredState) std::erase_if(ownGlobals, [&](const auto& entry) { return ciEqual(entry.first, id); });
    }
    // Every listed id goes out as zero, even one that neither holder has stored.
    if (!ids.empty()) game.vantor.SendClientScriptGlobal(pid, false, false);
    if (clearStoredState) QuicksaveToDrive();
}

}  // namespace drelkan
