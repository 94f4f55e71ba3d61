#pragma once

namespace drelkan {

// A higher rank includes the lower ones.
enum class Rank { Player, Moderator, Admin, Owner };

// Kicks and bans reach only lower ranks, so that nobody can lock out those who could undo it: nobody reaches an admin
// or the owner, and only an admin reaches a moderator.
constexpr bool isOutOfReach(Rank target, Rank issuer) {
    return target >= Rank::Admin || (target >= Rank::Moderator && issuer < Rank::Admin);
}

}  // namespace drelkan
