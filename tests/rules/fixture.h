/*
 * Starts a server with two players in one cell and gives the rule tests short ways to chat as a
 * group, report a level and reach a player's live record. The helpers act on clients that are
 * already in the game, so open() or another login has to come first.
 */
#pragma once

#include "logic/game.h"
#include "logic/players.h"
#include "player/base.h"
#include "support/gameTest.h"

namespace drelkan {

class RulesTest : public GameTest {
protected:
    // Alice and Bob stand on one spot of the hall, of which Alice is the authority.
    void open() {
        startServer();
        // The members start as clients that have only a name; join() replaces each with a
        // connected one.
        for (Client* player : {&alice, &bob}) {
            *player = join(player->name);
            enter(*player, "Hall", {{"GetPosZ", 0}});
        }
        forget();
    }

    static void formGroup(const Client& leader, const Client& member) {
        leader.say("/group create Wardens");
        leader.say("/group invite " + member.name);
        member.say("/group accept");
    }

    static void reportLevel(const Client& player, int level, double experience = 0) {
        player.report("OnPlayerLevel", {{"GetLevel", level}, {"GetExperience", experience}});
    }

    PlayerRecord& record(const Client& player) { return live(player).data; }

    Client alice{*this, {}, "Alice"};
    Client bob{*this, {}, "Bob"};
};

}  // namespace drelkan
