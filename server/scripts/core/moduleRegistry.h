// Custom scripts and optional components: modules that are compiled in and started by name. The registry owns what it
// has loaded, and a loaded module stays where it is until the server ends.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace drelkan {

class Registrations;
struct Game;

class Module {
public:
    virtual ~Module() = default;

    // Runs after the constructor, and again at every reload: the place to read settings and data files. The hooks,
    // commands and entry points of the first load keep their places for good; what a reload registers is dropped.
    virtual void load() {}
};

using ModuleFactory = std::function<std::unique_ptr<Module>(Game&)>;
using ModuleCatalog = std::map<std::string, ModuleFactory, std::less<>>;

// The factory of a module that is constructed from the game: `{"greeter", &makeModule<Greeter>}`.
template <typename T>
std::unique_ptr<Module> makeModule(Game& game) {
    return std::make_unique<T>(game);
}

class ModuleRegistry {
public:
    // `game` is only handed to the factories, so it may still be under construction.
    ModuleRegistry(ModuleCatalog catalog, Game& game, Registrations& registrations);
    ~ModuleRegistry();

    // Starts nothing.
    bool doesModuleExist(std::string_view name) const;
    // Null unless the module is loaded.
    Module* find(std::string_view name) const;

    // Loads the module unless it is loaded. Throws when there is none of that name or its loading fails; whatever it
    // had registered by then is taken back.
    Module& require(std::string_view name);
    template <typename T>
    T& require() {
        return dynamic_cast<T&>(require(T::moduleName));
    }
    // As `require`, but a failure gives null and is not logged.
    Module* prequire(std::string_view name);
    // Runs `load` of a loaded module again. Throws what that throws; the module stays in use either way.
    void reload(Module& module);

    // The server's own features, as custom scripts reach them: `game.modules.feature<GroupHelper>()`. Throws for one
    // that was not published.
    template <typename T>
    T& feature() const {
        return *static_cast<T*>(features.at(typeid(T)));
    }
    template <typename... T>
    void publish(T&... published) {
        (features.emplace(typeid(T), &published), ...);
    }

private:
    struct Loaded {
        std::string name;
        std::unique_ptr<Module> module;
    };

    std::unique_ptr<Module> start(const ModuleFactory& factory);

    ModuleCatalog catalog;
    Game& game;
    Registrations& registrations;
    // In the order in which they finished loading, so each comes after those that it required.
    std::vector<Loaded> loaded;
    std::vector<std::string_view> loading;
    std::map<std::type_index, void*> features;
};

}  // namespace drelkan
