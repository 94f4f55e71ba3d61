// The work that the server does by itself, once a second.
#pragma once

#include "host/ids.h"

namespace drelkan {

struct ServerModules;

class ServerTick {
public:
    explicit ServerTick(ServerModules& server) : server(server) {}

    void start();

private:
    void UpdateTime();
    void pollSettings();

    ServerModules& server;
    TimerId updateTimerId{};
    // In ticks. Starts run out, so the first tick polls.
    int settingsCountdown = 0;
};

}  // namespace drelkan
