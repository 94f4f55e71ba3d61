/*
 * Loads compiled-in modules by name. `require` looks among the loaded ones, then in the catalog,
 * and `start` builds and loads a new one under a trial of its registrations. A module that
 * requires another while it starts comes back into `require`, so `loading` holds the names under
 * way and the inner module enters `loaded` first.
 */
#include "core/moduleRegistry.h"

#include <fmt/core.h>

#include <algorithm>
#include <stdexcept>

#include "core/registrations.h"

namespace drelkan {

ModuleRegistry::ModuleRegistry(ModuleCatalog catalog, Game& game, Registrations& registrations)
    : catalog(std::move(catalog)), game(game), registrations(registrations) {}

ModuleRegistry::~ModuleRegistry() {
    // The latest first, since it may be using earlier ones.
    while (!loaded.empty()) loaded.pop_back();
}

bool ModuleRegistry::doesModuleExist(std::string_view name) const {
    return catalog.contains(name);
}

Module* ModuleRegistry::find(std::string_view name) const {
    const auto found = std::ranges::find(loaded, name, &Loaded::name);
    // The pointer stays good when `loaded` grows, since the vector moves only the owning pointers.
    return found == loaded.end() ? nullptr : found->module.get();
}

Module& ModuleRegistry::require(std::string_view name) {
    if (Module* module = find(name)) return *module;
    const auto entry = catalog.find(name);
    if (entry == catalog.end()) throw std::runtime_error(fmt::format("module '{}' not found", name));
    // If a requires b and b requires a, the second call for a ends here instead of recursing
    // forever.
    if (std::ranges::find(loading, name) != loading.end()) {
        throw std::runtime_error(fmt::format("module '{}' requires itself", name));
    }

    // A view of the catalog's key, which does not depend on how long the caller's `name` lives.
    loading.push_back(entry->first);
    try {
        auto module = start(entry->second);
        loaded.push_back({entry->first, std::move(module)});
    } catch (...) {
        loading.pop_back();
        throw;
    }
    loading.pop_back();
    return *loaded.back().module;
}

Module* ModuleRegistry::prequire(std::string_view name) {
    try {
        return &require(name);
    } catch (const std::exception&) {
        return nullptr;
    }
}

void ModuleRegistry::reload(Module& module) {
    // `keep` is not called on this trial, unlike the one in `start`.
    const Registrations::Trial neverKept(registrations);
    module.load();
}

std::unique_ptr<Module> ModuleRegistry::start(const ModuleFactory& factory) {
    Registrations::Trial trial(registrations);
    auto module = factory(game);
    if (!module) throw std::runtime_error("the factory gave no module");
    module->load();
    trial.keep();
    return module;
}

}  // namespace drelkan
