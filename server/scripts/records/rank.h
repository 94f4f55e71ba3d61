#pragma once

namespace drelkan {

// A higher rank includes the lower ones.
enum class Rank { Player, Moderator, Admin, Owner };

// Kicks and bans reach only lower ranks, so that nobody can lock out those who could undo it: nobody reaches an admin
// or the owner, and only an admin reaches a moderator.
constexpr bool isOutOfReach(Rank target, Rank issuer) {
    return target >= Rank::Admin || (target >= Rank::Moderator && issuer < Rank::Admin);
}

// Every other deed on a player reaches everyone up to the issuer's own rank: staff act on their equals, and the owner
// on everyone.
constexpr bool isAboveIssuer(Rank target, Rank issuer) {
    return target > issuer;
}

}  // namespace drelkan
