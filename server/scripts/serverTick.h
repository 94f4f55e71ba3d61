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
    void sweepStrayActors();
    // A question to a client that does not answer must not hold a cell's containers for longer than its deadline.
    void lapseContainerQuestions();
    void retryFailedWrites();

    ServerModules& server;
    TimerId updateTimerId{};
    // In ticks. All start run out, so the first tick does their work.
    int settingsCountdown = 0;
    int retryCountdown = 0;
    double strayActorCountdown = 0;
};

}  // namespace drelkan
