/*
 * Builds the catalog of modules that can be required by name, then requires the ones that the
 * configuration lists, in that order.
 */
#include "customScripts.h"

#include <fmt/core.h>

#include <stdexcept>

#include "core/config.h"
#include "core/coreDrelkanBaseScript.h"
#include "core/coreDrelkanDataManager.h"
#include "logic/game.h"

namespace drelkan {

ModuleCatalog compiledInModules(ModuleCatalog embedders) {
    // A custom script that is built with the server gets a line here.
    embedders.emplace(CoreDrelkan_BaseScript::moduleName, &makeModule<CoreDrelkan_BaseScript>);
    // An entry that is already there stays, so an embedder's module of the same name keeps its
    // place.
    embedders.emplace(CoreDrelkan_DataManager::moduleName, &makeModule<CoreDrelkan_DataManager>);
    return embedders;
}

void loadCustomScripts(Core& core) {
    for (const std::string& name : core.config.customScripts) {
        try {
            core.modules.require(name);
        } catch (const std::exception& error) {
            // The name is added here because the caught error may not say which script failed.
            throw std::runtime_error(fmt::format("Could not load the custom script '{}': {}", name, error.what()));
        }
    }
}

}  // namespace drelkan
