/*
 * Decides whether an item heals, how many potions a patient needs, and takes them from the giver.
 * `take` first gathers a payment without touching the inventory, and removes it only when it is
 * complete. The remedy it answers decides how much health the patient gets.
 */
#include "rules/healingPotions.h"

#include "core/config.h"
#include "core/log.h"
#include "lib/tableHelper.h"
#include "logic/game.h"
#include "logic/logicHandler.h"
#include "logic/recordStores.h"
#include "player/base.h"
#include "records/inventoryHelper.h"
#include "recordstore/base.h"

namespace drelkan {

namespace {

// The healing potions of a content plug-in, whose records the server never sees.
constexpr std::string_view zhevRestoreHealth[] = {
    "hf_eco_p_restore_health_s", "hf_ecop_restore_health_c", "plx_guar_milk", "sk_potion_health_s", "sk_potion_m_02",
};
constexpr double restoreHealthEffect = 75;

// Permanent records are searched first and win when both lists hold the id. The pointer leads into
// the store and is for use at once.
const Table* findPotionRecord(const Game& game, const std::string& refId) {
    const BaseRecordStore* store = game.recordStores.find(RecordType::POTION);
    if (!store) return nullptr;
    for (const RecordList* records : {&store->data.permanentRecords, &store->data.generatedRecords}) {
        if (const auto record = records->find(refId); record != records->end()) return &record->second;
    }
    return nullptr;
}

bool restoresHealth(const Table& record) {
    const Table* effects = record["effects"].table();
    return effects && std::ranges::any_of(*effects, [](const Table::Entry& entry) {
               const Value& effect = entry.value;
               // A missing or non-numeric magnitude is an empty optional, which is never greater
               // than zero, so such an effect does not count as healing.
               return effect["id"].toNumber() == restoreHealthEffect &&
                      (effect["magnitudeMax"].toNumber() > 0 || effect["magnitudeMin"].toNumber() > 0);
           });
}

}  // namespace

HealingPotions::HealingPotions(Game& game)
    : game(game), patternCache([&game](const std::string& line) { game.log.warn("{}", line); }) {}

// Answers nothing, and takes nothing, when the item is empty or known not to heal, or when the
// giver has too few potions.
std::optional<Remedy> HealingPotions::take(BasePlayer& giver, const std::string& chosenRefId,
                                           const BasePlayer& patient) const {
    if (chosenRefId.empty()) return std::nullopt;
    const std::optional<Remedy> chosen = recognise(chosenRefId);
    if (!chosen) {
        game.log.warn("deathRecovery: refused known non-healing revive item {} from {}", chosenRefId,
                      giver.accountName);
        return std::nullopt;
    }

    Inventory& inventory = giver.data.inventory;
    Inventory payment;
    std::int64_t missing = neededFor(patient);
    // Adds matching stacks to the payment until nothing is missing. With 3 needed, 2 of the chosen
    // potion and 5 of another, the first pass gathers 2 and the second 1.
    const auto payWith = [&](const auto& isCandidate) {
        for (const Item& stack : inventory) {
            const std::int64_t count = std::min(stack.count, missing);
            if (count <= 0 || !isCandidate(stack.refId)) continue;
            inventoryHelper::addItem(payment, {.refId = stack.refId, .count = count});
            missing -= count;
        }
    };

    payWith([&](const std::string& refId) { return refId == chosenRefId; });
    // A giver who holds none of the chosen item pays with recognised potions alone, so the remedy
    // is a full one. One unverifiable potion in the payment is enough to weaken it.
    const Remedy remedy = payment.empty() ? Remedy::Potion : *chosen;
    if (remedy == Remedy::UnverifiablePotion) {
        game.log.warn("deathRecovery: using 5% fallback for uninspectable healing potion {} from {}", chosenRefId,
                      giver.accountName);
    }
    // Only potions known to heal may fill the gap; the chosen item is left out because the first
    // pass has already counted it.
    payWith([&](const std::string& refId) { return refId != chosenRefId && recognise(refId) == Remedy::Potion; });
    if (missing > 0) return std::nullopt;

    // Walks the payment and not the inventory, which changes under the loop.
    for (const Item& potions : payment) {
        inventoryHelper::removeClosestItem(inventory, potions);
        game.logicHandler.releaseGeneratedRecord(giver, potions.refId);
    }
    giver.LoadItemChanges(payment, InventoryAction::REMOVE);
    giver.SaveToDrive();
    return remedy;
}

// Tells three cases apart: a potion that heals, an item without a known record, which may heal,
// and a known record that does not, for which the answer is empty. With validation off, any id
// that is not empty passes as a potion.
std::optional<Remedy> HealingPotions::recognise(const std::string& refId) const {
    const Config::DeathRecovery& settings = game.config.deathRecovery;
    if (refId.empty()) return std::nullopt;
    if (!settings.validatePotionRefIds || tableHelper::containsCaseInsensitiveString(zhevRestoreHealth, refId) ||
        patternCache.matchesAny(refId, settings.restoreHealthRefIdPatterns)) {
        return Remedy::Potion;
    }
    const Table* record = findPotionRecord(game, refId);
    if (!record) return Remedy::UnverifiablePotion;
    return restoresHealth(*record) ? std::optional(Remedy::Potion) : std::nullopt;
}

std::int64_t HealingPotions::neededFor(const BasePlayer& patient) const {
    const Config::DeathRecovery& settings = game.config.deathRecovery;
    // Whole steps only: at level 23 with 10 levels per step, 23 / 10 gives 2, so a base of 1 and 1
    // extra per step make 3 potions. A level below one counts as one.
    const std::int64_t steps = std::max(1, patient.data.stats.level) / settings.levelsPerExtraPotion;
    return settings.basePotionsRequired + steps * settings.extraPotionsPerStep;
}

}  // namespace drelkan
