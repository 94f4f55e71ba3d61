// What the tests of replays and actors share: cell files written by hand, and the packets of an actor's life.
#pragma once

#include <fmt/core.h>

#include "host/enumerations.h"
#include "host/ids.h"
#include "support/gameTest.h"

namespace drelkan {

inline constexpr int guardNumber = 7;
inline constexpr UniqueIndex guardIndex{guardNumber, 0};

// A packet about the guard alone.
inline Table aboutGuard(Table answers = {}) {
    answers.set("GetActorRefId", "guard");
    answers.set("GetActorRefNum", guardNumber);
    return actors({answers});
}

inline Table aiPackage(AiAction action, const Client& target) {
    return {{"GetActorAIAction", static_cast<int>(action)},
            {"DoesActorHaveAITarget", true},
            {"DoesActorHavePlayerAITarget", true},
            {"GetActorAITargetPid", valueOf(target.pid)}};
}

// The packets about objects and actors that the player has received, in order.
inline Strings cellPackets(const Client& player) {
    Strings names;
    for (const SentPacket& packet : player.packets()) {
        if (packet.fields.contains("SetObjectListCell") || packet.fields.contains("SetActorListCell")) {
            names.push_back(packet.function.substr(std::string_view("Send").size()));
        }
    }
    return names;
}

class CellTest : public GameTest {
protected:
    // A cell whose containers and actors are known. In `objectData`, HERE stands for a location near the origin.
    void storeCell(std::string_view cell, std::string_view objectData, std::string_view packets) {
        constexpr std::string_view here = R"({"posX": 1, "posY": 2, "posZ": 3, "rotX": 4, "rotY": 5, "rotZ": 6})";
        writeText(fmt::format("cell/{}.json", cell), fmt::format(R"({{"entry": {{"description": "{}"}},
                                   "loadState": {{"hasFullActorList": true, "hasFullContainerData": true}},
                                   "objectData": {}, "packets": {}}})",
                                                                 cell, replaceAll(objectData, "HERE", here), packets));
    }

    // Nil also when the cell has no file, as one that holds nothing.
    Value stored(std::string_view cell, UniqueIndex object = guardIndex) const {
        if (!hasFile(fmt::format("cell/{}.json", cell))) return {};
        return cellFile(cell)["objectData"][object.text()];
    }

    Strings listed(std::string_view cell, std::string_view list) const {
        Strings indexes;
        const Value file = cellFile(cell);
        if (const Table* entries = file["packets"][list].table()) {
            for (const auto& [position, index] : *entries) indexes.push_back(index.toString());
        }
        return indexes;
    }

    // Has the server write the cell as it holds it.
    void flush(const Client& visitor, std::string_view cell) { visitor.send("OnActorList", {cell}); }

    // A new player with these cells loaded and an empty inbox.
    Client visitorOf(std::string name, std::initializer_list<std::string_view> cells) {
        const Client player = join(std::move(name));
        for (const std::string_view cell : cells) player.loadCell(cell);
        player.forget();
        return player;
    }
};

}  // namespace drelkan
