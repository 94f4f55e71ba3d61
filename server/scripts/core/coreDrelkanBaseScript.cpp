/*
 * Brings up the base script: `Initialize` checks the data layout through the data manager before
 * it registers itself and that manager. Registering only records a version and a time, while
 * loading goes through `core.modules`, which `SafeRequire` wraps so that a failure becomes a null
 * pointer.
 */
#include "core/coreDrelkanBaseScript.h"

#include "core/core.h"
#include "core/coreDrelkanDataManager.h"
#include "core/dknCore.h"
#include "core/log.h"
#include "host/exitCode.h"
#include "host/vantor.h"

namespace drelkan {
namespace {

constexpr std::size_t longestRegisteredName = 96;
constexpr std::size_t longestRequiredName = 160;

}  // namespace

bool CoreDrelkan_BaseScript::RegisterModule(std::string_view name, std::string_view moduleVersion) {
    if (name.empty() || name.size() > longestRegisteredName) return false;
    // Registering a name again replaces its version and time.
    modules[std::string(name)] = {std::string(moduleVersion), core.clock.now()};
    return true;
}

Module* CoreDrelkan_BaseScript::SafeRequire(std::string_view name, bool allowFailure) {
    // A name that is empty or too long gives null without a log line, unlike a failed load.
    if (name.empty() || name.size() > longestRequiredName) return nullptr;
    try {
        return &core.modules.require(name);
    } catch (const std::exception& error) {
        // `allowFailure` changes only the level of the log line; the caller gets null either way
        // and must check for it.
        core.dknCore.Log(allowFailure ? LogLevel::WARN : LogLevel::ERROR,
                         fmt::format("Could not load module '{}': {}", name, error.what()));
        return nullptr;
    }
}

bool CoreDrelkan_BaseScript::Initialize() {
    // Null both when no such module is found and when the one found is of another type.
    auto* dataManager = dynamic_cast<CoreDrelkan_DataManager*>(core.modules.find(CoreDrelkan_DataManager::moduleName));
    if (!dataManager) {
        core.dknCore.LogError("CoreDrelkan_DataManager is not loaded");
        return false;
    }
    if (!dataManager->ValidateDataLayout()) {
        core.dknCore.LogError("Server data layout validation failed; stopping to avoid profile corruption");
        // Only a failed validation stops the server here; a missing manager just returns false.
        core.vantor.StopServer(exitCode::unusableData);
        return false;
    }
    RegisterModule(moduleName, version);
    RegisterModule(CoreDrelkan_DataManager::moduleName, version);
    core.dknCore.LogInfo("Data manager initialised");
    return true;
}

void CoreDrelkan_BaseScript::logFailure(std::string_view owner, std::string_view event,
                                        const std::exception& error) const {
    core.dknCore.LogError(fmt::format("Callback failure in {} for {}: {}", owner, event, error.what()));
}

}  // namespace drelkan
