// Which addresses a ban closes. Every ban of an address passes `closeAddresses`, and nothing else asks the host to ban
// one. An address stays open while it shelters somebody out of the issuer's reach: a player connected from it now, or
// the owner, whose latest login came from it. Whoever is still connected from a closed address is disconnected.
#pragma once

#include <string>
#include <vector>

#include "lib/utils.h"
#include "records/rank.h"

namespace drelkan {

struct Game;

struct SparedAddress {
    std::string address;
    // The account that it shelters, and whether that player is connected from it or logged in from it last.
    std::string accountName;
    bool isConnected = false;
};

struct AddressClosure {
    Strings closed;
    std::vector<SparedAddress> spared;
};

// The server's own bans (of a refused login, of the list read at start) reach no further than a plain player, so
// that no automatic ban shuts out staff.
inline constexpr Rank serverAsIssuer = Rank::Player;

// Closes each address that shelters nobody out of the issuer's reach, once, in the order given, and says which.
AddressClosure closeAddresses(Game& game, const Strings& addresses, Rank issuer);

// What the issuer of a ban reads about an address that was left open.
std::string describeSpared(const SparedAddress& spared);

}  // namespace drelkan
