/*
 * Runs the role-play chat, from the typed line or command to the player's settings. Its
 * constructor registers hooks and commands and installs the output filter. A typed line reaches
 * rawSlashValidator, which picks a channel by the line's prefix or from the player's profile,
 * while commands reach the same switches through the table in registerCommands. Settings live in
 * the player's record and are reached through ChatProfile; open boxes and sticky colours are kept
 * here by pid until the player disconnects. The colour menu takes two steps: ShowColorMenu sends
 * the list, and the answer comes back through OnGUIAction to chooseColor.
 */
#include "chat/coreChat.h"

#include <fmt/format.h>

#include "core/customCommandHooks.h"
#include "core/customEventHooks.h"
#include "core/dknCore.h"
#include "core/pendingQuestions.h"
#include "core/shownBoxes.h"
#include "lib/tableHelper.h"
#include "logic/game.h"
#include "logic/players.h"
#include "player/base.h"

namespace drelkan {

namespace {

std::string_view switchNoticeKey(Channel channel) {
    constexpr std::string_view keys[] = {"channel_global", "channel_speak", "channel_whisper", "channel_shout",
                                         "channel_local_ooc"};
    // The keys stand in the order of the enumerators, which count from 1: Whisper is 3 and reads
    // keys[2]. A new channel needs its key at the matching place, and a value outside the
    // enumerators must not get here.
    return keys[static_cast<int>(channel) - 1];
}

// Nothing unless the prefix stands alone or before a blank.
std::optional<std::string_view> textAfter(std::string_view prefix, std::string_view line) {
    if (!line.starts_with(prefix)) return std::nullopt;
    line.remove_prefix(prefix.size());
    // With the prefix "//", the line "//" gives an empty text, "// hi" gives "hi", and both "//hi"
    // and "/// hi" give nothing. An empty text is still a match, and callers take it as a switch
    // of channel without a message.
    if (line.empty()) return line;
    if (line.front() == ' ') return line.substr(1);
    return std::nullopt;
}

// The palette is the same for everyone and for ever; its list goes through the check of every list all the same.
BoxContent paletteBox() {
    BoxContent box;
    for (int index = 1; index <= paletteSize; ++index) box.lines.push_back(std::to_string(index));
    return box;
}

}  // namespace

CoreChat::CoreChat(Game& game) : game(game), filter(game.players, game.output.unfiltered()) {
    registerHooks();
    registerCommands();
    game.output.installFilter(filter);
    game.dknCore.LogInfo("Drelkan RP chat loaded (RU/EN, no book recording)");
}

void CoreChat::registerHooks() {
    CustomEventHooks& hooks = game.customEventHooks;
    hooks.OnGUIAction.registerHandler([this](EventStatus&, Pid pid, int idGui, const std::string& answer) {
        // An answer closes the box, so its entry goes at once. Otherwise openBox would refuse to
        // show the box again until the deadline had passed.
        if (idGui == config.colorMenuId || idGui == config.helpMenuId) openBoxes.erase({pid, idGui});
        if (idGui == config.colorMenuId) chooseColor(pid, answer);
    });
    hooks.OnPlayerFinishLogin.registerHandler([this](EventStatus&, Pid pid) {
        // A login starts in Speak whatever channel the record holds; role-play and pop-up mode
        // carry over from the last session.
        if (BasePlayer* player = game.players.findLoggedIn(pid)) profileOf(*player).setChannel(Channel::Speak);
    });
    hooks.OnPlayerDisconnect.registerHandler([this](EventStatus&, Pid pid) {
        // Entries left behind would apply to a later connection with the same pid, which could be
        // refused a box that it never opened.
        stickyColors.erase(pid);
        std::erase_if(openBoxes, [pid](const auto& entry) { return entry.first.first == pid; });
    });
    // The chat sends a line from inside its validator, so that validator joins the chain once the server has started:
    // after every validator that the custom scripts registered while they loaded, any of which may cancel the line.
    hooks.OnServerPostInit.registerHandler([this](EventStatus&) {
        game.customEventHooks.OnPlayerSendMessage.registerValidator(
            std::bind_front(&CoreChat::rawSlashValidator, this));
    });
}

void CoreChat::registerCommands() {
    using Deed = std::function<void(BasePlayer&, std::string_view text)>;
    const auto switchTo = [this](Channel channel) -> Deed {
        return [this, channel](BasePlayer& player, std::string_view text) { switchChannel(player, channel, text); };
    };
    const auto act = [this](Action action) -> Deed {
        return [this, action](BasePlayer& player, std::string_view text) { sendAction(player, action, text); };
    };
    const Deed rolePlay = [this](BasePlayer& player, std::string_view text) {
        // A bare command switches the mode, while one with text sends that text and leaves the
        // mode alone.
        text.empty() ? toggleRolePlay(player) : sendGlobalRolePlay(player, text);
    };
    const std::pair<Strings, Deed> commands[] = {
        {{"color"}, [this](BasePlayer& player, std::string_view) { ShowColorMenu(player.pid); }},
        {{"w", "whisper"}, switchTo(Channel::Whisper)},
        {{"s", "say"}, switchTo(Channel::Speak)},
        {{"sh", "shout"}, switchTo(Channel::Shout)},
        {{"me"}, act(Action::Me)},
        {{"do"}, act(Action::Do)},
        {{"try"}, act(Action::Try)},
        {{"rp"}, rolePlay},
        {{"popup"}, [this](BasePlayer& player, std::string_view) { togglePopups(player); }},
        {{"?", "chathelp"}, [this](BasePlayer& player, std::string_view) { showHelp(player.pid); }},
    };

    for (const auto& [names, deed] : commands) {
        // The deed is copied into the callback, because `commands` is a local that is gone by the
        // time a player types a command.
        const auto callback = [this, deed = deed](Pid pid, const Strings& words) {
            // The player is looked up at each call and not captured, so no pointer outlives a
            // connection. A command from someone not logged in is dropped without an answer.
            BasePlayer* player = game.players.findLoggedIn(pid);
            if (player) deed(*player, tableHelper::concatenateFromIndex(words, 2));
        };
        for (const std::string& name : names) game.customCommandHooks.registerCommand(name, callback);
    }
}

Verdict CoreChat::rawSlashValidator(EventStatus& status, Pid pid, std::string_view message) {
    BasePlayer* sender = game.players.findLoggedIn(pid);
    // A line that an earlier validator has cancelled is not sent, and neither is one from a player
    // who has not logged in.
    if (!status.validDefaultHandler || !status.validCustomHandlers || !sender) return {};

    // The prefixes cannot be mistaken for one another, since textAfter wants a blank or the end
    // behind each: "/// hi" does not match "//".
    if (const auto announcement = textAfter("////", message)) {
        sendStaffPopup(*sender, *announcement);
    } else if (const auto globalText = textAfter("///", message)) {
        // The refusal is checked before the switch, so a refused player stays in their old
        // channel.
        if (!refuseOoc(*sender)) switchChannel(*sender, Channel::GlobalOoc, *globalText);
    } else if (const auto localText = textAfter("//", message)) {
        if (!refuseOoc(*sender)) switchChannel(*sender, Channel::LocalOoc, *localText);
    } else if (message.starts_with('/')) {
        // Other slash lines, "//hi" among them, are left to the rest of the chain.
        return {};
    } else {
        send(*sender, profileOf(*sender).channel(), message);
    }
    // The chat has dealt with the line by now, by sending, switching or refusing, so the default
    // handling is turned off; otherwise the line would be handled a second time.
    return makeEventStatus(false, std::nullopt);
}

void CoreChat::switchChannel(BasePlayer& player, Channel channel, std::string_view text) {
    // The switch lasts beyond this text: after "/w hi", a line typed without a prefix is whispered
    // too. Unlike the two modes below, the channel is not saved here, as a login resets it anyway.
    profileOf(player).setChannel(channel);
    if (!text.empty()) return send(player, channel, text);
    notify(player.pid,
           fmt::format("{}{}{}", color::SlateGray, textFor(player.pid, switchNoticeKey(channel)), color::Default));
}

void CoreChat::toggleRolePlay(BasePlayer& player) {
    ChatProfile profile = profileOf(player);
    const bool isOn = !profile.isRolePlaying();
    profile.setRolePlaying(isOn);
    // Switching role-play on also leaves whatever channel was in force, such as GlobalOoc.
    // Switching it off keeps the channel.
    if (isOn) profile.setChannel(Channel::Speak);
    player.Save();
    notify(player.pid, textFor(player.pid, isOn ? "rp_enabled" : "rp_disabled"));
}

void CoreChat::togglePopups(BasePlayer& player) {
    ChatProfile profile = profileOf(player);
    const bool isOn = !profile.isPopupMode();
    profile.setPopupMode(isOn);
    player.Save();
    notify(player.pid, textFor(player.pid, isOn ? "popup_enabled" : "popup_disabled"));
}

bool CoreChat::openBox(Pid pid, int id) const {
    const PendingQuestion kind = id == config.colorMenuId ? PendingQuestion::ChatColorList : PendingQuestion::ChatHelp;
    // There is one entry for each pair of player and box. `try_emplace` leaves an existing entry
    // alone, so a box still waiting for its answer keeps its deadline. A new entry, or one whose
    // deadline has passed, gets a fresh deadline and the box may be shown. The entry is made
    // before the box is sent, so callers must send it once this returns true.
    const auto [entry, isNew] = openBoxes.try_emplace({pid, id});
    if (isNew || entry->second.hasPassed(game)) {
        entry->second = QuestionDeadline(kind, game);
        return true;
    }
    SendPlayerChat(pid, textFor(pid, "box_still_open"));
    return false;
}

void CoreChat::showHelp(Pid pid) const {
    if (!openBox(pid, config.helpMenuId)) return;
    game.output.CustomMessageBox(pid, config.helpMenuId, textFor(pid, "help_title") + textFor(pid, "help_text"), "OK");
}

void CoreChat::ShowColorMenu(Pid pid) const {
    // The login is tested first, so that openBox makes no entry for a player who will not be shown
    // the list.
    if (!game.players.findLoggedIn(pid) || !openBox(pid, config.colorMenuId)) return;
    Strings items;
    for (int index = 1; index <= paletteSize; ++index) {
        items.push_back(fmt::format("{}[{}] ▊ {}", playerColors[index - 1], index, GetColorName(pid, index)));
    }
    // The rows are remembered in the same order as the items, one for each index, so that
    // chooseColor can turn the answered row back into a colour.
    game.shownBoxes.remember(pid, BoxKind::ChatColorList, paletteBox());
    game.output.ListBox(pid, config.colorMenuId, textFor(pid, "color_menu_title"), join(items, "\n"));
}

void CoreChat::chooseColor(Pid pid, std::string_view answer) {
    const ShownBoxes::Pick pick = game.shownBoxes.take(pid, BoxKind::ChatColorList, answer, paletteBox());
    const int line = static_cast<int>(pick.line);
    // Rows count from 0 and colours from 1: row 4 is index 5, whose code is playerColors[4]. A
    // failed pick stops here before its line is used, and so does an index that SetColorIndex
    // refuses.
    if (!pick || !SetColorIndex(pid, line + 1)) return;
    const int index = line + 1;
    const std::string text = textFor(pid, "color_selected", {{"index", index}, {"name", GetColorName(pid, index)}});
    notify(pid, fmt::format("{}{}{}", playerColors[line], text, color::Default));
}

std::string CoreChat::GetColorName(Pid pid, int index) const {
    // Index 7 reads the key "color_name_07"; an index outside the palette has an empty name.
    return isPaletteIndex(index) ? textFor(pid, fmt::format("color_name_{:02}", index)) : "";
}

std::optional<int> CoreChat::GetColorIndex(Pid pid) const {
    BasePlayer* player = game.players.find(pid);
    // The getters that build ChatProfile directly only read: they fill in no defaults, and so draw
    // and save no colour. They also answer for players who have not logged in yet.
    return player ? ChatProfile(*player).colorIndex() : std::nullopt;
}

bool CoreChat::SetColorIndex(Pid pid, int index) {
    BasePlayer* player = game.players.findLoggedIn(pid);
    // The range is checked before the profile is touched, since its setColorIndex throws for an
    // index outside the palette.
    if (!player || !isPaletteIndex(index)) return false;
    profileOf(*player).setColorIndex(index);
    player->Save();
    return true;
}

std::string CoreChat::GetPlayerColor(Pid pid) {
    BasePlayer* player = game.players.findLoggedIn(pid);
    // Unlike GetColorIndex this goes through profileOf, so a player without a colour is given one,
    // and it is saved. ChatColorHelper::EnsureColor relies on that.
    return player ? profileOf(*player).color() : std::string(color::White);
}

Channel CoreChat::GetChannel(Pid pid) const {
    BasePlayer* player = game.players.find(pid);
    return player ? ChatProfile(*player).channel() : Channel::Speak;
}

bool CoreChat::IsPopupMode(Pid pid) const {
    BasePlayer* player = game.players.find(pid);
    return player && ChatProfile(*player).isPopupMode();
}

bool CoreChat::IsRP(Pid pid) const {
    BasePlayer* player = game.players.find(pid);
    return player && ChatProfile(*player).isRolePlaying();
}

std::string CoreChat::GetDisplayName(Pid pid) const {
    BasePlayer* player = game.players.find(pid);
    return player ? ChatProfile(*player).nickname() : "";
}

void CoreChat::SendPlayerChat(Pid pid, std::string_view text) const {
    // Goes past the installed filter, like the chat lines in chatDelivery.cpp.
    game.output.unfiltered().SendMessage(pid, text);
}

ChatProfile CoreChat::profileOf(BasePlayer& player) const {
    ChatProfile profile(player);
    // Although the method is const, this can change the player's record and save it. The profile
    // returned is a view of `player` and must not outlive it.
    profile.giveDefaults(game.chance);
    return profile;
}

std::string CoreChat::textFor(Pid pid, std::string_view key, const Placeholders& variables) const {
    return game.localization.Get(pid, "coreChat", key, variables);
}

void CoreChat::notify(Pid pid, std::string_view label) const {
    game.output.MessageBox(pid, Output::noticeId, label);
}

}  // namespace drelkan
