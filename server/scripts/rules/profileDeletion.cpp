// The deletion of an account by its holder. Every refusal leaves the account as it was.
#include <cerrno>
#include <system_error>

#include "commands/commandHandler.h"
#include "core/controlLine.h"
#include "core/jsonInterface.h"
#include "core/log.h"
#include "core/output.h"
#include "host/vantor.h"
#include "logic/game.h"
#include "logic/logicHandler.h"
#include "logic/players.h"
#include "logic/storage.h"
#include "party/groupHelper.h"
#include "player/json.h"
#include "rules/profileHelper.h"
#include "rules/profileTexts.h"
#include "rules/trainingLimitHelper.h"

namespace drelkan {

namespace {

namespace texts = profileTexts;

std::string errorText(int error) {
    return error == 0 ? "unknown" : std::generic_category().message(error);
}

// Answers why it failed.
std::optional<std::string> removeFile(Game& game, const std::string& file) {
    errno = 0;
    if (game.jsonInterface.remove(file)) return std::nullopt;
    return errorText(errno);
}

// Answers why it failed. After a success nothing writes the account again.
std::optional<std::string> removeAccount(Game& game, JsonPlayer& player) {
    if (!player.HasAccount() || !game.jsonInterface.exists(player.accountFile())) return errorText(ENOENT);
    std::optional<std::string> failure = removeFile(game, player.accountFile());
    if (!failure) {
        player.hasAccount = false;
    } else {
        game.log.error("[Drelkan] could not remove profile file {} for pid {}: {}",
                       game.jsonInterface.fullPath(player.accountFile()), player.pid, *failure);
    }
    return failure;
}

// An alliance has two sides, and the other may be offline: its file must forget the name too, or whoever registers the
// name next would find an ally waiting.
void leaveAlliances(Game& game, const BasePlayer& leaver) {
    const auto isLeaver = [&](const std::string& name) { return ciEqual(name, leaver.accountName); };
    for (const std::string& allyName : Strings(leaver.data.alliedPlayers)) {
        BasePlayer* ally = isLeaver(allyName) ? nullptr : game.logicHandler.GetPlayerByName(allyName);
        if (!ally || std::erase_if(ally->data.alliedPlayers, isLeaver) == 0) continue;
        ally->Save();
        if (ally->IsLoggedIn()) ally->LoadAllies();
    }
}

}  // namespace

void ProfileHelper::askToConfirmDeletion(const BasePlayer& player) {
    // What no answer could change is told before the player confirms anything. The answer checks again.
    if (player.IsServerOwner()) return notify(player, texts::ownerStays(player));
    if (game.storage.database()) return notify(player, texts::jsonOnly(player));
    ask(player, ids.profileDeleteConfirm, texts::confirmation(player, player.accountName),
        texts::confirmationButtons(player));
}

void ProfileHelper::askForPassword(const BasePlayer& player) {
    openDialogs[player.pid].insert(ids.profileDeletePassword);
    game.output.PasswordDialog(player.pid, ids.profileDeletePassword, texts::passwordQuestion(player), "");
}

void ProfileHelper::deleteProfile(BasePlayer& player, const std::string& password) {
    if (password.empty()) return;
    if (!player.isPasswordCorrect(password)) return notify(player, texts::wrongPassword(player));
    // Whoever registered the name next would own the server.
    if (player.IsServerOwner()) return notify(player, texts::ownerStays(player));
    if (game.storage.database()) return notify(player, texts::jsonOnly(player));
    // The group panels that the deletion updates compare the player's cell with everyone's. Read before anything is
    // removed, a cell past its bound refuses the answer whole, and no account is left half deleted.
    static_cast<void>(game.vantor.GetCell(player.pid));
    auto& stored = dynamic_cast<JsonPlayer&>(player);
    if (const auto failure = removeAccount(game, stored)) return notify(player, texts::removalFailed(player, *failure));

    Login& login = player.data.login;
    login.passwordHash.clear();
    login.passwordSalt.clear();
    login.password.reset();
    leaveAlliances(game, player);
    forgetName(player.accountName);
    deletedFiles[player.pid] = stored.accountFile();
    game.log.warn("[Drelkan] profile deletion requested by pid {} ({})", player.pid,
                  game.jsonInterface.fullPath(stored.accountFile()));
    player.Message(ControlLine("PROFILE").text("DELETED").line());
    player.Message(texts::deleted(player));
    player.Kick();
}

void ProfileHelper::forgetName(const std::string& accountName) {
    nameHolders.groupHelper.forgetAccount(accountName);
    nameHolders.commandHandler.forgetAccount(accountName);
    nameHolders.trainingLimitHelper.forgetAccount(accountName);
}

// A script may have written the file between the deletion and the end of the connection.
void ProfileHelper::removeAgain(Pid pid) {
    const auto deleted = deletedFiles.extract(pid);
    if (!deleted || !game.jsonInterface.exists(deleted.mapped())) return;
    const std::string path = game.jsonInterface.fullPath(deleted.mapped());
    if (const auto failure = removeFile(game, deleted.mapped())) {
        game.log.error("[Drelkan] could not remove profile file {}: {}", path, *failure);
    } else {
        game.log.warn("[Drelkan] profile file removed: {}", path);
    }
}

// The name, or the pid, may be taken again before the host has reported the end of the kicked connection.
void ProfileHelper::spareNewAccount(Pid pid) {
    const auto* player = dynamic_cast<const JsonPlayer*>(game.players.find(pid));
    if (!player) return;
    std::erase_if(deletedFiles, [&](const auto& deleted) {
        return deleted.first == pid || ciEqual(deleted.second, player->accountFile());
    });
}

}  // namespace drelkan
