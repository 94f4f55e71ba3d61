// What the tests of cells share: a few ways to change a cell and to see what became of it.
#pragma once

#include "cell/base.h"
#include "lib/fileHelper.h"
#include "logic/game.h"
#include "logic/loadedCells.h"
#include "logic/logicHandler.h"
#include "support/gameTest.h"

namespace drelkan {

class CellTest : public GameTest {
protected:
    LogicHandler& logic() { return game().logicHandler; }

    // Runs the operation as a custom script would: inside an entry point.
    void asScript(const std::function<void()>& operation);

    static void drop(const Client& player, std::string_view cell, int mpNum, double posX = 10,
                     std::string_view refId = "apple") {
        player.send("OnObjectPlace", {cell},
                    objects({{{"GetObjectRefId", refId},
                              {"GetObjectMpNum", mpNum},
                              {"GetObjectCount", 1},
                              {"GetObjectPosX", posX}}}));
    }

    // A change that waits in memory for the cell's next save.
    static void lockDoor(const Client& player, std::string_view cell) {
        player.send("OnObjectLock", {cell},
                    objects({{{"GetObjectRefId", "door"}, {"GetObjectRefNum", 11}, {"GetObjectLockLevel", 50}}}));
    }

    // Nil also when the cell has no file, as one that holds nothing.
    Value storedObject(std::string_view cell, std::string_view uniqueIndex) const {
        if (!hasFile("cell/" + fileHelper::fixFilename(cell) + ".json")) return {};
        return cellFile(fileHelper::fixFilename(cell))["objectData"][uniqueIndex];
    }

    // Whom the client was last told simulates the actors.
    static std::optional<Pid> authoritySeenBy(const Client& player) {
        return player.lastPacket("SendActorAuthority").about;
    }
};

}  // namespace drelkan
