// The answers to the server's own dialogs, and the end of character creation. An answer may be a password, so none is
// ever logged.
#include "chat/guiHelper.h"
#include "commands/command.h"
#include "commands/confiscation.h"
#include "core/banList.h"
#include "core/color.h"
#include "core/config.h"
#include "core/customEventHooks.h"
#include "core/log.h"
#include "core/shownBoxes.h"
#include "events/eventHandler.h"
#include "events/presence.h"
#include "events/requests.h"
#include "host/vantor.h"
#include "instancing/questIndexStore.h"
#include "lib/tableHelper.h"
#include "locales/localization.h"
#include "logic/addressBans.h"
#include "logic/game.h"
#include "logic/logicHandler.h"
#include "logic/players.h"
#include "menu/menuHelper.h"
#include "player/base.h"
#include "records/inventoryHelper.h"
#include "recordstore/base.h"
#include "world/base.h"

namespace drelkan {

namespace {

// The event's handlers never hear of an answer that was rejected.
enum class Answer { Accepted, Rejected };

void welcome(Game& game, const BasePlayer& player, std::string_view successKey) {
    Localization& localization = game.localization;
    const std::string_view chatKeyHint = localization.GetLanguage(player.pid) == Language::RU
                                             ? ": нажмите — быстрый ввод в чат; удерживайте — меню игрока]\n"
                                             : ": tap — quick chat input; hold — Player Menu]\n";
    player.Message(fmt::format("{}{}[{}Y{}{}", localization.Get(player.pid, "core", successKey), color::SkyBlue,
                               color::Turquoise, color::SkyBlue, chatKeyHint));
    if (!game.worldInstance.HasRunStartupScripts()) localization.Message(player.pid, "core", "startup_welcome");
}

// Counts a wrong password, and answers whether the connection is to be kicked for it: after a few on one connection, or
// at once when the account has had many from others too. The owner of an account is never locked out, so a guesser is
// only slowed down and seen.
bool isGuessing(Game& game, BasePlayer& player) {
    const Config& config = game.config;
    const double now = static_cast<double>(game.clock.now());
    auto& byAccount = game.players.wrongPasswords;
    std::erase_if(byAccount,
                  [&](const auto& entry) { return now - entry.second.last > config.wrongPasswordMemorySeconds; });
    Players::WrongPasswords& account = byAccount[toLower(player.accountName)];
    ++account.count;
    account.last = now;
    ++player.wrongPasswords;
    const std::string address = game.vantor.GetIP(player.pid);
    if (player.wrongPasswords >= config.wrongPasswordsPerConnection) {
        game.log.warn("{} gave {} wrong passwords for the account {} from {}; kicking", player.chatName(),
                      player.wrongPasswords, player.accountName, address);
        return true;
    }
    if (account.count >= config.wrongPasswordsPerAccount) {
        game.log.warn(
            "The account {} has had {} wrong passwords from several connections, the latest from {} by {}; "
            "kicking",
            player.accountName, account.count, address, player.chatName());
        return true;
    }
    return false;
}

Answer answerLogin(Game& game, const Features& features, BasePlayer& player, const std::string& answer) {
    const GuiHelper& guiHelper = features.guiHelper;
    const Pid pid = player.pid;
    if (refuseTakenName(game, pid, player.name)) return Answer::Rejected;
    if (!player.probeAccount()) {
        if (player.IsAccountUnknown()) {
            game.localization.Message(pid, "core", "account_unknown");
            guiHelper.ShowLogin(pid);
            return Answer::Rejected;
        }
        player.hadAccountAtConnection = false;
        guiHelper.ShowRegister(pid);
        return Answer::Rejected;
    }
    if (!player.LoadFromDrive()) return Answer::Rejected;
    if (!player.isPasswordCorrect(answer)) {
        player.forgetRecord();
        game.localization.Message(pid, "core", "incorrect_password");
        if (isGuessing(game, player)) {
            player.Kick();
            return Answer::Rejected;
        }
        guiHelper.ShowLogin(pid);
        return Answer::Rejected;
    }
    if (tableHelper::containsValue(game.banList.playerNames, toLower(player.accountName))) {
        // Stored with the account, so that its ban leads to the address at the next start and its lifting opens it.
        player.SaveRefusedAddress();
        player.quicksaveNow();
        player.forgetRecord();
        game.localization.Message(pid, "core", "account_banned", {{"name", player.accountName}});
        // Whoever else plays from the address may stay, but not this connection.
        if (game.logicHandler.addressBans.close({player.address()}, serverAsIssuer).closed.empty()) player.Kick();
        return Answer::Accepted;
    }

    player.stopLoginTimer();
    game.players.wrongPasswords.erase(toLower(player.accountName));
    player.FinishLogin();
    features.questIndexStore.OnPlayerReady(pid);
    // A handler of the login may have kicked the player.
    if (player.IsLoggedIn()) welcome(game, player, "login_success");
    announcePlayerJoined(game, player);
    return Answer::Accepted;
}

void banImpostor(Game& game, BasePlayer& player) {
    game.log.error("Warning! {} replied to login for existing account with registration attempt and has been banned",
                   player.chatName());
    const std::string address = player.address();
    // An address that is left open is not listed either, or the next start would close it.
    if (game.logicHandler.addressBans.close({address}, serverAsIssuer).closed.empty()) return player.Kick();
    tableHelper::insertValueIfMissing(game.banList.ipAddresses, address);
    game.banList.SaveBanList();
}

Answer answerRegistration(Game& game, const GuiHelper& guiHelper, BasePlayer& player, const std::string& answer) {
    const Pid pid = player.pid;
    if (player.hadAccountAtConnection) {
        banImpostor(game, player);
        return Answer::Rejected;
    }
    if (refuseTakenName(game, pid, player.name)) return Answer::Rejected;
    if (player.probeAccount()) {
        guiHelper.ShowLogin(pid);
        return Answer::Rejected;
    }
    if (player.IsAccountUnknown()) {
        game.localization.Message(pid, "core", "account_unknown");
        guiHelper.ShowRegister(pid);
        return Answer::Rejected;
    }
    if (answer.empty()) {
        game.localization.Message(pid, "core", "password_empty");
        guiHelper.ShowRegister(pid);
        return Answer::Rejected;
    }

    player.stopLoginTimer();
    // Success is told once the account is written, at the end of character creation.
    if (!player.Register(answer)) {
        // The host cannot make digests, so no answer would do: the connection ends before an account can be made.
        game.localization.Message(pid, "core", "registration_unavailable");
        player.Kick();
        return Answer::Rejected;
    }
    game.log.info("Registration password accepted for {}; starting character generation", player.chatName());
    return Answer::Accepted;
}

void handOver(Game& game, BasePlayer& receiver, const Item& item) {
    game.logicHandler.handOverGeneratedRecord(receiver, item.refId);
    Item unpoisoned = item;
    unpoisoned.poisonId.reset();
    unpoisoned.poisonCharges.reset();
    // The client hears of no more than its stack can take, or its count would pass the stored one.
    unpoisoned.count = inventoryHelper::roomFor(receiver.data.inventory, unpoisoned);
    if (unpoisoned.count > 0) {
        inventoryHelper::addItem(receiver.data.inventory, unpoisoned);
        receiver.LoadItemChanges({unpoisoned}, InventoryAction::ADD);
    }
    receiver.QuicksaveToDrive();
}

void confiscate(Game& game, BasePlayer& staffMember, BasePlayer& target, int line) {
    Inventory& inventory = target.data.inventory;
    const Item item = inventory[line];
    handOver(game, staffMember, item);

    Equipment& equipment = target.data.equipment;
    const Item wanted{.refId = item.refId, .charge = item.charge};
    const auto worn = std::ranges::find_if(
        equipment, [&](const auto& slot) { return inventoryHelper::matches(slot.second, wanted); });
    if (worn != equipment.end()) equipment.erase(worn);
    inventory.erase(inventory.begin() + line);

    staffMember.Message(fmt::format("You've confiscated {} from {}\n", item.refId, target.accountName));
    if (target.IsLoggedIn()) target.LoadItemChanges({item}, InventoryAction::REMOVE);
}

void answerConfiscation(Game& game, const GuiHelper& guiHelper, BasePlayer& staffMember, const std::string& answer) {
    BasePlayer* target = game.logicHandler.GetPlayerByName(*staffMember.confiscationTargetName);
    const BoxContent now = target ? confiscationList(*target) : BoxContent();
    const ShownBoxes::Pick pick = game.shownBoxes.take(staffMember.pid, BoxKind::Confiscation, answer, now);
    // The target may have risen out of the staff member's reach while the list was open.
    if (target && isOutOfReach(staffMember, *target, Reach::UpToIssuer)) {
        staffMember.Message(refusalOf(*target, Target{}));
    } else if (target && pick) {
        confiscate(game, staffMember, *target, static_cast<int>(pick.line));
    } else {
        staffMember.Message("Invalid item index\n");
        // Another stack now stands where the picked one was listed: the list as it is now, under the same deadline.
        if (target && target->IsLoggedIn() && pick.verdict == ShownBoxes::Verdict::Changed) {
            return showConfiscationList(game, guiHelper, staffMember, *target);
        }
    }
    staffMember.confiscationTargetName.reset();
    if (!target) return;
    target->SetConfiscationState(false);
    target->QuicksaveToDrive();
}

Answer answerDialog(Game& game, const Features& features, BasePlayer& player, int idGui, const std::string& answer) {
    if (player.IsLoggedIn()) {
        if (idGui == game.config.customMenuIds.confiscate && player.confiscationTargetName) {
            answerConfiscation(game, features.guiHelper, player, answer);
        } else if (idGui == game.config.customMenuIds.menuHelper) {
            features.menuHelper.press(player, answer);
        }
    } else if (!player.hasLoggedIn) {
        if (idGui == GuiHelper::LOGIN) return answerLogin(game, features, player, answer);
        if (idGui == GuiHelper::REGISTER) return answerRegistration(game, features.guiHelper, player, answer);
    }
    return Answer::Accepted;
}

}  // namespace

void EventHandler::OnGUIAction(Pid pid, int idGui, const std::string& data) {
    const BasePlayer* sender = game.players.find(pid);
    if (!sender) return;
    const auto answer = [&] {
        const auto& event = game.customEventHooks.OnGUIAction;
        EventStatus status = event.triggerValidators(pid, idGui, data);
        // A validator may have kicked the client.
        BasePlayer* player = status.validDefaultHandler ? game.players.find(pid) : nullptr;
        if (player && answerDialog(game, features, *player, idGui, data) == Answer::Rejected) return;
        event.triggerHandlers(status, pid, idGui, data);
    };
    // The answers at login change nothing that the player has been told of: a new account is welcomed only once it is
    // written.
    sender->IsLoggedIn() ? answerRequest(game, pid, answer) : answer();
}

void EventHandler::OnPlayerEndCharGen(Pid pid) {
    BasePlayer* player = game.players.findLoggedIn(pid);
    if (!player || !player->isNewlyRegistered || player->HasAccount()) return;

    const CustomEventHooks& hooks = game.customEventHooks;
    EventStatus status = hooks.OnPlayerEndCharGen.triggerValidators(pid);
    if (status.validDefaultHandler) {
        if (!player->IsLoggedIn() || !player->EndCharGen()) return;
        welcome(game, *player, "register_success");
        announcePlayerJoined(game, *player);
    }
    hooks.OnPlayerEndCharGen.triggerHandlers(status, pid);
    hooks.OnPlayerAuthentified.triggerHandlers(status, pid);
    features.questIndexStore.OnPlayerReady(pid);
}

}  // namespace drelkan
