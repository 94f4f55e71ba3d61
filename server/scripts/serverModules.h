// Everything that one server consists of. Only the files beside this one see it; a module is handed what it uses.
#pragma once

#include <functional>

#include "chat/animHelper.h"
#include "chat/chatColorHelper.h"
#include "chat/coreChat.h"
#include "chat/guiHelper.h"
#include "chat/playerListHelper.h"
#include "chat/speechHelper.h"
#include "commands/commandHandler.h"
#include "core/backlog.h"
#include "core/banList.h"
#include "core/boundedHost.h"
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
#include "core/shownBoxes.h"
#include "customScripts.h"
#include "events/eventHandler.h"
#include "host/vantor.h"
#include "instancing/privateCellInstances.h"
#include "instancing/questIndexStore.h"
#include "instancing/questItemPhasing.h"
#include "locales/localization.h"
#include "locales/translator.h"
#include "logic/clientVariableScopes.h"
#include "logic/game.h"
#include "logic/loadedCells.h"
#include "logic/logicHandler.h"
#include "logic/packetBuilder.h"
#include "logic/packetReader.h"
#include "logic/players.h"
#include "logic/recordStores.h"
#include "logic/storage.h"
#include "menu/menuHelper.h"
#include "party/groupHelper.h"
#include "party/groupMapHelper.h"
#include "player/positionSafetyHelper.h"
#include "quests/serverQuestSystem.h"
#include "rules/alchemyBottleHelper.h"
#include "rules/deathRecovery.h"
#include "rules/fixCombatGuard.h"
#include "rules/friendlyFire.h"
#include "rules/helperDrelka.h"
#include "rules/objectPlacementPermissions.h"
#include "rules/profileHelper.h"
#include "rules/trainingLimitHelper.h"
#include "serverCore.h"
#include "serverTick.h"
#include "upkeep/contentFixer.h"
#include "upkeep/resetHelrer.h"
#include "upkeep/restartHelper.h"
#include "world/base.h"

namespace drelkan {

// Something that loading does between two modules.
struct LoadStep {
    // The work is done in the constructor and nothing is kept. A member of this type therefore
    // runs its step at its own place in the load order: after the members above it are built, and
    // before those below.
    explicit LoadStep(const std::function<void()>& step) { step(); }
};

// The members stand in load order, which is also the order of their hooks in every event. A constructor may use the
// members above its own; those below it, which `core` and `game` already refer to, it may only remember.
struct ServerModules {
    // Members are initialised in the order of their declaration, whatever the initialiser list
    // says. Moving one changes what its constructor may use, and also the order of destruction,
    // which is the reverse.
    ServerModules(Vantor& host, Environment environment);

    // Every module reaches the host through `vantor`, which bounds the texts of the packet being read.
    Vantor& host;
    // Takes `config` long before it is loaded. Loading the settings itself asks `vantor` for the
    // data path, so that call must work without them.
    BoundedHost vantor{host, config};
    // Has to stand above `files` and `core`, whose initialisers read from it.
    Environment environment;
    // Chosen once by the constructor. Modules should use this and not environment.files, since on
    // Windows the two differ.
    FileLibrary& files;

    // The arguments are matched by position, so a change to Core's fields has to be repeated here
    // in the same order. Most of what is named here is not built yet; Core merely gathers the
    // references.
    Core core{vantor,
              log,
              environment.clock,
              environment.chance,
              files,
              config,
              epilogue,
              backlog,
              jsonInterface,
              localization,
              output,
              shownBoxes,
              customEventHooks,
              customCommandHooks,
              entryPoints,
              dknCore,
              modules,
              vantor};

    // The foundation.
    Log log{vantor};
    // Server::call runs every entry point through this one object, and the modules that put off
    // their writes share it.
    Epilogue epilogue;
    Backlog backlog{log};
    // Shared by the entry points, the event hooks, the menus and the custom modules. Standing
    // above them, it is destroyed after them.
    Registrations registrations;
    EntryPoints entryPoints{log, registrations};
    // Needs `files`, `environment` and `log`, which is why they come first. From here on a
    // constructor may read the settings; if they are unusable, construction ends with an
    // exception.
    Config config = loadConfig(files, environment.settingsFolder, vantor.GetDataPath(), log);
    JsonInterface jsonInterface{files, log, config, epilogue, backlog};
    Players players{epilogue};
    Localization localization{core, players};
    // Runs before the translator and the features are built, so the standard texts are there when
    // their constructors run.
    LoadStep dictionaries{[this] { localization.loadStandardDictionaries(); }};
    Translator output{core, players};
    CustomEventHooks customEventHooks{registrations};
    ShownBoxes shownBoxes{customEventHooks};
    CustomCommandHooks customCommandHooks{customEventHooks, players};
    DknCore dknCore{core};
    ClientDataFiles clientDataFiles{core};
    BanList banList{core};

    // The game layer.
    std::unique_ptr<Storage> storage = bindStorage(core, game, backlog);
    // Must be made before `game`, which is built from the dereferenced pointer. The storage is in
    // turn handed a `game` that does not exist yet, so neither binding it nor making the world may
    // use `game`.
    std::unique_ptr<BaseWorld> worldInstance = storage->makeWorld();
    // As with `core`, the order of the arguments matters, and those from `loadedCells` on are
    // mostly built later. A feature's constructor may reach through `game` for what stands above
    // it, but not for the event-time services further down.
    Game game{
        core,
        players,
        loadedCells,
        recordStores,
        *worldInstance,
        *storage,
        clientDataFiles,
        banList,
        clientVariableScopes,
        logicHandler,
        packetBuilder,
        packetReader,
        serverQuestSystem,
        questItemPhasing,
        contentFixer,
        privateCellInstances,
        deathRecovery,
    };
    LoadedCells loadedCells{epilogue};
    RecordStores recordStores;
    ClientVariableScopes clientVariableScopes;
    PacketBuilder packetBuilder{game};
    PacketReader packetReader{game};
    LogicHandler logicHandler{game};

    // The features.
    ContentFixer contentFixer{game, configHotReload};
    MenuHelper menuHelper{game, registrations};
    QuestIndexStore questIndexStore{game};
    QuestItemPhasing questItemPhasing{game, questIndexStore};
    // Several of these helpers are built further down, so the constructor may not call them. The
    // default commands are registered later, by the `defaultCommands` step, when every helper but
    // resetHelrer is ready.
    CommandHandler commandHandler{game,
                                  {
                                      .guiHelper = guiHelper,
                                      .animHelper = animHelper,
                                      .speechHelper = speechHelper,
                                      .menuHelper = menuHelper,
                                      .fixCombatGuard = fixCombatGuard,
                                      .resetHelrer = resetHelrer,
                                      .groupHelper = groupHelper,
                                  }};
    PrivateCellInstances privateCellInstances{game};
    PositionSafetyHelper positionSafetyHelper{game};
    ObjectPlacementPermissions objectPlacementPermissions{game};
    FixCombatGuard fixCombatGuard{game};
    FriendlyFire friendlyFire{game};
    // This and groupMapHelper refer to each other, so one has to come first. The constructor here
    // may not use the map helper, while the map helper's may use this one.
    GroupHelper groupHelper{game, groupMapHelper};
    DeathRecovery deathRecovery{game, groupHelper};
    ChatColorHelper chatColorHelper{game, coreChat};
    PlayerListHelper playerListHelper{game, guiHelper};
    // Takes trainingLimitHelper from further down, and so may use it only after construction.
    ProfileHelper profileHelper{game, {groupHelper, commandHandler, trainingLimitHelper}};
    GroupMapHelper groupMapHelper{game, groupHelper};
    RestartHelper restartHelper{game};
    AlchemyBottleHelper alchemyBottleHelper{game};
    // Its constructor claims the TRAIN control requests through `game`, so it cannot move above
    // `game`.
    TrainingLimitHelper trainingLimitHelper{game};
    HelperDrelka helperDrelka{game};
    GuiHelper guiHelper{game};
    AnimHelper animHelper{game};
    SpeechHelper speechHelper{game};
    // Stands after the helpers that the commands use, and ahead of the custom scripts, which thus
    // load with the default commands in place.
    LoadStep defaultCommands{[this] { commandHandler.registerDefaultCommands(); }};
    CoreChat coreChat{game};
    // Custom scripts may exempt cells while they load; its hooks come last.
    ResetHelrer resetHelrer{game, privateCellInstances};

    // The operator's scripts.
    ModuleRegistry modules{compiledInModules(environment.modules), game, registrations};
    // Publishing has to come before the custom scripts load, so that they can find these features.
    // A feature meant for scripts must be added to this list as well as declared above.
    LoadStep publishedFeatures{[this] {
        modules.publish(contentFixer, menuHelper, questIndexStore, questItemPhasing, privateCellInstances,
                        positionSafetyHelper, friendlyFire, groupHelper, deathRecovery, profileHelper,
                        alchemyBottleHelper, helperDrelka, groupMapHelper, chatColorHelper, playerListHelper,
                        restartHelper, guiHelper, animHelper, speechHelper, coreChat, resetHelrer);
    }};
    // Runs the operator's code during construction: a script that is missing or fails ends it with
    // an exception, and the members built so far are destroyed.
    LoadStep customScripts{[this] { loadCustomScripts(game); }};

    // What hooks in after them.
    ServerQuestSystem serverQuestSystem{game, groupHelper, privateCellInstances};
    // Given the same folder that `config` was loaded from, so that a reload reads the same
    // settings.
    ConfigHotReload configHotReload{game, environment.settingsFolder};
    // The helper is built above so that scripts can reach it, but it loads only here, once their
    // exemptions are known.
    LoadStep cellResets{[this] { resetHelrer.load(); }};

    // Everything handed over here is already built, so the constructor may use it. Its default
    // validators and handlers wait for OnServerPostInit.
    EventHandler eventHandler{game,
                              {
                                  .menuHelper = menuHelper,
                                  .questIndexStore = questIndexStore,
                                  .questItemPhasing = questItemPhasing,
                                  .privateCellInstances = privateCellInstances,
                                  .commandHandler = commandHandler,
                                  .positionSafetyHelper = positionSafetyHelper,
                                  .groupHelper = groupHelper,
                                  .chatColorHelper = chatColorHelper,
                                  .guiHelper = guiHelper,
                                  .objectPlacementPermissions = objectPlacementPermissions,
                                  .fixCombatGuard = fixCombatGuard,
                                  .profileHelper = profileHelper,
                              }};
    // Takes the whole structure, so it comes last, when all the rest exists, and is destroyed
    // first. It does not run until OnServerInit starts it.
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
