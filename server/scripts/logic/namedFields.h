// Whom and what a client may name. A packet speaks for its sender, and some of its fields name another player, a cell,
// a region or what caused the packet. Each getter that answers one of those has its row here, with the rule for what it
// names and why; the checks take their rule from this table by the getter's name, so that a field that names someone
// cannot be read without a rule, and a test fails on a getter of such a kind that has no row.
#pragma once

#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "host/ids.h"

namespace drelkan {

class BaseCell;
class BasePlayer;
struct Game;

enum class NameRule {
    // The sender itself, or nobody.
    SenderOnly,
    // A visitor of the packet's cell or, out of doors, of a loaded cell beside it: someone the sender can see.
    WithinReach,
    // The region's authority, whose client runs the region's weather.
    RegionAuthority,
    // No client may name it.
    Refused,
    // The sender's report of its own character: where it is, or where its Mark lies. It is kept for the sender alone,
    // or widens nothing that the cell gate does not allow.
    SendersOwn,
    // Where actors that follow a player arrive. The origin's gate vouches for them; the destination is loaded for the
    // change, and a private copy of another account is refused there too.
    FollowersDestination,
    // What the client says caused the packet. It widens nothing: a cell's objects and containers change only in a cell
    // that the sender has loaded, and a console origin needs the console right.
    SendersWord,
    // Only written to the log: the packet changes nothing that the named one owns.
    LoggedOnly,
    // The host's own answer, not a field of any packet.
    HostsOwn,
};

struct NamedField {
    std::string_view getter;
    // Empty for every packet; otherwise this row rules the getter in that packet alone, before the general row.
    std::string_view packet;
    NameRule rule;
    std::string_view why;
};

// clang-format off
inline constexpr NamedField namedFields[] = {
    {"GetActorAITargetPid", "", NameRule::WithinReach,
     "an actor turns only on someone it can reach; otherwise the packet is refused whole"},
    {"GetActorKillerPid", "", NameRule::WithinReach,
     "a kill pays its killer and the killer's group in the cell; a killer out of reach is dropped and the death is "
     "nobody's kill"},
    {"GetActorSpellsActiveCasterPid", "", NameRule::WithinReach,
     "a player casts only on what is near; otherwise the packet is refused whole"},
    {"GetObjectPid", "ClientScriptLocal", NameRule::SenderOnly,
     "a client runs the scripts of its own character alone; locals about another are not stored"},
    {"GetObjectPid", "ConsoleCommand", NameRule::LoggedOnly,
     "a console command runs on the sender's own client, and its targets are only logged"},
    {"GetObjectPid", "", NameRule::WithinReach,
     "a player in an activation, hit or sound is someone the sender sees; otherwise the packet is refused whole"},
    {"GetObjectActivatingPid", "", NameRule::SenderOnly,
     "a client reports what its own character activates; otherwise the packet is refused whole"},
    {"GetObjectHittingPid", "", NameRule::WithinReach,
     "a hit marks its hitter as in combat; a hitter out of reach refuses the packet whole"},
    {"GetObjectSummonerPid", "", NameRule::SenderOnly,
     "a summon fights for its summoner's group, which cannot hurt it; another player named as summoner is dropped, "
     "and the creature has no player summoner"},
    {"GetPlayerKillerPid", "", NameRule::WithinReach,
     "everyone is told who killed the dead; a killer out of reach is not named"},
    {"GetSpellsActiveCasterPid", "", NameRule::WithinReach,
     "a spell on the sender's character was cast by someone near; otherwise the packet is refused whole"},
    {"GetLastPlayerId", "", NameRule::HostsOwn, "the highest slot that the host has, asked at start"},
    {"GetCell", "", NameRule::SendersOwn,
     "where the sender's own character is; a cell changes only through the cell gate, which checks it"},
    {"GetMarkCell", "", NameRule::SendersOwn, "kept in the sender's record and sent back to the sender alone"},
    {"GetActorCell", "", NameRule::FollowersDestination,
     "actors that follow a player arrive where the player went; the origin must be the sender's"},
    {"GetRegion", "", NameRule::SendersOwn,
     "the region of the sender's own character, which makes it a visitor there; the authority passes only by ping"},
    {"GetWeatherRegion", "", NameRule::RegionAuthority,
     "the region's weather runs on its authority's client; from anyone else it is refused"},
    {"GetObjectListOrigin", "", NameRule::SendersWord,
     "the sender's own word: it widens nothing; cell changes need the cell loaded, console origin needs the console "
     "right (logic/cellGate.h says what reaches further)"},
};
// clang-format on

// The rule of a getter, found when the program is compiled: a check that names a getter without a row does not build.
consteval NameRule ruleOf(std::string_view getter, std::string_view packet = "") {
    for (const NamedField& field : namedFields) {
        if (field.getter == getter && field.packet == packet) return field.rule;
    }
    for (const NamedField& field : namedFields) {
        if (field.getter == getter && field.packet.empty()) return field.rule;
    }
    throw std::logic_error("a getter that names something needs its row in namedFields");
}

// Whether a packet of `sender` about `cell` may name `named` under a rule that names a player. Without a cell only the
// sender is within reach. `LoggedOnly` allows anyone, and a rule that names no player allows nobody.
bool mayName(const Game& game, NameRule rule, const BasePlayer& sender, const BaseCell* cell, Pid named);

// Whether a packet of `sender` may name the region `regionName` under a rule that names a region.
bool mayNameRegion(const Game& game, NameRule rule, const BasePlayer& sender, const std::string& regionName);

// Whether `pid` is a visitor of `cell` or, when it is an exterior cell, of a loaded exterior cell beside it.
bool isWithinReach(const Game& game, const BaseCell& cell, Pid pid);

}  // namespace drelkan
