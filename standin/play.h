// What a game client does of its own accord, for tests and benchmarks.
#pragma once

#include <string_view>
#include <vector>

#include "standin/client.h"

namespace drelkan {

inline constexpr std::string_view usualPassword = "secret";

// Connects, registers and ends character creation.
void signUp(const Client& player, const Table& answers = {});
// Connects and answers the login dialog.
void logIn(const Client& player, const Table& answers = {});

// Loads the cell and reports that the character is in it. `answers` may give a position or a region.
void enter(const Client& player, std::string_view cell, const Table& answers = {});
// Answers the server's requests for the cell's containers and actors: it has none.
void reportEmptyCell(const Client& player, std::string_view cell);

// A packet from its entries, each of which maps getters to their answers. `packet` holds those about the whole list.
Table listOf(std::string_view sizeGetter, const std::vector<Table>& entries, Table packet = {});
inline Table objects(const std::vector<Table>& entries, Table packet = {}) {
    return listOf("GetObjectListSize", entries, std::move(packet));
}
inline Table actors(const std::vector<Table>& entries, Table packet = {}) {
    return listOf("GetActorListSize", entries, std::move(packet));
}

}  // namespace drelkan
