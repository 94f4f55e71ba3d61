// The kinds of chat message: who hears each, and how it reads.
#include <fmt/format.h>

#include <cmath>

#include "cell/base.h"
#include "chat/chatDelivery.h"
#include "chat/chatText.h"
#include "chat/coreChat.h"
#include "core/clientText.h"
#include "core/config.h"
#include "host/vantor.h"
#include "lib/utils.h"
#include "logic/game.h"
#include "logic/loadedCells.h"
#include "logic/logicHandler.h"
#include "logic/players.h"
#include "player/base.h"

namespace drelkan {

namespace {

using Listeners = std::vector<BasePlayer*>;

// What sets one kind of speech apart from another: how far it carries, and the tag that sendSpeech
// puts between the speaker's name and the colon.
struct Voice {
    double range;
    std::string_view tagColor;
    // Empty for a voice without a tag.
    std::string_view tagKey;
};

// Any channel other than Whisper and Shout, the OOC ones included, gets the ordinary speaking
// range and no tag.
Voice voiceOf(Channel channel) {
    if (channel == Channel::Whisper) return {CoreChat::config.whisperDistance, color::SkyBlue, "whisper_tag"};
    if (channel == Channel::Shout) return {CoreChat::config.shoutDistance, color::LightCoral, "shout_tag"};
    return {CoreChat::config.speakDistance, "", ""};
}

// Those whose clients have the sender's cell loaded, which in the open includes the neighbouring cells.
Listeners cellVisitors(const Game& game, const BasePlayer& sender) {
    const std::string& description = sender.data.location.cell;
    const BaseCell* cell = description.empty() ? nullptr : game.loadedCells.find(description);
    // A sender with no cell on record, or whose cell is not among the loaded ones, has no
    // listeners at all.
    if (!cell) return {};
    Listeners visitors;
    for (const Pid pid : cell->visitors) {
        // The cell lists bare pids, so one that has no logged-in player behind it is passed over.
        if (BasePlayer* visitor = game.players.findLoggedIn(pid)) visitors.push_back(visitor);
    }
    return visitors;
}

// Narrows cellVisitors to the sender's own cell and then to a circle around them. Only x and y are
// measured, so height does not muffle a voice. A sender who is among the visitors of the cell
// stays in the list, at distance 0.
Listeners withinEarshot(const Game& game, const BasePlayer& sender, double range) {
    const double x = game.vantor.GetPosX(sender.pid);
    const double y = game.vantor.GetPosY(sender.pid);
    Listeners listeners = cellVisitors(game, sender);
    std::erase_if(listeners, [&](const BasePlayer* visitor) {
        // Cell visitors may stand in a neighbouring cell, where speech is not heard however near
        // they are.
        if (visitor->data.location.cell != sender.data.location.cell) return true;
        const double distance =
            std::hypot(game.vantor.GetPosX(visitor->pid) - x, game.vantor.GetPosY(visitor->pid) - y);
        // The edge itself is out of range: a whisper carries to 999 units but not to 1000. Written
        // as a negation so that a distance that is not a number also removes the listener.
        return !(distance < range);
    });
    return listeners;
}

// The limit applies to the bytes as they came in, before ClientText works on them.
std::string launcherText(std::string_view text, std::size_t maxBytes) {
    return ClientText(truncateUtf8(text, maxBytes)).line();
}

// Brings any number into 0 to 0xFFFFFF. The remainder keeps the sign of its input, so colorCount
// is added before the second modulo: -1 becomes 0xFFFFFF and prints as #FFFFFF, where a bare -1
// would put a minus sign into the code. A value that is no number gives the grey.
std::string launcherColor(const Value& colorRgb) {
    constexpr int neutralGrey = 0xC8C8C8;
    constexpr int colorCount = 0x1000000;
    const int remainder = saturate<int>(std::fmod(colorRgb.toNumber().value_or(neutralGrey), colorCount));
    return fmt::format("#{:06X}", (remainder + colorCount) % colorCount);
}

// An owner without a colour of their own in the configuration gets the admin one, and red is the
// last resort for both.
std::string_view staffColor(const BasePlayer& staffMember, const Config::RankColors& colors) {
    if (staffMember.IsServerOwner() && !colors.serverOwner.empty()) return colors.serverOwner;
    return colors.admin.empty() ? color::Red : colors.admin;
}

}  // namespace

// Each call moves the sender's sticky colour on: a message that ends in red makes their next one
// start in red. Call it once per message, however many readers there are. The map keeps only a
// view, so lastColor has to refer to text that outlives the call.
FormattedMessage CoreChat::format(Pid sender, const ClientText& text) {
    std::string_view& stickyColor = stickyColors.try_emplace(sender, color::White).first->second;
    FormattedMessage formatted = formatMessage(text.bytes(), stickyColor);
    stickyColor = formatted.lastColor;
    // After the markup, which takes a pop-up fragment out of its line and may so bare what followed it.
    const std::string name = game.logicHandler.GetChatName(sender);
    formatted.text = ClientText(formatted.text).linesOf(name);
    for (std::string& fragment : formatted.fragments) fragment = ClientText(fragment).linesOf(name);
    return formatted;
}

void CoreChat::send(BasePlayer& sender, Channel channel, std::string_view text) {
    const bool isOoc = channel == Channel::GlobalOoc || channel == Channel::LocalOoc;
    isOoc ? sendOoc(sender, channel, text) : sendSpeech(sender, channel, text);
}

// Goes straight to sendSpeech, past the choice made in send, so an OOC channel given here is
// spoken aloud at the ordinary range. Nothing happens for a pid that is not logged in.
void CoreChat::SendLocalMessage(Pid pid, std::string_view text, Channel state) {
    if (BasePlayer* sender = game.players.findLoggedIn(pid)) sendSpeech(*sender, state, text);
}

// Prepares two readings of one line, for readers in the sender's mode and for those in the other,
// and leaves the choice to deliver. The tag is looked up in the sender's language, and all
// listeners get it so.
void CoreChat::sendSpeech(BasePlayer& sender, Channel channel, std::string_view text) {
    const ChatProfile profile = profileOf(sender);
    const Voice voice = voiceOf(channel);
    const FormattedMessage formatted = format(sender.pid, ClientText(text));

    const std::string speaker = profile.color() + profile.nickname();
    const std::string tag = voice.tagKey.empty() ? "" : std::string(voice.tagColor) + textFor(sender.pid, voice.tagKey);
    // Outside role-play mode the other side reads the player's name, not the nickname that the
    // same-mode line carries.
    const std::string crossPrefix =
        profile.isRolePlaying() ? fmt::format("{}[RP] {}{}: ", color::LightCoral, speaker, tag)
                                : fmt::format("{}[L] {}{}{}: ", color::Turquoise, profile.color(), sender.name, tag);
    const auto lineIn = [&](std::string_view ink) {
        return fmt::format("{}{}: {}{}", speaker, tag, ink, formatted.text);
    };
    // In each pair the first string is the whole line and the second is its beginning without the
    // text.
    const ChatMessage message{
        .isRolePlay = profile.isRolePlaying(),
        .sameMode = {lineIn(color::White), speaker + ": "},
        .crossMode = {crossPrefix + formatted.text, crossPrefix},
        .sender = sender.pid,
        .senderText = lineIn(color::LightSteelBlue),
        .fragments = formatted.fragments,
    };
    deliver(game, message, withinEarshot(game, sender, voice.range));
}

// Callers must stop when this returns true, as the player has already had their answer.
bool CoreChat::refuseOoc(BasePlayer& sender) const {
    if (!ChatProfile(sender).isRolePlaying()) return false;
    notify(sender.pid, std::string(color::Red) + textFor(sender.pid, "ooc_blocked_in_rp"));
    return true;
}

void CoreChat::sendOoc(BasePlayer& sender, Channel channel, std::string_view text) {
    // Comes before anything with an effect, so a refused line neither reaches the launcher nor
    // moves the sticky colour.
    if (refuseOoc(sender)) return;
    const bool isGlobal = channel == Channel::GlobalOoc;
    // The launcher gets the text as typed, before format reads its markup. On a host that does not
    // offer the function the line still goes out in the game.
    if (isGlobal && game.vantor.Offers("PublishLauncherGlobal")) game.vantor.PublishLauncherGlobal(sender.pid, text);

    const FormattedMessage formatted = format(sender.pid, ClientText(text));
    const std::string prefix = fmt::format("{}[{}] {}{}: ", isGlobal ? color::Turquoise : color::Yellow,
                                           isGlobal ? 'G' : 'L', profileOf(sender).color(), sender.chatName());
    const ChatMessage message{
        .sameMode = {fmt::format("{}{}{}", prefix, color::Khaki, formatted.text), prefix},
        .crossMode = {prefix + formatted.text, prefix},
        .popupText = prefix + formatted.text,
        .fragments = formatted.fragments,
    };
    // Local OOC has no range: it reaches all who have the sender's cell loaded, those in
    // neighbouring cells too.
    deliver(game, message, isGlobal ? game.players.allLoggedIn() : cellVisitors(game, sender));
}

// Does not go through format, so markup in the message is not interpreted and no player's sticky
// colour changes.
void CoreChat::SendLauncherGlobal(std::string_view author, const Value&, const Value&, const Value& colorRgb,
                                  std::string_view message) {
    constexpr std::size_t longestAuthor = 64;
    constexpr std::size_t longestMessage = 4000;
    const std::string name = launcherText(author, longestAuthor);
    const std::string body = launcherText(message, longestMessage);
    // Tests the results of launcherText, so a name or message that it leaves empty drops the whole
    // line.
    if (name.empty() || body.empty()) return;

    const std::string line =
        fmt::format("{}[G] {}{}: {}{}", color::Turquoise, launcherColor(colorRgb), name, color::Khaki, body);
    deliver(game, {.sameMode = {line, ""}, .crossMode = {line, ""}}, game.players.allLoggedIn());
}

void CoreChat::sendAction(BasePlayer& sender, Action action, std::string_view text) {
    // Returns before format, which would otherwise move the sticky colour for a line nobody sees.
    if (text.empty()) return;
    const ChatProfile profile = profileOf(sender);
    const FormattedMessage formatted = format(sender.pid, ClientText(text));
    const std::string actor = profile.color() + profile.nickname();

    std::string outcome;
    if (action == Action::Try) {
        // The roll picks both the wording and its colour: a 1 takes the text try_1 in red, a 2
        // takes try_2 in turquoise.
        const int roll = game.chance.between(0, 3);
        outcome = fmt::format("{}{} ", roll < 2 ? color::Red : color::Turquoise,
                              textFor(sender.pid, fmt::format("try_{}", roll)));
    }
    // A Do line describes the scene and does not name the actor, though the beginning given in
    // sameMode still does.
    const std::string line = action == Action::Do ? std::string(color::DarkKhaki) + formatted.text
                                                  : fmt::format("{}| {} {}{}{}", color::Red, actor, outcome,
                                                                color::SlateGray, formatted.text);

    // Indexed by the value of Action, so the words must stay in the order of that enum: Try is 2
    // and gives "[RP-try] ".
    constexpr std::string_view commandWords[] = {"me", "do", "try"};
    const std::string_view word = commandWords[static_cast<int>(action)];
    const std::string crossPrefix = profile.isRolePlaying() ? fmt::format("{}[RP-{}] ", color::LightCoral, word)
                                                            : fmt::format("{}[OOC-{}] ", color::Turquoise, word);
    const ChatMessage message{
        .isRolePlay = profile.isRolePlaying(),
        .sameMode = {line, actor + ": "},
        .crossMode = {crossPrefix + line, crossPrefix},
        .fragments = formatted.fragments,
    };
    deliver(game, message, cellVisitors(game, sender));
}

// Reaches every logged-in player through notify. The label is built once for each pair of language
// and mode, not once per reader: forty readers with two languages among them need four labels at
// most.
void CoreChat::sendGlobalRolePlay(BasePlayer& sender, std::string_view text) {
    const ChatProfile profile = profileOf(sender);
    if (!profile.isRolePlaying()) {
        return notify(sender.pid, std::string(color::Red) + textFor(sender.pid, "rp_required"));
    }

    // By language, and by whether they are in role-play mode. Readers get their defaults, as listeners of speech do.
    std::map<std::pair<Language, bool>, std::vector<Pid>> audiences;
    for (BasePlayer* reader : game.players.allLoggedIn()) {
        const Language language = game.localization.GetLanguage(reader->pid);
        audiences[{language, profileOf(*reader).isRolePlaying()}].push_back(reader->pid);
    }
    // Formatted once, outside the loop, because a call for each audience would start from the
    // colour in which the previous one ended.
    const Placeholders variables = {{"name", profile.color() + profile.nickname()},
                                    {"message", format(sender.pid, ClientText(text)).text}};
    for (const auto& [audience, readers] : audiences) {
        const auto [language, isRolePlaying] = audience;
        std::string label = game.localization.Get(language, "coreChat", "rp_global_from", variables);
        if (!isRolePlaying) {
            label = crossModeBox(game, language, true, fmt::format("{}[RP-Global] {}", color::LightCoral, label));
        }
        for (const Pid reader : readers) notify(reader, label);
    }
}

void CoreChat::sendStaffPopup(const BasePlayer& sender, std::string_view text) {
    const auto refuse = [&](std::string_view ink, std::string_view key) {
        sender.Message(fmt::format("{}{}{}\n", ink, textFor(sender.pid, key), color::Default));
    };
    // Rank is tested before the text, so a player who is no admin never sees the usage line.
    if (!sender.IsAdmin()) return refuse(color::Red, "admin_only");
    if (text.empty()) return refuse(color::SlateGray, "admin_popup_usage");

    const std::string label =
        fmt::format("{}[ADMIN] {}{}: {}", staffColor(sender, game.config.rankColors), color::White,
                    ClientText(sender.name), format(sender.pid, ClientText(text)).text);
    for (BasePlayer* reader : game.players.allLoggedIn()) {
        // The result is dropped on purpose: the call is there to give the reader their defaults
        // before notify, as in sendGlobalRolePlay.
        profileOf(*reader);
        notify(reader->pid, label);
    }
}

}  // namespace drelkan
