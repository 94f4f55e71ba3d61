// Stands in front of the host's chat and dialog functions and translates every text for the player who will read it.
// Hidden control lines and the quest transport reach the host byte for byte. Every text is sealed last
// (`sealedForClient`), so that a client's text that a caller forgot to show as such cannot pass for a hidden line.
#pragma once

#include "core/output.h"

namespace drelkan {

class Roster;
struct Core;

class Translator final : public Output {
public:
    Translator(Core& core, Roster& roster) : core(core), chat(core, roster) {}

    void SendMessage(Pid pid, std::string_view message, bool sendToOtherPlayers = false,
                     bool skipAttachedPlayer = false) override;
    void MessageBox(Pid pid, int id, std::string_view label) override;
    void CustomMessageBox(Pid pid, int id, std::string_view label, std::string_view buttons) override;
    void InputDialog(Pid pid, int id, std::string_view label, std::string_view note) override;
    void PasswordDialog(Pid pid, int id, std::string_view label, std::string_view note) override;
    void ListBox(Pid pid, int id, std::string_view label, std::string_view items) override;

    ChatSink& unfiltered() override { return chat; }
    void installFilter(ChatSink& filter) override { firstLink = &filter; }

private:
    class Chat final : public ChatSink {
    public:
        Chat(Core& core, Roster& roster) : core(core), roster(roster) {}

        void SendMessage(Pid pid, std::string_view message, bool sendToOtherPlayers, bool skipAttachedPlayer) override;

    private:
        void sendLocalizedBroadcast(Pid pid, std::string_view message, bool skipAttachedPlayer);

        Core& core;
        Roster& roster;
    };

    Core& core;
    Chat chat;
    ChatSink* firstLink = &chat;
};

}  // namespace drelkan
