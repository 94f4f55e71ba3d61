#pragma once

#include "support/gameTest.h"

namespace drelkan {

class ProgressTest : public GameTest {
protected:
    void comeBackAfterRestart(const Client& player) {
        player.disconnect();
        restartServer();
        logIn(player);
    }

    // The player leaves, these sections of the account file are replaced, and the player logs in again.
    void comeBackWith(const Client& player, const Table& sections) {
        player.disconnect();
        Value record = account(player);
        for (const auto& [name, section] : sections) record.table()->set(name, section);
        writeJson("player/" + player.name + ".json", record);
        logIn(player);
    }
};

template <typename Enumeration>
int wire(Enumeration value) {
    return static_cast<int>(value);
}

}  // namespace drelkan
