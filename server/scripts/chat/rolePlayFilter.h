// Keeps the system's chat lines from players in role-play mode. A broadcast leaves it as one send for each reader, and
// a hidden control line reaches its own player and nobody else.
#pragma once

#include "core/output.h"

namespace drelkan {

class Players;

class RolePlayFilter final : public ChatSink {
public:
    RolePlayFilter(const Players& players, ChatSink& next) : players(players), next(next) {}

    void SendMessage(Pid pid, std::string_view message, bool sendToOtherPlayers, bool skipAttachedPlayer) override;
    bool hidesFrom(Pid pid) const;

private:
    void broadcast(Pid pid, std::string_view message, bool skipAttachedPlayer);

    const Players& players;
    ChatSink& next;
};

}  // namespace drelkan
