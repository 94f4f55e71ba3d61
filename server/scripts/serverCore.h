// The server as its host sees it: construct one, then call its entry points by name, one at a time.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "core/core.h"
#include "core/moduleRegistry.h"

namespace drelkan {

class Value;
struct ServerModules;

// What the server takes from the program around it. All that is referred to here outlives the server.
struct Environment {
    const Clock& clock;
    Chance& chance;
    FileLibrary& files;
    // Takes the place of `files` on a host that reports "Windows", where it must be given.
    FileLibrary* wideio = nullptr;
    // The folder that holds config.toml.
    std::string settingsFolder = "server/scripts";
    // The embedder's own custom scripts, beside the modules that the server brings.
    ModuleCatalog modules;
};

class Server {
public:
    // Loads every module. Throws when that fails: unusable settings, or a custom script that is missing or fails.
    Server(Vantor& vantor, Environment environment);
    ~Server();

    // False when there is no such entry point. The writes that the call asked for are done when it returns. An error
    // that escapes is the host's cue to call "OnServerScriptCrash".
    bool call(std::string_view entryPoint, std::span<const Value> args = {});

    Core& core();
    Game& game();

private:
    std::unique_ptr<ServerModules> modules;
};

}  // namespace drelkan
