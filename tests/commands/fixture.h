// A running server with an owner and a plain player, and conversations with it.
#pragma once

#include <initializer_list>

#include "logic/game.h"
#include "support/gameTest.h"

namespace drelkan {

inline constexpr std::string_view unknownCommand = "Unknown command. Use /help for the command list.\n";

class CommandTest : public GameTest {
protected:
    // A typed line and all that its issuer then reads, without colour codes.
    struct Exchange {
        std::string line;
        std::string_view reply = {};
    };

    // Alice has pid 0 and Bob pid 1.
    void start() {
        startServer();
        alice = join("Alice", Rank::Owner);
        bob = join("Bob");
        forget();
    }

    static void converse(const Client& issuer, std::initializer_list<Exchange> exchanges) {
        for (const auto& [line, reply] : exchanges) {
            const std::size_t readBefore = issuer.chatText().size();
            issuer.say(line);
            EXPECT_EQ(issuer.chatText().substr(readBefore), reply) << line;
        }
    }

    static Values consoleCommandsOf(const Client& player) {
        Values commands;
        for (const SentPacket& packet : player.packets("SendConsoleCommand")) {
            commands.push_back(packet.fields["SetObjectListConsoleCommand"]);
        }
        return commands;
    }

    Client alice{*this, Pid{}, ""};
    Client bob{*this, Pid{}, ""};
};

}  // namespace drelkan
