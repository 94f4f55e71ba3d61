/*
 * Keeps claims in each player's data that say which quest item was taken from which world object
 * or container stack. A claim is filed under the key of its cell's file and then under an id
 * computed from the source, so claiming and looking up must build that id from the same fields.
 * World pickups are sorted and claimed in one call, and the claims are later replayed to the
 * player as object deletions. Container stacks carry marks for the share that is claimed per
 * player, while the rest is common to all. The claims are reached through EnsurePlayerData(),
 * which first brings older data into the present layout.
 */
#include "instancing/questItemPhasing.h"

#include "cell/base.h"
#include "core/jsonInterface.h"
#include "core/log.h"
#include "core/packetBounds.h"
#include "host/vantor.h"
#include "instancing/questIndexStore.h"
#include "lib/codec.h"
#include "lib/fileHelper.h"
#include "lib/finite.h"
#include "logic/game.h"
#include "logic/loadedCells.h"
#include "logic/packetBuilder.h"
#include "logic/players.h"
#include "player/base.h"

namespace drelkan {
namespace {

// Both words are stored in the claims, so changing them would misread saved players: whatever is
// not "world" gets the id of a container claim.
constexpr const char* worldKind = "world";
constexpr const char* containerKind = "container";
// Where an older layout let the client name a stack's source.
constexpr const char* obsoleteSourceId = "questSourceId";

// A cell is its file, whatever the spelling that a client used.
std::string identityOf(std::string_view cell, std::string_view uniqueIndex, std::string_view refId) {
    // The spelling of the cell and the case of refId do not matter here, but uniqueIndex is taken
    // as it stands.
    return fmt::format("{}|{}|{}", fileHelper::fileKey(cell), uniqueIndex, toLower(refId));
}

// The key of a claim follows from what was taken, so no client can choose it.
std::string sourceIdOf(const QuestClaim& claim) {
    // A container can hold several stacks of one item, so their state is part of the id; the count
    // is not, as it changes while items are taken. An absent value and its default give the same
    // id, for instance no charge and a charge of -1. The enchantment charge has three decimals, so
    // 12.3456 and 12.3461 are the same source. The ids are saved, and another format would no
    // longer find the old claims.
    const std::string identity = identityOf(claim.cell, claim.uniqueIndex, claim.refId);
    if (claim.kind == worldKind) return "qiw:" + QuestIndexStore::Hash(identity);
    return "qic:" + QuestIndexStore::Hash(fmt::format(
                        "{}|{}|{:.3f}|{}|{}|{}", identity, claim.charge.value_or(-1),
                        finiteOr(claim.enchantmentCharge.value_or(-1), -1), toLower(claim.soul.value_or("")),
                        toLower(claim.poisonId.value_or("")), claim.poisonCharges.value_or(0)));
}

QuestClaim claimOn(const std::string& cell, const PacketObject& object) {
    // refId has to be set. A count that is absent, zero or negative is recorded as 1.
    const Item taken{.refId = *object.refId, .count = std::max<std::int64_t>(object.count.value_or(1), 1)};
    return {taken, worldKind, cell, object.uniqueIndex.text()};
}

QuestClaim claimOn(const std::string& cell, UniqueIndex container, const Item& stack) {
    // Starts at 0, because ClaimContainer() writes the sum afterwards and a lookup needs no count.
    // Every item field that enters the id has to be copied here, or the stack would not find its
    // own claim.
    const Item taken{.refId = stack.refId,
                     .count = 0,
                     .charge = stack.charge,
                     .enchantmentCharge = stack.enchantmentCharge,
                     .soul = stack.soul,
                     .poisonId = stack.poisonId,
                     .poisonCharges = stack.poisonCharges};
    return {taken, containerKind, cell, container.text()};
}

// The stored claim on the same source, which is this one if there was none, and whether it is new.
std::pair<QuestClaim&, bool> insert(QuestClaims& section, const QuestClaim& claim) {
    // try_emplace leaves an existing claim as it is, so the caller decides how to merge the two.
    const auto [stored, isNew] = section.claims[fileHelper::fileKey(claim.cell)].try_emplace(sourceIdOf(claim), claim);
    return {stored->second, isNew};
}

// Looks without creating a bucket. It takes null as well, so the result of EnsurePlayerData() can
// be passed on unchecked; null comes back both for no player and for a cell without claims.
const QuestClaims::Bucket* bucketOf(const QuestClaims* section, const std::string& cell) {
    if (!section) return nullptr;
    const auto bucket = section->claims.find(fileHelper::fileKey(cell));
    return bucket == section->claims.end() ? nullptr : &bucket->second;
}

// The values of a free-form list or map that say which object of which cell they are about.
std::vector<QuestClaim> readSources(const Value& list) {
    std::vector<QuestClaim> sources;
    // Anything that is not a table gives no sources, so an absent file or key needs no test by the
    // caller.
    if (!list.table()) return sources;
    for (const auto& [key, value] : *list.table()) {
        // An incomplete value is skipped by itself and does not cost the others.
        if (!value["cell"].isSet() || !value["uniqueIndex"].isSet() || !value["refId"].isSet()) continue;
        try {
            sources.push_back(codec::decode<QuestClaim>(value));
        } catch (const JsonError&) {
            // No object is named like that.
        }
    }
    return sources;
}

// The older layout is one flat map, under keys that the clients made up.
QuestClaims migrate(Table older) {
    QuestClaims section;
    for (QuestClaim& claim : readSources(older["claims"])) {
        // Settled before insert(), because the kind decides which form the id takes.
        if (claim.kind != worldKind) claim.kind = containerKind;
        // The old key is not used: insert() computes a new one, and two old claims may meet on one
        // source. Counts of 2 and 3 then become 3, not 5.
        QuestClaim& stored = insert(section, claim).first;
        // The larger, so that nobody is handed the difference again.
        stored.count = std::max(stored.count, claim.count);
    }
    // What has been read is taken out, and the rest moves into unknown, so fields that this code
    // does not know survive the migration.
    older.erase("version");
    older.erase("claims");
    section.unknown = std::move(older);
    section.isKeyedByFile = true;
    return section;
}

// Every claim under the key of its file. What two spellings of one cell held becomes one claim.
void keyByFile(QuestClaims& section) {
    // Emptied first, because insert() fills the same map that would otherwise be walked here.
    std::map<std::string, QuestClaims::Bucket> older = std::exchange(section.claims, {});
    for (auto& [cell, bucket] : older) {
        for (auto& [sourceId, claim] : bucket) {
            // The id is computed anew as well, since the cell is part of it.
            const auto [stored, isNew] = insert(section, claim);
            // The larger, so that nobody is handed the difference again.
            if (!isNew) stored.count = std::max(stored.count, claim.count);
        }
    }
    section.isKeyedByFile = true;
}

std::set<std::string> readLegacyHints(const Game& game) {
    // Without the file there are no hints, and nothing is logged.
    const std::vector<QuestClaim> sources =
        readSources(game.jsonInterface.load("custom/TOLV_quest_items.json").contentOr(Value()));
    std::set<std::string> hints;
    for (const QuestClaim& source : sources) hints.insert(identityOf(source.cell, source.uniqueIndex, source.refId));
    if (!sources.empty()) {
        game.log.info("[Drelkan Core] Imported {} legacy TOLV QIP source hints for migration", sources.size());
    }
    return hints;
}

bool wasDroppedByPlayer(const Game& game, const std::string& cellDescription, UniqueIndex uniqueIndex) {
    // False also for a cell that is not loaded and for an object without an entry; only a stored
    // mark counts as a drop.
    const BaseCell* cell = game.loadedCells.find(cellDescription);
    const ObjectData* stored = cell ? cell->findEntry(uniqueIndex) : nullptr;
    return stored && stored->droppedByPlayer == true;
}

}  // namespace

// Null only if the player is not found; otherwise the section is created on demand and the result
// can be used at once.
QuestClaims* QuestItemPhasing::EnsurePlayerData(Pid pid) {
    BasePlayer* player = game.players.find(pid);
    if (!player) return nullptr;
    std::optional<QuestClaims>& section = player->data.questItemPhasing;
    if (!section) section.emplace();
    if (section->olderLayout) {
        // migrate() works on a copy, since the assignment replaces the section that holds the old
        // table. The result is already keyed by file, so the step below is skipped for it.
        section = migrate(*section->olderLayout);
        player->quicksaveNow();
        game.log.appendInfo("[Drelkan Core] Migrated claims of {} to layout {}", player->chatName(), section->version);
    }
    // Not saved by itself: if nothing else saves the player, the next load repeats it with the
    // same result.
    if (!section->isKeyedByFile) keyByFile(*section);
    return &*section;
}

bool QuestItemPhasing::IsLegacyWorldSource(const std::string& cellDescription, const PacketObject& object) {
    // Read at the first question and then kept. An empty set counts as read, so a missing file is
    // not looked for again.
    if (!legacyHints) legacyHints = readLegacyHints(game);
    return legacyHints->contains(identityOf(cellDescription, object.uniqueIndex.text(), *object.refId));
}

bool QuestItemPhasing::IsWorldQuestSource(const std::string& cellDescription, const PacketObject& object) {
    if (!questIndexStore.IsTrusted()) return false;
    // A hint outranks both tests below: such a source counts even if the index does not list the
    // item or the object was dropped by a player. It still needs an index in force.
    if (IsLegacyWorldSource(cellDescription, object)) return true;
    // Or a player could drop a claimed item and pick up one more copy, again and again.
    return !wasDroppedByPlayer(game, cellDescription, object.uniqueIndex) && IsQuestItem(*object.refId);
}

// Sorts the quest sources among the pickups. One that was claimed before is put among the claimed
// again without a new claim, one beyond the limit is refused, and objects that are no quest source
// appear in neither list.
QuestItemPhasing::WorldClaims QuestItemPhasing::ClaimWorld(Pid pid, const std::string& cellDescription,
                                                           const ObjectPacket& pickups) {
    WorldClaims sorted;
    BasePlayer* player = game.players.find(pid);
    if (!player) return sorted;
    QuestClaims* section = nullptr;
    std::size_t held = 0;
    bool isRefusalLogged = false;
    int newClaims = 0;
    const PacketBounds bounds(game.config, game.log);
    for (const auto& [uniqueIndex, object] : pickups.objects) {
        if (!IsWorldQuestSource(cellDescription, object)) continue;
        // The player's data is touched only once there is a quest source in the packet.
        if (!section) {
            section = EnsurePlayerData(pid);
            held = claimCount(*section);
        }
        const QuestClaim claim = claimOn(cellDescription, object);
        // Looked up anew for each object, because the first claim in a cell creates its bucket.
        const QuestClaims::Bucket* bucket = bucketOf(section, cellDescription);
        const bool isClaimed = bucket && bucket->contains(sourceIdOf(claim));
        // The limit holds for new claims only, so a full account can still repeat an old one. With
        // a limit of 100 and 99 held, two new sources in one packet give one claim and one
        // refusal, as held is counted along.
        if (!isClaimed && held >= bounds.most(Bound::QuestItemClaimsPerAccount)) {
            // Logged once, so that a packet of refusals costs one line.
            if (!std::exchange(isRefusalLogged, true)) {
                // Called for its log line; the refusal is already decided.
                bounds.admitsHolding(Bound::QuestItemClaimsPerAccount, player->chatName(), held, 1);
            }
            sorted.refused.objects.emplace(uniqueIndex, object);
            continue;
        }
        if (!isClaimed) {
            insert(*section, claim);
            ++held;
            ++newClaims;
            game.log.appendInfo("[Drelkan Core] {} claimed world source {} {}", player->chatName(), *object.refId,
                                uniqueIndex);
        }
        sorted.claimed.objects.emplace(uniqueIndex, object);
    }
    // One write for the whole packet, and none if it brought nothing new.
    if (newClaims > 0) player->quicksaveNow();
    return sorted;
}

void QuestItemPhasing::SendWorldDelete(Pid pid, const std::string& cellDescription, const ObjectPacket& objects) {
    // Tested before the list is begun, so no empty deletion is sent.
    if (!game.players.find(pid) || objects.objects.empty()) return;
    game.packetBuilder.beginObjectList(pid, cellDescription);
    for (const auto& [uniqueIndex, object] : objects.objects) game.packetBuilder.AddObjectDelete(uniqueIndex, object);
    game.vantor.SendObjectDelete(false, false);
}

void QuestItemPhasing::LoadWorldClaims(Pid pid, const std::string& cellDescription) {
    const QuestClaims::Bucket* bucket = bucketOf(EnsurePlayerData(pid), cellDescription);
    if (!bucket) return;

    game.packetBuilder.beginObjectList(pid, cellDescription);
    bool hasEntries = false;
    for (const auto& [sourceId, claim] : *bucket) {
        const std::optional<UniqueIndex> uniqueIndex = UniqueIndex::parse(claim.uniqueIndex);
        // The bucket also holds container claims, which must not delete their container. A stored
        // index that cannot be parsed is passed over.
        if (claim.kind != worldKind || !uniqueIndex) continue;
        game.packetBuilder.AddObjectDelete(*uniqueIndex, {.refId = claim.refId});
        hasEntries = true;
    }
    // If the loop added nothing, the list begun above is not sent.
    if (hasEntries) game.vantor.SendObjectDelete(false, false);
}

bool QuestItemPhasing::IsQuestItem(std::string_view refId) {
    return questIndexStore.IsQuestItem(refId);
}

// Both are needed: a count without the mark is no source, nor is a marked stack whose share is
// used up or was set to 0.
bool QuestItemPhasing::IsContainerQuestSource(const Item& stack) {
    return stack.questPhaseEligible == true && GetContainerPhaseCount(stack) > 0;
}

std::int64_t QuestItemPhasing::GetContainerPhaseCount(const Item& stack) {
    // Without a stored share, a marked stack counts whole and an unmarked one not at all. The
    // result is kept between 0 and the size of the stack: a share of 3 in a stack that has shrunk
    // to 2 gives 2.
    const std::int64_t share = stack.questPhaseCount.value_or(stack.questPhaseEligible == true ? stack.count : 0);
    return std::max<std::int64_t>(std::min(share, stack.count), 0);
}

// Finds the claim by the present state of the stack, not by its count. Without a player or a claim
// the answer is 0.
std::int64_t QuestItemPhasing::GetContainerClaimCount(Pid pid, const std::string& cellDescription,
                                                      UniqueIndex container, const Item& stack) {
    const QuestClaims::Bucket* bucket = bucketOf(EnsurePlayerData(pid), cellDescription);
    if (!bucket) return 0;
    const auto claim = bucket->find(sourceIdOf(claimOn(cellDescription, container, stack)));
    return claim == bucket->end() ? 0 : std::max<std::int64_t>(claim->second.count, 0);
}

std::int64_t QuestItemPhasing::GetVisibleContainerCount(Pid pid, const std::string& cellDescription,
                                                        UniqueIndex container, const Item& stack) {
    const std::int64_t share = GetContainerPhaseCount(stack);
    if (share == 0) return std::max<std::int64_t>(stack.count, 0);
    // The claim is capped at the share, so the common part stays visible to everyone. In a stack
    // of 5 with a share of 3, a player who claimed 2 sees 3, and one who claimed all 3 still sees
    // 2.
    return stack.count - std::min(GetContainerClaimCount(pid, cellDescription, container, stack), share);
}

// Answers how many of the requested items are granted to this player. The stack is only read, so
// its count and marks stay as they are.
std::int64_t QuestItemPhasing::ClaimContainer(Pid pid, const std::string& cellDescription, UniqueIndex container,
                                              Item& stack, std::int64_t requestedCount) {
    BasePlayer* player = game.players.find(pid);
    if (!player || !IsContainerQuestSource(stack)) return 0;
    const std::int64_t claimed = GetContainerClaimCount(pid, cellDescription, container, stack);
    // With a share of 3 and 1 claimed, a request for 5 is granted 2. A request of zero or less, or
    // an exhausted share, grants nothing.
    const std::int64_t accepted = std::min(requestedCount, GetContainerPhaseCount(stack) - claimed);
    if (accepted <= 0) return 0;

    QuestClaims& section = *EnsurePlayerData(pid);
    const PacketBounds bounds(game.config, game.log);
    // The limit counts sources, not items, so it is asked only for the first claim on a stack.
    // Taking more from the same one adds no claim.
    if (claimed == 0 &&
        !bounds.admitsHolding(Bound::QuestItemClaimsPerAccount, player->chatName(), claimCount(section), 1)) {
        return 0;
    }
    // Stores the new total, not the increase, whether the claim is new or was there before.
    insert(section, claimOn(cellDescription, container, stack)).first.count = claimed + accepted;
    // Should the caller never ask for the write, the end of the event makes it.
    player->QuicksaveToDrive();
    unsavedClaims.insert(pid);
    game.log.appendInfo("[Drelkan Core] {} claimed {}x {} from container {}", player->chatName(), accepted, stack.refId,
                        container);
    return accepted;
}

void QuestItemPhasing::SaveClaims(Pid pid) {
    // Does nothing unless ClaimContainer() granted something since the last call. The mark goes
    // even if the player is no longer found.
    if (!unsavedClaims.erase(pid)) return;
    if (BasePlayer* player = game.players.find(pid)) player->quicksaveNow();
}

std::size_t QuestItemPhasing::claimCount(const QuestClaims& section) const {
    std::size_t count = 0;
    // Each source counts once, however many items were taken from it.
    for (const auto& [cell, bucket] : section.claims) count += bucket.size();
    return count;
}

void QuestItemPhasing::MarkContainerSource(Item& stack, std::int64_t count) {
    // Measured first: what was shared loot stays so.
    const std::int64_t share = GetContainerPhaseCount(stack);
    // Adds to the share no more than the stack has outside it, so stack.count must already include
    // the items being marked. In a stack of 5 with a share of 2, a count of 1 gives 3 and a count
    // of 4 gives 5. Setting questPhaseEligible first would make an unmarked stack measure as all
    // share.
    stack.questPhaseCount = share + std::max<std::int64_t>(std::min(count, stack.count - share), 0);
    stack.questPhaseEligible = true;
    stack.questPhaseExplicitShared = false;
    stack.unknown.erase(obsoleteSourceId);
}

void QuestItemPhasing::MarkContainerSharedDrop(Item& stack) {
    // Writes the share down as a number. A marked stack without one is thereby fixed at its
    // present count, and items added later are common.
    stack.questPhaseCount = GetContainerPhaseCount(stack);
    // A stack that has a quest share keeps its mark. Any other is declared shared, which keeps
    // StampInventory() from marking it later.
    if (stack.questPhaseEligible == true || stack.questPhaseCount > 0) return;
    stack.questPhaseEligible = false;
    stack.questPhaseExplicitShared = true;
    stack.unknown.erase(obsoleteSourceId);
}

void QuestItemPhasing::StampInventory(const std::string& cellDescription, UniqueIndex container, Inventory& inventory) {
    for (Item& stack : inventory) {
        // A stored false is a decision too. Only stacks that nobody has judged yet are stamped,
        // and then with their full count.
        const bool isDecided = stack.questPhaseEligible.has_value() || stack.questPhaseExplicitShared == true;
        // Without an index nothing is a quest item, so the stacks stay undecided and a later call
        // can still stamp them.
        if (isDecided || !IsQuestItem(stack.refId)) continue;
        MarkContainerSource(stack, stack.count);
        game.log.appendInfo("[Drelkan Core] Stamped pre-X013 quest source {} in {} of {}", stack.refId, container,
                            cellDescription);
    }
}

}  // namespace drelkan
