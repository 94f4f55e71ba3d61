/*
 * Keeps play time, deaths, arrests and return points in the player's profile, and shows them
 * through commands and dialogs. The constructor registers the handlers, and from then on commands,
 * events and answers arrive by pid. A button dialog goes out through `ask`, which marks it as open
 * and remembers its content; `takeAnswer` uses up that mark, checks the answer against the content
 * as it is now, and hands the button on. Changes are made in memory and followed by a quicksave,
 * except in `AccumulateSession`.
 */
#include "rules/profileHelper.h"

#include <array>
#include <chrono>

#include "core/clientText.h"
#include "core/controlLine.h"
#include "core/customCommandHooks.h"
#include "core/customEventHooks.h"
#include "core/output.h"
#include "host/vantor.h"
#include "logic/game.h"
#include "logic/packetReader.h"
#include "logic/players.h"
#include "player/placement.h"
#include "rules/profileTexts.h"

namespace drelkan {

namespace {

namespace texts = profileTexts;

// These names are also the keys of the stored slots, and their order must match the button pairs
// in `texts::returnButtons`.
constexpr std::array slotNames = {"A", "B", "C"};
constexpr Timestamp arrestDebounceSeconds = 10;

// The values are positions in `texts::pageButtons`. The last button there, which closes the page,
// has no value here and falls to the default case.
enum ProfileButton { ReturnPointsButton, RefreshButton, DeleteButton };
constexpr int confirmButton = 0;
// Each slot has a button to save and one to return; this one follows them.
constexpr int backButton = 2 * slotNames.size();

// Stored stamps may hold anything, so the difference is not taken in integers.
double secondsBetween(Timestamp earlier, Timestamp later) {
    return static_cast<double>(later) - static_cast<double>(earlier);
}

// A negative span counts as zero, so a clock that was set back cannot shrink the time already
// played.
std::int64_t playSecondsPlus(const Profile& profile, double seconds) {
    return saturate<std::int64_t>(static_cast<double>(profile.playSeconds) + std::max(0.0, seconds));
}

// Adding 1.0 makes the sum a double, so a counter already at the largest int does not overflow
// before it is converted back.
void countOneMore(int& count) {
    count = saturate<int>(count + 1.0);
}

std::string describeSlot(BasePlayer& player, const std::string& slot) {
    const auto& slots = player.data.ensureProfile().returnSlots;
    const auto place = slots.find(slot);
    return place == slots.end() ? texts::emptySlot(player) : ClientText(place->second.cell).line();
}

// Every line begins with its own line break, so the result can directly follow a heading. It is
// also the subject by which a return-point answer is checked.
std::string slotLines(BasePlayer& player) {
    std::string lines;
    for (const char* slot : slotNames) lines += fmt::format("\n{}: {}", slot, describeSlot(player, slot));
    return lines;
}

// Brings the server's record and the client to the same place. Saving the record is left to the
// caller.
void moveTo(Vantor& vantor, BasePlayer& player, const Place& place) {
    const Pid pid = player.pid;
    PlayerLocation& location = player.data.location;
    // The player stays a visitor of the region: the slot may lie in it, and then the client reports no change.
    location.regionName.clear();
    location.cell = place.cell;
    storeTransform(location, place);

    vantor.SetCell(pid, place.cell);
    vantor.SetPos(pid, place.posX, place.posY, place.posZ);
    vantor.SetRot(pid, place.rotX, place.rotZ);
    vantor.SendCell(pid);
    vantor.SendPos(pid);
}

}  // namespace

ProfileHelper::ProfileHelper(Game& game, NameHolders nameHolders)
    : game(game), nameHolders(nameHolders), settings(game.config.profileSystem), ids(game.config.customMenuIds) {
    CustomEventHooks& hooks = game.customEventHooks;
    // A pid can be used again, so the next connection must not find dialogs left open by this one.
    hooks.OnPlayerDisconnect.registerHandler([this](EventStatus&, Pid pid) {
        openDialogs.erase(pid);
        removeAgain(pid);
    });
    game.customCommandHooks.registerCommand("profile",
                                            [this](Pid pid, const Strings& words) { runCommand(pid, words, "show"); });
    // The two commands differ only in the page they give when no page is named.
    game.customCommandHooks.registerCommand("profileui",
                                            [this](Pid pid, const Strings& words) { runCommand(pid, words, "state"); });
    hooks.OnPlayerLevel.registerHandler([this](EventStatus& status, Pid pid, LevelPacket&) {
        if (status.validDefaultHandler) CheckUnlock(pid, true);
    });
    // The new account's file is spared even when the default handling was cancelled, since the
    // late removal at a disconnect would otherwise delete it.
    hooks.OnPlayerAuthentified.registerHandler([this](EventStatus& status, Pid pid) {
        spareNewAccount(pid);
        if (status.validDefaultHandler) CheckUnlock(pid, false);
    });
    hooks.OnGUIAction.registerHandler(
        [this](EventStatus&, Pid pid, int idGui, const std::string& answer) { takeAnswer(pid, idGui, answer); });
}

// The caller must have set `lastSessionDuration` first, and a second call for the same session
// would count it twice.
void ProfileHelper::AccumulateSession(BasePlayer& player) {
    Profile& profile = player.data.ensureProfile();
    profile.playSeconds = playSecondsPlus(profile, static_cast<double>(player.data.timestamps.lastSessionDuration));
}

void ProfileHelper::RecordDeath(Pid pid) {
    BasePlayer* player = game.players.findLoggedIn(pid);
    if (!player) return;
    countOneMore(player->data.ensureProfile().deaths);
    player->QuicksaveToDrive();
}

void ProfileHelper::RecordArrest(Pid pid) {
    BasePlayer* player = game.players.findLoggedIn(pid);
    if (!player) return;
    Profile& profile = player->data.ensureProfile();
    const Timestamp now = game.clock.now();
    // A dropped signal leaves the stamp alone, so the window runs from the last counted arrest.
    // After one counted at 100, a signal at 105 is dropped and one at 110 counts.
    if (profile.lastArrestSignal > now - arrestDebounceSeconds) return;
    profile.lastArrestSignal = now;
    countOneMore(profile.arrests);
    player->QuicksaveToDrive();
}

void ProfileHelper::CheckUnlock(Pid pid, bool announce) {
    BasePlayer* player = game.players.findLoggedIn(pid);
    if (!player || player->data.stats.level < settings.returnUnlockLevel) return;
    // The exchange answers the old value, so a profile that is already unlocked is neither saved
    // nor announced again.
    if (std::exchange(player->data.ensureProfile().returnUnlocked, true)) return;
    player->QuicksaveToDrive();
    if (announce) notify(*player, texts::unlocked(*player, settings.returnUnlockLevel));
}

void ProfileHelper::runCommand(Pid pid, const Strings& words, std::string_view defaultPage) {
    BasePlayer* player = game.players.findLoggedIn(pid);
    if (!player) return;
    const std::string page = toLower(words.size() > 1 ? words[1] : defaultPage);
    if (page == "state") {
        sendState(*player);
    } else if (page == "returns") {
        showReturnPoints(*player);
    } else if (page == "delete") {
        // `show` is accepted only from the command that has it as its default. Any other unknown
        // page is ignored.
        askToConfirmDeletion(*player);
    } else if (page == "show" && page == defaultPage) {
        showProfile(*player);
    }
}

void ProfileHelper::takeAnswer(Pid pid, int idGui, const std::string& answer) {
    BasePlayer* player = game.players.findLoggedIn(pid);
    // Erasing the mark makes each answer count once: a repeated or uninvited one finds nothing to
    // erase and is dropped.
    if (!player || openDialogs[pid].erase(idGui) == 0) return;
    // The password dialog was never remembered in `shownBoxes` and carries free text, so it must
    // leave before the button handling.
    if (idGui == ids.profileDeletePassword) return deleteProfile(*player, answer);

    const bool isReturns = idGui == ids.profileReturns;
    // Must be built from the same texts and subject that were given to `ask`, or an unchanged box
    // would no longer match what was remembered.
    const BoxContent now{splitFields(isReturns                  ? texts::returnButtons(*player)
                                     : idGui == ids.profileMain ? texts::pageButtons(*player)
                                                                : texts::confirmationButtons(*player),
                                     ';'),
                         isReturns ? slotLines(*player) : ""};
    const ShownBoxes::Pick pick = game.shownBoxes.take(pid, kindOf(idGui), answer, now);
    // The player chose from content that no longer holds, so the box is shown afresh instead of
    // acting on the choice.
    if (pick.verdict == ShownBoxes::Verdict::Changed) {
        if (isReturns) return showReturnPoints(*player);
        return idGui == ids.profileMain ? showProfile(*player) : askToConfirmDeletion(*player);
    }
    // A failed pick becomes -1, which matches no button. In the confirmation it therefore leads
    // back to the profile, never on to the password.
    const int button = pick ? static_cast<int>(pick.line) : -1;
    if (isReturns) return answerReturnPoints(*player, button);
    if (idGui == ids.profileDeleteConfirm) {
        return button == confirmButton ? askForPassword(*player) : showProfile(*player);
    }
    switch (button) {
        case ReturnPointsButton: return showReturnPoints(*player);
        case RefreshButton: return showProfile(*player);
        case DeleteButton: return askToConfirmDeletion(*player);
        default: return;
    }
}

// Knows only the three button dialogs; any id other than the first two is taken for the
// confirmation.
BoxKind ProfileHelper::kindOf(int idGui) const {
    if (idGui == ids.profileReturns) return BoxKind::ProfileReturns;
    return idGui == ids.profileMain ? BoxKind::ProfilePage : BoxKind::ProfileDeleteConfirm;
}

// The mark and the content are stored before the box is sent. Labels are split at semicolons, so a
// label cannot contain one.
void ProfileHelper::ask(const BasePlayer& player, int idGui, std::string_view text, std::string_view buttons,
                        std::string subject) {
    openDialogs[player.pid].insert(idGui);
    game.shownBoxes.remember(player.pid, kindOf(idGui), {splitFields(buttons, ';'), std::move(subject)});
    game.output.CustomMessageBox(player.pid, idGui, text, buttons);
}

// A notice is not marked as open, so `takeAnswer` ignores whatever comes back for it.
void ProfileHelper::notify(const BasePlayer& player, std::string_view text) const {
    game.output.MessageBox(player.pid, Output::noticeId, text);
}

// Adds the running session to the stored time without storing the sum. A total of 93784 seconds
// reads "1d 02h 03m", and 3725 seconds read "01h 02m". With no login stamp only the stored time
// counts.
std::string ProfileHelper::timePlayed(BasePlayer& player) const {
    using namespace std::chrono_literals;
    const Timestamp lastLogin = player.data.timestamps.lastLogin;
    const double online = lastLogin > 0 ? secondsBetween(lastLogin, game.clock.now()) : 0;
    const auto played = std::max(0s, std::chrono::seconds(playSecondsPlus(player.data.ensureProfile(), online)));
    const std::string rest = fmt::format("{:02}h {:02}m", played % 24h / 1h, played % 1h / 1min);
    return played < 24h ? rest : fmt::format("{}d {}", played / 24h, rest);
}

// Opens no dialog and so awaits no answer. The fields go out in the order of these calls, which
// the reader of the line depends on.
void ProfileHelper::sendState(BasePlayer& player) const {
    const Profile& profile = player.data.ensureProfile();
    ControlLine state("PROFILE");
    state.text("STATE").text(timePlayed(player)).number(profile.deaths).number(profile.arrests);
    state.number(player.data.stats.level).flag(profile.returnUnlocked).number(settings.returnUnlockLevel);
    for (const char* slot : slotNames) state.text(describeSlot(player, slot));
    player.Message(state.line());
}

void ProfileHelper::showProfile(BasePlayer& player) {
    const Profile& profile = player.data.ensureProfile();
    std::string text = texts::page(player, timePlayed(player), profile.deaths, profile.arrests, player.data.stats.level,
                                   settings.returnUnlockLevel, slotLines(player));
    if (!profile.returnUnlocked) text += texts::lockedNote(player, settings.returnUnlockLevel);
    ask(player, ids.profileMain, text, texts::pageButtons(player));
}

// Both the command and the page button come through here, so this check is what keeps a locked
// profile from reaching the slots.
void ProfileHelper::showReturnPoints(BasePlayer& player) {
    if (!player.data.ensureProfile().returnUnlocked) {
        return notify(player, texts::stillLocked(player, settings.returnUnlockLevel));
    }
    const std::string slots = slotLines(player);
    ask(player, ids.profileReturns, texts::returnPoints(player, slots), texts::returnButtons(player), slots);
}

void ProfileHelper::answerReturnPoints(BasePlayer& player, int button) {
    if (button == backButton) return showProfile(player);
    // Keeps the index below within `slotNames`. Button 3 gives slot 3 / 2 = 1, which is B, and
    // being odd it returns; button 2 would save B.
    if (button < 0 || button > backButton) return;
    const std::string slot = slotNames[button / 2];
    button % 2 == 0 ? storeSlot(player, slot) : returnToSlot(player, slot);
    showReturnPoints(player);
}

void ProfileHelper::storeSlot(BasePlayer& player, const std::string& slot) {
    const Place here = game.packetReader.GetPlayerPacketTables<CellChangePacket>(player.pid).location;
    // Without a cell there is no place to come back to, so the slot keeps what it had.
    if (here.cell.empty()) return;
    player.data.ensureProfile().returnSlots[slot] = here;
    player.QuicksaveToDrive();
    notify(player, texts::slotSaved(player, slot));
}

void ProfileHelper::returnToSlot(BasePlayer& player, const std::string& slot) {
    Profile& profile = player.data.ensureProfile();
    const auto place = profile.returnSlots.find(slot);
    if (place == profile.returnSlots.end()) return notify(player, texts::slotIsEmpty(player));

    const Timestamp now = game.clock.now();
    // The stamp belongs to the profile, so one cooldown covers all slots. With a cooldown of 300,
    // a return at 1000 and a request at 1100 leave 200 seconds.
    const double secondsLeft = settings.returnCooldownSeconds - secondsBetween(profile.lastReturn, now);
    if (secondsLeft > 0) return notify(player, texts::tooSoon(player, formatNumber(secondsLeft)));

    profile.lastReturn = now;
    moveTo(game.vantor, player, place->second);
    // Saved after the move, so that the new location and the cooldown stamp are written together.
    player.QuicksaveToDrive();
}

}  // namespace drelkan
