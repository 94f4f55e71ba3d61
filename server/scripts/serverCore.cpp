/*
 * Builds the modules from the host and its environment, and runs each named entry point inside the
 * epilogue, which sees to the writes the call asked for.
 */
#include "serverCore.h"

#include <stdexcept>

#include "serverModules.h"

namespace drelkan {
namespace {

// The standard file functions of Windows cannot open every name that a player or a cell may have.
FileLibrary& chooseFileLibrary(Vantor& vantor, const Environment& environment) {
    if (vantor.GetOperatingSystemType() != "Windows") return environment.files;
    if (!environment.wideio) throw std::runtime_error("A host on Windows must supply the file library wideio");
    return *environment.wideio;
}

}  // namespace

ServerModules::ServerModules(Vantor& host, Environment environment)
    : host(host), environment(std::move(environment)), files(chooseFileLibrary(host, this->environment)) {
    // The body runs once every member is built, so the entry points find complete modules.
    addLifeCycleEntryPoints(*this);
    addEventEntryPoints(*this);
}

Server::Server(Vantor& vantor, Environment environment)
    : modules(std::make_unique<ServerModules>(vantor, std::move(environment))) {}

// Defined here because the header only declares ServerModules, and unique_ptr needs the complete
// type to delete it.
Server::~Server() = default;

bool Server::call(std::string_view entryPoint, std::span<const Value> args) {
    bool exists = false;
    const auto dispatch = [&] { exists = modules->entryPoints.call(entryPoint, args); };
    modules->epilogue.run(std::cref(dispatch));
    return exists;
}

Core& Server::core() {
    return modules->game;
}

Game& Server::game() {
    return modules->game;
}

}  // namespace drelkan
