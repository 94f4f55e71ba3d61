// The event bus: every event of the server, with the arguments that its validators and handlers get.
#pragma once

#include <string>

#include "core/event.h"
#include "host/ids.h"

namespace drelkan {

class Value;

struct CustomEventHooks {
    Registrations& registrations;

    Event<> OnServerInit{registrations, "OnServerInit"};
    Event<> OnServerPostInit{registrations, "OnServerPostInit"};
    // Handlers only. Gets the host's error state or, after a crash, the error message.
    Event<const Value&> OnServerExit{registrations, "OnServerExit"};

    Event<Pid, const std::string&> OnPlayerSendMessage{registrations, "OnPlayerSendMessage"};
    // Handlers only.
    Event<Pid> OnPlayerResurrect{registrations, "OnPlayerResurrect"};
};

}  // namespace drelkan
