// The one door to the host, which owns the process, the connections and the game's packets. The host implements this
// class and calls the server's entry points, one at a time, on one thread. Its functions are listed by area in
// host/functions; what they share is this:
//
// - Every index counts from 0.
// - An entry point reads only the packet that caused it. A player's packet is read through getters that take the pid.
//   Object, actor and world packets are first made current (`ReadReceived...`) and then read by size and index.
// - Each kind of packet has one outgoing list, apart from the received one: clear it, set its pid and cell, set an
//   entry's fields and add the entry, then send. `CopyReceived...ToStore` fills it with what was received.
// - Without flags a send reaches the list's player alone. `sendToOtherPlayers` adds everyone else
//   (`sendToOtherVisitors`: the other visitors of the list's cell) and `skipAttachedPlayer` takes that player out.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "host/enumerations.h"
#include "host/ids.h"
#include "host/signature.h"
#include "lib/table.h"

namespace drelkan {

// What `GetIP` answers once the connection is gone.
inline constexpr std::string_view goneAddress = "UNASSIGNED_SYSTEM_ADDRESS";

class Vantor {
public:
    virtual ~Vantor() = default;

    // Whether the host has the function of that name. Ask before calling one that the lists mark as optional.
    virtual bool Offers(std::string_view function) = 0;

#define VANTOR_GETTER(Result, Name, ...) virtual Result Name(VANTOR_PARAMETERS(__VA_ARGS__)) = 0;
#define VANTOR_CALL(Result, Name, ...) virtual Result Name(VANTOR_PARAMETERS(__VA_ARGS__)) = 0;
#include "host/functions/all.inc"
#undef VANTOR_GETTER
#undef VANTOR_CALL
};

}  // namespace drelkan
