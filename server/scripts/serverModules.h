// Everything that one server consists of. Only the files beside this one see it; a module is handed what it uses.
#pragma once

#include <functional>

#include "core/banList.h"
#include "core/clientDataFiles.h"
#include "core/config.h"
#include "core/configFile.h"
#include "core/configHotReload.h"
#include "core/customCommandHooks.h"
#include "core/customEventHooks.h"
#include "core/dknCore.h"
#include "core/entryPoints.h"
#include "core/epilogue.h"
#include "core/jsonInterface.h"
#include "core/log.h"
#include "core/moduleRegistry.h"
#include "customScripts.h"
#include "host/vantor.h"
#include "locales/localization.h"
#include "locales/translator.h"
#include "logic/game.h"
#include "serverCore.h"
#include "serverTick.h"

namespace drelkan {

// Something that loading does between two modules.
struct LoadStep {
    explicit LoadStep(const std::function<void()>& step) { step(); }
};

class EmptyRoster final : public Roster {
public:
    std::vector<Pid> pids() const override { return {}; }
    std::optional<std::string> accountNameOf(Pid) const override { return std::nullopt; }
    std::optional<Rank> staffRankOf(Pid) const override { return std::nullopt; }
    std::optional<Language> languageOf(Pid) const override { return std::nullopt; }
    bool setLanguage(Pid, Language) override { return false; }
};

// The members stand in load order, which is also the order of their hooks in every event. A constructor may use the
// members above its own; those below it, which `game` already refers to, it may only remember.
struct ServerModules {
    ServerModules(Vantor& vantor, Environment environment);

    Vantor& vantor;
    Environment environment;
    FileLibrary& files;

    Game game{
        {vantor, log, environment.clock, environment.chance, files, config, epilogue, jsonInterface, localization,
         output, customEventHooks, customCommandHooks, entryPoints, dknCore, modules},
        clientDataFiles,
        banList,
    };

    // The foundation.
    Log log{vantor};
    Epilogue epilogue;
    Registrations registrations;
    EntryPoints entryPoints{log, registrations};
    Config config = loadConfig(files, environment.settingsFolder, vantor.GetDataPath());
    JsonInterface jsonInterface{files, log, config, epilogue};
    EmptyRoster roster;
    Localization localization{game, roster};
    LoadStep dictionaries{[this] { localization.loadStandardDictionaries(); }};
    Translator output{game, roster};
    CustomEventHooks customEventHooks{registrations};
    CustomCommandHooks customCommandHooks{customEventHooks, roster};
    DknCore dknCore{game};
    ClientDataFiles clientDataFiles{game};
    BanList banList{game};

    // The operator's scripts.
    ModuleRegistry modules{compiledInModules(environment.modules), game, registrations};
    LoadStep customScripts{[this] { loadCustomScripts(game); }};

    // What hooks in after them.
    ConfigHotReload configHotReload{game, environment.settingsFolder};
    ServerTick tick{*this};
};

// Start-up, the content-file request, shut-down and crash.
void addLifeCycleEntryPoints(ServerModules& server);
// One for each client event that the host reports.
void addEventEntryPoints(ServerModules& server);

// Tells the host the rules that the settings lay down.
void applyServerRules(ServerModules& server);
// Brings the host and the players up to date after the settings file has been reloaded.
void applyLiveSettings(ServerModules& server);

}  // namespace drelkan
