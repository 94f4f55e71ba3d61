// The two ways into the world. Clients depend on the order in which the sections reach them.
#include "core/config.h"
#include "core/customEventHooks.h"
#include "core/output.h"
#include "host/vantor.h"
#include "lib/tableHelper.h"
#include "logic/game.h"
#include "logic/packetReader.h"
#include "logic/players.h"
#include "logic/ports.h"
#include "logic/recordStores.h"
#include "player/base.h"
#include "player/placement.h"
#include "records/inventoryHelper.h"
#include "recordstore/base.h"
#include "world/base.h"

namespace drelkan {

namespace {

constexpr int firstCharGenStage = 1;
constexpr int lastCharGenStage = 5;

void sendRecords(Game& game, const BasePlayer& player) {
    const auto& levels = game.config.recordStoreLoadOrder;
    for (std::size_t level = 0; level < levels.size(); ++level) {
        for (const RecordType type : levels[level]) {
            BaseRecordStore* store = game.recordStores.find(type);
            if (!store) continue;
            // Those of the first level went out at connection.
            if (level > 0) store->loadPermanentRecords(player.pid);
            const auto links = player.data.recordLinks.find(store->storeTypeName());
            if (links != player.data.recordLinks.end()) store->LoadGeneratedRecords(player.pid, links->second);
        }
    }
}

void sendCharacter(BasePlayer& player) {
    player.LoadSettings();
    player.LoadCharacter();
    player.LoadClass();
    player.LoadLevel();
    player.LoadAttributes();
    player.LoadSkills();
    player.LoadStatsDynamic();
}

void sendPossessions(BasePlayer& player) {
    player.LoadInventory();
    player.LoadEquipment();
    player.LoadSpellbook();
    player.LoadSpellsActive();
    player.LoadCooldowns();
    player.LoadQuickKeys();
    player.LoadBooks();
    player.LoadShapeshift();
    player.LoadMarkLocation();
    player.LoadSelectedSpell();
}

void sendProgress(Game& game, BasePlayer& player) {
    const Config& config = game.config;
    BaseWorld& world = game.worldInstance;
    const Pid pid = player.pid;
    const auto holder = [&](bool isShared) -> StateHelper& {
        if (isShared) return world;
        return player;
    };

    world.MigrateLegacySharedProgressToPlayer(player);
    holder(config.shareJournal).LoadJournal(pid);
    holder(config.shareFactionRanks).LoadFactionRanks(pid);
    holder(config.shareFactionExpulsion).LoadFactionExpulsion(pid);
    if (config.shareFactionExpulsion) world.ClearFactionExpulsionForLogin(pid, false);
    player.ClearFactionExpulsionForLogin(pid, true);
    holder(config.shareFactionReputation).LoadFactionReputation(pid);
    holder(config.shareTopics).LoadTopics(pid);
    holder(config.shareBounty).LoadBounty(pid);
    holder(config.shareReputation).LoadReputation(pid);
    world.LoadKills(pid);
    player.LoadSpecialStates();
    holder(config.shareMapExploration).LoadMap(pid);

    player.LoadClientScriptVariables(pid);
    world.LoadClientScriptVariables(pid);
    player.ClearFactionExpulsionGlobalsForLogin(pid, world, true);
    player.LoadClientScriptLocals();
}

// A new character has no progress of its own, but for what it inherits from a time when progress was shared.
void sendStartingProgress(Game& game, BasePlayer& player) {
    const Config& config = game.config;
    BaseWorld& world = game.worldInstance;
    const Pid pid = player.pid;

    const LegacyMigration inherited = world.MigrateLegacySharedProgressToPlayer(player);
    if (config.shareJournal) {
        world.LoadJournal(pid);
    } else if (inherited.journalChanged) {
        player.LoadJournal(pid);
    }
    if (config.shareFactionRanks) world.LoadFactionRanks(pid);
    if (config.shareFactionExpulsion) world.LoadFactionExpulsion(pid);
    if (config.shareFactionReputation) world.LoadFactionReputation(pid);
    if (config.shareTopics) {
        world.LoadTopics(pid);
    } else if (inherited.topicsChanged) {
        player.LoadTopics(pid);
    }
    world.LoadKills(pid);
}

void returnToSavedPlace(Game& game, BasePlayer& player) {
    PrivateCells& privateCells = game.privateCells;
    const bool routesChanged = privateCells.EnsurePlayerDestinationOverrides(player);
    const bool locationChanged = privateCells.NormalizeSavedLocation(player);
    player.LoadDestinationOverrides(player.pid);
    game.worldInstance.LoadDestinationOverrides(player.pid);
    privateCells.ApplyDestinationOverrides(player);
    player.LoadAllies();
    privateCells.PrepareLoginRestore(player);
    player.LoadCell();
    if (routesChanged || locationChanged) player.QuicksaveToDrive();
}

// What a returning character gets at its login, a new one gets here, at the end of its creation: it plays under the
// server's settings and through the world's doors from its first step, and not under its client's own until the next
// login.
void layDownRules(Game& game, BasePlayer& player) {
    player.LoadSettings();
    if (game.privateCells.EnsurePlayerDestinationOverrides(player)) player.QuicksaveToDrive();
    // Or the host's list would still hold the personal routes of whoever came before.
    game.worldInstance.LoadDestinationOverrides(player.pid);
    game.privateCells.ApplyDestinationOverrides(player);
}

// The others learn what a character wears only once they can see it.
void reveal(Game& game, BasePlayer& player) {
    game.vantor.SetPlayerVisible(player.pid, true);
    player.LoadEquipment();
}

void spawn(Game& game, BasePlayer& player) {
    const std::optional<std::string> ownCell = player.instancedSpawnCell();
    const auto& point = ownCell ? game.config.instancedSpawn : game.config.noninstancedSpawn;
    if (!point) return;

    // A shared spawn point without a cell leaves the character where it is, but it still greets and equips it.
    sendToPlace(game.vantor, player.pid, {ownCell.value_or(point->cellDescription), point->position, point->rotation});
    if (point->text) game.output.MessageBox(player.pid, Output::noticeId, *point->text);
    if (point->items.empty()) return;
    for (const Item& item : point->items) inventoryHelper::addItem(player.data.inventory, item);
    player.LoadItemChanges(point->items, InventoryAction::ADD);
}

}  // namespace

// The name as it was cut at connection: the host still answers the whole of what the client sent, which may pass the
// bound of a name and would refuse the end of character creation.
void BasePlayer::SaveLogin() {
    data.login.name = name;
}

// The address of the latest login comes last: while it is the owner's, no ban closes it.
void BasePlayer::SaveIpAddress() {
    const std::string address = this->address();
    // Of a login that a handler has already ended.
    if (address == goneAddress) return;
    Strings& addresses = data.ipAddresses ? *data.ipAddresses : data.ipAddresses.emplace();
    std::erase(addresses, address);
    addresses.push_back(address);
}

// A refused login is no login: were its address to come last, it would take the shelter of the address that the
// account really played from last, and an unbanned moderator could be shut out of it by the next automatic ban.
void BasePlayer::SaveRefusedAddress() {
    const std::string address = this->address();
    if (address == goneAddress) return;
    Strings& addresses = data.ipAddresses ? *data.ipAddresses : data.ipAddresses.emplace();
    if (tableHelper::containsValue(addresses, address)) return;
    addresses.insert(addresses.empty() ? addresses.end() : std::prev(addresses.end()), address);
}

std::optional<std::string> BasePlayer::instancedSpawnCell() const {
    const Config& config = game.config;
    if (!config.useInstancedSpawn || !config.instancedSpawn) return std::nullopt;
    return config.instancedSpawn->cellDescription + " - Instance for " + name;
}

bool BasePlayer::Register(std::string_view clientPasswordHash) {
    if (!GenerateSaltedHash(clientPasswordHash)) return false;
    loggedIn = hasLoggedIn = isNewlyRegistered = true;
    data.settings.consoleAllowed.reset();
    if (!hasAccount) game.vantor.SetCharGenStage(pid, firstCharGenStage, lastCharGenStage);
    return true;
}

void BasePlayer::FinishLogin() {
    if (!hasAccount) return;
    SaveIpAddress();
    data.timestamps.lastLogin = game.clock.now();
    // Old files have no time stamps.
    if (data.timestamps.creation == 0) data.timestamps.creation = data.timestamps.lastLogin;

    sendCharacter(*this);
    game.worldInstance.LoadTime(pid, false);
    game.worldInstance.LoadWeather(pid, false);
    sendRecords(game, *this);
    sendPossessions(*this);
    sendProgress(game, *this);
    returnToSavedPlace(game, *this);

    BeginProfileLoginGuard();
    loggedIn = hasLoggedIn = true;
    game.privateCells.NotifyIfInside(*this, data.location.cell);
    reveal(game, *this);
    for (const std::string& allyName : data.alliedPlayers) {
        if (BasePlayer* ally = game.players.findLoggedIn(allyName)) ally->LoadAllies();
    }
    RunPlayerSpecificStartupScripts();

    game.customEventHooks.OnPlayerFinishLogin.triggerHandlers({}, pid);
    game.customEventHooks.OnPlayerAuthentified.triggerHandlers({}, pid);
}

bool BasePlayer::EndCharGen() {
    const PacketReader& reader = game.packetReader;
    SaveLogin();
    SaveCharacter();
    SaveClass(reader.GetPlayerPacketTables<ClassPacket>(pid));
    SaveStatsDynamic(reader.GetPlayerPacketTables<StatsDynamicPacket>(pid));
    SaveEquipment(reader.GetPlayerPacketTables<EquipmentPacket>(pid));
    SaveIpAddress();
    if (!CreateAccount()) return false;

    game.worldInstance.LoadTime(pid, false);
    game.worldInstance.LoadWeather(pid, false, true);
    layDownRules(game, *this);
    sendRecords(game, *this);
    sendStartingProgress(game, *this);
    spawn(game, *this);
    reveal(game, *this);
    RunPlayerSpecificStartupScripts();
    return true;
}

}  // namespace drelkan
