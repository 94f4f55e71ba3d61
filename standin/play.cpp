/*
 * Drives a client through common play sequences. The helpers that move or list things store getter
 * answers or build packet tables first, so that the event they send finds its answers ready.
 */
#include "standin/play.h"

#include "host/enumerations.h"
#include "lib/patterns.h"

namespace drelkan {

void signUp(const Client& player, const Table& answers) {
    player.connect(answers);
    player.answer(usualPassword);
    player.send("OnPlayerEndCharGen");
}

void logIn(const Client& player, const Table& answers) {
    player.connect(answers);
    player.answer(usualPassword);
}

void enter(const Client& player, std::string_view cell, const Table& answers) {
    player.set({{"GetCell", cell}, {"IsInExterior", patterns::exteriorCell(cell).has_value()}});
    player.loadCell(cell);
    player.report("OnPlayerCellChange", answers);
}

void reportEmptyCell(const Client& player, std::string_view cell) {
    player.send("OnContainer", {cell},
                {{"GetObjectListContainerSubAction", static_cast<int>(ContainerSubAction::REPLY_TO_REQUEST)}});
    player.send("OnActorList", {cell});
}

Table listOf(std::string_view sizeGetter, const std::vector<Table>& entries, Table packet) {
    packet.set(sizeGetter, entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // Pivots the entries into one table per getter, indexed from 1: entries {"A": 5} and {"A":
        // 7} become A[1] = 5 and A[2] = 7. A getter that an entry lacks leaves its index unset.
        for (const auto& [getter, answer] : entries[i]) packet.subtable(getter).set(i + 1, answer);
    }
    return packet;
}

}  // namespace drelkan
