// Stored cells that hold a guard, a rat and a generated potion, and a member of staff who can reset them.
#pragma once

#include "logic/game.h"
#include "support/hall.h"
#include "upkeep/resetHelrer.h"

namespace drelkan {

class Resets : public GameTest {
protected:
    static constexpr const char* timersFile = "custom/cellResetTimers.json";
    static constexpr const char* privateCopy = "Balmora, Caius Cosades' House - instance FOR Bob";

    Resets() { files.waitsForDisk = false; }

    // Before the start. Without a delay, in seconds, the cell has no timer.
    void store(const std::string& cell, std::optional<int> delay = {}) {
        Table record = json(R"({
            "entry": {"creationTime": 5}, "loadState": {"hasFullActorList": true, "hasFullContainerData": true},
            "objectData": {"11-0": {"refId": "guard"}, "12-0": {"refId": "rat", "deathState": 1},
                "0-1": {"location": {"posX": 1, "posY": 1, "posZ": 1, "rotX": 0, "rotY": 0, "rotZ": 0}}},
            "packets": {"actorList": ["11-0", "12-0"], "death": ["12-0"], "place": ["0-1"]}})");
        record.subtable("entry").set("description", cell);
        record.subtable("objectData").subtable("0-1").set("refId", lying(cell));
        for (const auto& [potion, user] : {std::pair(lying(cell), "0-1"), std::pair(carried(cell), "11-0")}) {
            record.subtable("recordLinks").subtable("potion").subtable(potion).append(user);
            potions.subtable("generatedRecords").set(potion, Table{{"name", "Brew"}});
            potions.subtable("recordLinks").subtable(potion).subtable("cells").append(cell);
        }
        writeJson("cell/" + cell + ".json", record);
        if (delay) timers.set(cell, startTime + *delay);
    }
    // The potions on the floor and in the guard's pocket.
    static std::string lying(const std::string& cell) { return "$drelk_potion_lying in " + cell; }
    static std::string carried(const std::string& cell) { return "$drelk_potion_carried in " + cell; }

    void start() {
        writeJson(timersFile, timers);
        writeJson("recordstore/potion.json", potions);
        startServer();
        admin = join("Admin", Rank::Admin);
    }

    // What the command answers.
    std::string run(std::string_view command) { return run(admin, command); }
    std::string run(const Client& issuer, std::string_view command) {
        forget();
        issuer.say(command);
        return issuer.chatText();
    }

    static void leave(const Client& player, std::string_view cell) {
        player.unloadCell(cell);
        player.set({{"GetCell", "Road"}});
    }

    Value timer(std::string_view cell) const { return readJson(timersFile)[cell]; }
    std::size_t objectsIn(std::string_view cell) const { return cellFile(cell)["objectData"].table()->size(); }
    bool isLinked(const std::string& potion) const {
        return readJson("recordstore/potion.json")["recordLinks"][potion]["cells"][1].isSet();
    }
    // Records without links are deleted when the last player leaves.
    bool outlastsThePlayers(const std::string& potion) {
        if (admin.isConnected()) admin.disconnect();
        return readJson("recordstore/potion.json")["generatedRecords"][potion].isSet();
    }
    PeriodicCellResets& resets() { return game().modules.feature<PeriodicCellResets>(); }

    // Whether, among the host calls since the last command, the players were sent back into the cell before the log
    // line that holds `line`.
    bool returnedBefore(std::string_view cell, std::string_view line) const {
        const std::vector<HostCall>& calls = recorder.calls;
        const auto returned = std::ranges::find_if(
            calls, [&](const HostCall& call) { return call.name == "SetCell" && call.text(1) == cell; });
        const auto logged = std::ranges::find_if(calls, [&](const HostCall& call) {
            return call.isLog() && call.message().find(line) != std::string::npos;
        });
        return returned < logged && logged != calls.end();
    }

    Table timers;
    Table potions;
    Client admin{*this, Pid{0}, "Admin"};
};

}  // namespace drelkan
