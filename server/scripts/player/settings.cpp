// An account's own settings, and the special states of its character.
#include "core/config.h"
#include "core/log.h"
#include "core/output.h"
#include "host/vantor.h"
#include "lib/fileHelper.h"
#include "lib/tableHelper.h"
#include "logic/clientSettings.h"
#include "logic/game.h"
#include "logic/logicHandler.h"
#include "logic/players.h"
#include "player/base.h"

namespace drelkan {

namespace {

constexpr const char* confiscationFlag = "isConfiscationTarget";

// A jump out of an exterior unloads the whole square of cells around the character at once, in any order, and a
// follower may stand in any of them when the client reports it; a container take may come after the door too. So a
// cell is remembered for a while after it was left, whatever came after it: a client that speaks of a cell it left
// longer ago has no follower there and its hands are elsewhere. The count is a bound for a client that loads and
// unloads cells in a loop, far above any square that the host unloads at once.
constexpr std::int64_t cellLeftRememberedMilliseconds = 10'000;
constexpr std::size_t cellsLeftRemembered = 256;

void applyConfiscationState(Game& game, BasePlayer& player, bool state) {
    if (!state) player.data.customVariables.erase(confiscationFlag);
    game.logicHandler.RunConsoleCommandOnPlayer(player.pid, "tm");
    game.logicHandler.RunConsoleCommandOnPlayer(player.pid, state ? "disableplayercontrols" : "enableplayercontrols");
    game.output.MessageBox(
        player.pid, Output::noticeId,
        state ? "You are immobilized while an item is being confiscated from you" : "You are free to move again");
}

}  // namespace

void BasePlayer::SetDifficulty(std::optional<double> difficulty) {
    data.settings.difficulty = difficulty;
    const int effective = roundToInt(difficulty.value_or(game.config.difficulty));
    game.vantor.SetDifficulty(pid, effective);
    game.log.info("Set difficulty to {} for {}", effective, chatName());
}

void BasePlayer::SetConsoleAllowed(std::optional<bool> state) {
    data.settings.consoleAllowed = state;
    game.vantor.SetConsoleAllowed(pid, state.value_or(game.config.allowConsole));
}

void BasePlayer::SetBedRestAllowed(std::optional<bool> state) {
    data.settings.bedRestAllowed = state;
    game.vantor.SetBedRestAllowed(pid, state.value_or(game.config.allowBedRest));
}

void BasePlayer::SetWildernessRestAllowed(std::optional<bool> state) {
    data.settings.wildernessRestAllowed = state;
    game.vantor.SetWildernessRestAllowed(pid, state.value_or(game.config.allowWildernessRest));
}

void BasePlayer::SetWaitAllowed(std::optional<bool> state) {
    data.settings.waitAllowed = state;
    game.vantor.SetWaitAllowed(pid, state.value_or(game.config.allowWait));
}

void BasePlayer::SetEnforcedLogLevel(std::optional<double> enforcedLogLevel) {
    data.settings.enforcedLogLevel = enforcedLogLevel;
    const int effective = roundToInt(enforcedLogLevel.value_or(game.config.enforcedLogLevel));
    game.vantor.SetEnforcedLogLevel(pid, effective);
    game.log.info("Set enforced log level to {} for {}", effective, chatName());
}

void BasePlayer::SetPhysicsFramerate(std::optional<double> physicsFramerate) {
    data.settings.physicsFramerate = physicsFramerate;
    const double effective = physicsFramerate.value_or(game.config.physicsFramerate);
    game.vantor.SetPhysicsFramerate(pid, effective);
    game.log.info("Set physics framerate to {} for {}", formatNumber(effective), chatName());
}

void BasePlayer::LoadSettings() {
    const PlayerSettings& settings = data.settings;
    SetDifficulty(settings.difficulty);
    SetConsoleAllowed(settings.consoleAllowed);
    SetBedRestAllowed(settings.bedRestAllowed);
    SetWildernessRestAllowed(settings.wildernessRestAllowed);
    SetWaitAllowed(settings.waitAllowed);
    SetEnforcedLogLevel(settings.enforcedLogLevel);
    SetPhysicsFramerate(settings.physicsFramerate);
    sendGameSettings(game, pid);
}

void BasePlayer::SetConfiscationState(bool state) {
    data.customVariables.set(confiscationFlag, state);
    if (loggedIn) applyConfiscationState(game, *this, state);
}

void BasePlayer::LoadSpecialStates() {
    // The login calls this before the player counts as logged in.
    const Value& flag = data.customVariables[confiscationFlag];
    if (flag.isNil()) return;
    // A flag that no open list stands behind was left by a server that stopped without freeing its target: nobody
    // can pick from that list any more, so it holds the player no longer.
    const bool isHeld = flag.isSet() && game.players.confiscatorOf(accountName);
    if (flag.isSet() && !isHeld) {
        game.log.info("Freeing {}, whose confiscation list no staff member holds any more", chatName());
    }
    applyConfiscationState(game, *this, isHeld);
}

void BasePlayer::AddCellLoaded(const std::string& cellDescription) {
    tableHelper::insertValueIfMissing(cellsLoaded, cellDescription);
}

void BasePlayer::RemoveCellLoaded(const std::string& cellDescription) {
    if (const auto entry = std::ranges::find(cellsLoaded, cellDescription); entry != cellsLoaded.end()) {
        cellsLoaded.erase(entry);
    }
}

void BasePlayer::rememberCellLeft(std::string_view cellDescription) {
    const std::int64_t now = game.clock.milliseconds();
    // The latest last, so what has been kept too long is at the front.
    while (!cellsLeft.empty() && now - cellsLeft.front().second > cellLeftRememberedMilliseconds) cellsLeft.pop_front();
    std::string key = fileHelper::fileKey(cellDescription);
    std::erase_if(cellsLeft, [&](const auto& left) { return left.first == key; });
    cellsLeft.emplace_back(std::move(key), now);
    if (cellsLeft.size() > cellsLeftRemembered) cellsLeft.pop_front();
}

bool BasePlayer::hasJustLeft(std::string_view cellDescription) const {
    const std::string key = fileHelper::fileKey(cellDescription);
    const std::int64_t now = game.clock.milliseconds();
    return std::ranges::any_of(cellsLeft, [&](const auto& left) {
        return left.first == key && now - left.second <= cellLeftRememberedMilliseconds;
    });
}

void BasePlayer::RunPlayerSpecificStartupScripts() {
    game.log.info("Running player-specific startup scripts for {}:", chatName());
    for (const std::string& scriptId : game.config.playerStartupScripts) {
        game.log.appendInfo("- {}", scriptId);
        game.logicHandler.RunConsoleCommandOnPlayer(pid, "startscript " + scriptId);
    }
}

}  // namespace drelkan
