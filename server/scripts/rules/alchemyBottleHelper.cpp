/*
 * Hooks into the event of a newly made record and weighs the bottles in the player's stored
 * inventory against the potions that the packet asks for. Enough bottles leave the event alone;
 * too few refuse it, tell the player and send the inventory again.
 */
#include "rules/alchemyBottleHelper.h"

#include "core/customEventHooks.h"
#include "core/log.h"
#include "core/output.h"
#include "lib/tableHelper.h"
#include "logic/game.h"
#include "logic/players.h"
#include "player/base.h"

namespace drelkan {

AlchemyBottleHelper::AlchemyBottleHelper(Game& game) : game(game), settings(game.config.alchemySystem) {
    game.customEventHooks.OnRecordDynamic.registerValidator(
        [this](EventStatus&, Pid pid, RecordPacket& packet) { return validate(pid, packet); });
}

std::int64_t AlchemyBottleHelper::CountBottles(Pid pid) const {
    const BasePlayer* player = game.players.find(pid);
    if (!player) return 0;
    // Summed as a double, since the counts of several stacks could overflow an integer; `saturate`
    // brings the sum back into range.
    double bottles = 0;
    for (const Item& stack : player->data.inventory) {
        if (stack.count > 0 && isBottle(stack.refId)) bottles += static_cast<double>(stack.count);
    }
    return saturate<std::int64_t>(bottles);
}

bool AlchemyBottleHelper::isBottle(std::string_view refId) const {
    if (refId.empty()) return false;
    const std::string lowered = toLower(refId);
    const auto isInRefId = [&](const std::string& token) {
        // An empty token is skipped because every string contains it, which would make any item a
        // bottle. The token "flask" matches "Misc_Flask_01".
        return !token.empty() && contains(lowered, toLower(token));
    };
    return tableHelper::containsCaseInsensitiveString(settings.bottleRefids, refId) ||
           std::ranges::any_of(settings.bottleRefidTokens, isInRefId);
}

Verdict AlchemyBottleHelper::validate(Pid pid, const RecordPacket& packet) const {
    BasePlayer* player = game.players.findLoggedIn(pid);
    if (!settings.requireBottle || packet.storeType != RecordType::POTION || !player) return {};

    double needed = 0;
    // A quantity that is missing, not a number or below one counts as one: records with 3, none
    // and 0 need 3 + 1 + 1 = 5 bottles.
    for (const Table& record : packet.records) needed += std::max(1.0, record["quantity"].toNumber().value_or(1));
    const std::int64_t available = CountBottles(pid);
    if (static_cast<double>(available) >= needed) return {};

    if (settings.logRejections) {
        game.log.warn("[Drelkan] rejected potion record from {}: needs {} empty bottle(s), has {}", player->chatName(),
                      formatNumber(needed), available);
    }
    game.output.MessageBox(pid, Output::noticeId,
                           player->language == Language::RU ? "У вас не хватает пустых бутылок для алхимии."
                                                            : "You don't have enough empty bottles for alchemy.");
    // The client has already given itself the potion.
    player->LoadItemChanges(player->data.inventory, InventoryAction::SET);
    return makeEventStatus(false, false);
}

}  // namespace drelkan
