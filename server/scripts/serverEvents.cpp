#include "serverModules.h"

namespace drelkan {

void addEventEntryPoints(ServerModules& server) {
    server.entryPoints.add("OnPlayerResurrect",
                           [&server](Pid pid) { server.customEventHooks.OnPlayerResurrect.triggerHandlers({}, pid); });
}

}  // namespace drelkan
