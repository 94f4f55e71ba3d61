// The role-play chat: every line that a player types without a command goes out on one of its channels. It also
// installs the role-play filter in front of all other chat. It stores nothing for a connection that has not logged in.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "chat/chatProfile.h"
#include "chat/rolePlayFilter.h"
#include "core/event.h"
#include "core/questionDeadline.h"
#include "lib/clock.h"
#include "locales/localization.h"

namespace drelkan {

class ClientText;

class Value;
struct FormattedMessage;
struct Game;

struct ChatConstants {
    // In game units.
    double whisperDistance = 1000;
    double speakDistance = 2500;
    double shoutDistance = 3500;
    // In bytes.
    std::size_t maxPopupMessageLength = 200;
    std::size_t crossModeMaxLength = 250;
    // Boxes that one message opens for each reader, a pop-up reader's box of the line itself included; later fragments
    // join the last of them, so that a line of empty fragments cannot bury a reader under a box for each.
    std::size_t maxBoxesOfALine = 3;
    int colorMenuId = 31339;
    int helpMenuId = 31341;
    bool hideSystemChatInRP = true;
};

class CoreChat {
public:
    static constexpr ChatConstants config{};

    explicit CoreChat(Game& game);
    CoreChat(const CoreChat&) = delete;

    // Colours are counted from 1, as in `playerColors`.

    // Empty for an index outside the palette.
    std::string GetColorName(Pid pid, int index) const;
    std::optional<int> GetColorIndex(Pid pid) const;
    // Saves the record. False unless the player is logged in and the palette has the index.
    bool SetColorIndex(Pid pid, int index);
    // Hands out a colour to a player who has none. White before the login.
    std::string GetPlayerColor(Pid pid);
    void ShowColorMenu(Pid pid) const;

    Channel GetChannel(Pid pid) const;
    bool IsPopupMode(Pid pid) const;
    bool IsRP(Pid pid) const;
    bool IsSystemChatHidden(Pid pid) const { return filter.hidesFrom(pid); }
    std::string GetDisplayName(Pid pid) const;

    // Has the player whisper, shout or, on any other channel, speak.
    void SendLocalMessage(Pid pid, std::string_view text, Channel state = Channel::Speak);
    // A chat line that reaches the player in role-play mode too.
    void SendPlayerChat(Pid pid, std::string_view text) const;
    // A line of the launcher's chat, for everyone. It is shown as it came, and is not mirrored back.
    void SendLauncherGlobal(std::string_view author, const Value& userId, const Value& level, const Value& colorRgb,
                            std::string_view message);

private:
    enum class Action { Me, Do, Try };

    void registerHooks();
    void registerCommands();
    Verdict rawSlashValidator(EventStatus& status, Pid pid, std::string_view message);

    void switchChannel(BasePlayer& player, Channel channel, std::string_view text);
    void toggleRolePlay(BasePlayer& player);
    void togglePopups(BasePlayer& player);
    void showHelp(Pid pid) const;
    void chooseColor(Pid pid, std::string_view answer);
    // False, with a line to the player that says so, while the box of that id is still open for them.
    bool openBox(Pid pid, int id) const;

    // The kinds of message, in coreChatMessages.cpp.
    void send(BasePlayer& sender, Channel channel, std::string_view text);
    void sendSpeech(BasePlayer& sender, Channel channel, std::string_view text);
    void sendOoc(BasePlayer& sender, Channel channel, std::string_view text);
    void sendAction(BasePlayer& sender, Action action, std::string_view text);
    void sendGlobalRolePlay(BasePlayer& sender, std::string_view text);
    void sendStaffPopup(const BasePlayer& sender, std::string_view text);
    // True when it has told a player in role-play mode that the channel is not for them.
    bool refuseOoc(BasePlayer& sender) const;
    FormattedMessage format(Pid sender, const ClientText& text);

    // With its defaults.
    ChatProfile profileOf(BasePlayer& player) const;
    std::string textFor(Pid pid, std::string_view key, const Placeholders& variables = {}) const;
    void notify(Pid pid, std::string_view label) const;

    Game& game;
    RolePlayFilter filter;
    // The colour in which each player's last message ended, and the next one starts.
    std::map<Pid, std::string_view> stickyColors;
    // The boxes of the chat that each player has open, with the deadline after which they count as closed.
    mutable std::map<std::pair<Pid, int>, QuestionDeadline> openBoxes;
};

}  // namespace drelkan
