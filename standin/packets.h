// Follows the calls that build outgoing lists and says what each send carried.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "standin/event.h"

namespace drelkan {

// Values lie under the name of the setter that gave them, less the pid of a player's own packet:
//
//   fields["SetObjectListCell"]              one value
//   entries[0]["SetObjectPosition"][3]       several values are an array, from 1 as in every table
//   fields["SetAttributeBase"][0]            a setter of one slot, id or name among many is keyed by it
//   entries[0]["refId"]                      the arguments of the call that added the entry, by parameter name
//   entries[0]["AddContainerItem"][1]        the parts of an entry are an array of tables, made in the same way
//
// A packet about a player's state holds what was set since the last one of its kind. A call that needs no list, such
// as `PlaySpeech`, has its arguments as fields, by parameter name.
struct SentPacket {
    std::string function;
    // The pid that the send, or its list, names.
    std::optional<Pid> about;
    Table fields;
    std::vector<Table> entries;
    // A relayed packet is the received one passed on. It has no entries; `received` holds its getters' answers.
    bool relayed = false;
    Table received;

    // The value under that name in each entry.
    Values column(std::string_view name) const;
};

class PacketAssembler {
public:
    void onEvent(const HostEvent& event);
    // The packet, when the call sends one. Chat lines and dialogs are none.
    std::optional<SentPacket> onCall(const HostCall& call);

    struct Kind;

private:
    SentPacket relayOfReceived() const;
    SentPacket& listOf(const Kind* kind, std::optional<Pid> pid);

    // By the player whose list it is, none for the shared ones, and by kind.
    std::map<std::optional<Pid>, std::map<const Kind*, SentPacket>> lists;
    // The entry being filled belongs to no player until it is added: its setters may take no pid.
    std::map<const Kind*, Table> nextEntries;
    HostEvent current;
};

}  // namespace drelkan
