// Which addresses a ban closes. Every ban of an address passes `AddressBans::close`, and nothing else asks the host to
// ban one. An address stays open while it shelters somebody out of the issuer's reach: a player connected from it now,
// or an account whose latest login came from it. A text that is no address is closed only when an operator wrote it
// into the list by hand. Whoever is still connected from a closed address is disconnected.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/banList.h"
#include "lib/utils.h"
#include "records/rank.h"

namespace drelkan {

class BasePlayer;
struct Game;

struct SparedAddress {
    std::string address;
    // The account that it shelters, and whether that player is connected from it or logged in from it last.
    std::string accountName;
    bool isConnected = false;
    // The accounts could not be read, so nobody can tell whom the address shelters. `accountName` is empty.
    bool isUnchecked = false;
};

struct AddressClosure {
    Strings closed;
    std::vector<SparedAddress> spared;
    // Texts that are no address, which stay open.
    Strings passedOver;
};

// The server's own bans (of a refused login, of the list read at start) reach no further than a plain player, so
// that no automatic ban shuts out staff.
inline constexpr Rank serverAsIssuer = Rank::Player;

class AddressBans {
public:
    explicit AddressBans(Game& game) : game(game) {}

    // Closes each address that shelters nobody out of the issuer's reach, once, in the order given, and says which.
    AddressClosure close(const Strings& addresses, Rank issuer, BanSource source = BanSource::Account);
    // Of one who leaves: the rank and the address of the login that has just ended.
    void noteDeparture(const BasePlayer& player);

private:
    struct Shelter {
        std::string accountName;
        Rank rank = Rank::Player;
        std::string lastAddress;
    };

    std::optional<SparedAddress> shelterAt(const std::string& address, Rank issuer);
    // Read from every account when first needed, and then kept as players leave. By lower-case account name; staff
    // only, since nobody else is out of anybody's reach. Null, and read again next time, while the accounts cannot be
    // listed.
    std::map<std::string, Shelter>* offlineStaff();

    Game& game;
    std::optional<std::map<std::string, Shelter>> staff;
};

// What the issuer of a ban reads about an address that was left open.
std::string describeSpared(const SparedAddress& spared);
// And about a text that was not closed because it is no address.
std::string describePassedOver(const std::string& text);

}  // namespace drelkan
