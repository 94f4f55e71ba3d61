// For custom scripts: a list of who is loaded, and ways to load modules and hook events that contain a failure.
#pragma once

#include <exception>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>

#include "core/event.h"
#include "core/moduleRegistry.h"
#include "lib/clock.h"

namespace drelkan {

struct Core;

class CoreDrelkan_BaseScript : public Module {
public:
    static constexpr std::string_view moduleName = "CoreDrelkan_BaseScript";
    static constexpr std::string_view version = "1.1";

    struct Registration {
        std::string version;
        Timestamp registeredAt = 0;
    };
    using Modules = std::map<std::string, Registration>;

    explicit CoreDrelkan_BaseScript(Core& core) : core(core) {}

    // False unless the name has 1 to 96 bytes.
    bool RegisterModule(std::string_view name, std::string_view moduleVersion = "unknown");
    Modules& GetModules() { return modules; }

    // Null, after a warning or an error in the log, when the module cannot be loaded.
    Module* SafeRequire(std::string_view name, bool allowFailure = false);

    // What the callback throws is logged under the owner's name, and the event goes on.
    template <typename... Args, typename F>
    void RegisterValidator(std::string owner, Event<Args...>& event, F callback) {
        event.registerValidator(protect(std::move(owner), event, std::move(callback)));
    }
    template <typename... Args, typename F>
    void RegisterHandler(std::string owner, Event<Args...>& event, F callback) {
        event.registerHandler(protect(std::move(owner), event, std::move(callback)));
    }

    // Needs the data manager to be loaded. Stops the server when the data folders cannot be written.
    bool Initialize();

private:
    template <typename... Args, typename F>
    auto protect(std::string owner, const Event<Args...>& event, F callback) const {
        static_assert(takesStatus<F, Args...>, "a callback takes the status and then the event's arguments");
        using Result = std::invoke_result_t<F&, EventStatus&, Args...>;
        return [this, owner = std::move(owner), &event, callback = std::move(callback)](
                   EventStatus& status, Args... args) mutable -> Result {
            try {
                return callback(status, args...);
            } catch (const std::exception& error) {
                logFailure(owner, event.name(), error);
                return Result();
            }
        };
    }

    void logFailure(std::string_view owner, std::string_view event, const std::exception& error) const;

    Core& core;
    Modules modules;
};

}  // namespace drelkan
