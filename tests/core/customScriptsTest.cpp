/*
 * Loads scripted modules into a running test server and checks what they leave behind, and then
 * puts the base script and the data manager through failures, bad paths and damaged files. In
 * CustomScripts a factory records its name from each hook it registers, so the order of those
 * names shows who is registered where after a reload or a failed load. ScriptServices starts the
 * server in its constructor and clears the log, which lets its tests compare complete lists of log
 * lines. Scripts and settings that a start should see have to be in place before startServer.
 */
#include "core/coreDrelkanBaseScript.h"
#include "core/coreDrelkanDataManager.h"
#include "core/customCommandHooks.h"
#include "core/customEventHooks.h"
#include "core/entryPoints.h"
#include "core/script.h"
#include "serverCore.h"
#include "support/serverTest.h"

namespace drelkan {
namespace {

using DataManager = CoreDrelkan_DataManager;

class CustomScripts : public ServerTest {
protected:
    // Hooks an event, a command and a timer, and then fails if `failing` names it.
    ModuleFactory hooking(const std::string& name) {
        // `this` is captured, so `failing` is read at every load and not when the factory is made.
        // A test can therefore let one load of a script succeed and the next one fail.
        return script([this, name](Game& game) {
            ++loads;
            const auto note = [this, name](const auto&...) { seen.push_back(name); };
            game.customEventHooks.OnPlayerResurrect.registerHandler([note](EventStatus&, Pid pid) { note(pid); });
            game.customCommandHooks.registerCommand("shared", note);
            game.entryPoints.add("On" + name, [] {});
            // The throw comes after every registration, so a failed load has hooks, a command and
            // an entry point to take back.
            if (failing == name) throw std::runtime_error("no luck");
        });
    }

    // The scripts that hear the event, and then the one that owns the command.
    Strings hooks() {
        seen.clear();
        send("OnPlayerResurrect", {0});
        // The command has a single owner, so this adds one name to those of the event's handlers.
        // With "first" and "second" loaded in that order the result is first, second, second.
        server().core().customCommandHooks.getCallback("shared")(Pid{0}, {});
        return seen;
    }

    ModuleRegistry& registry() { return server().core().modules; }

    std::string failing;
    // Counted before the possible throw, so failed loads are included.
    int loads = 0;
    Strings seen;
};

TEST_F(CustomScripts, AReloadNeitherDuplicatesNorReordersHooksEvenWhenItFails) {
    addCustomScript("second", hooking("second"));
    addCustomScript("first", hooking("first"));
    // The order of this list decides, not that of the addCustomScript calls. The repeated "first"
    // must not load again, or it would hear the event twice and own the command.
    setSetting("customScripts", Table::array({"first", "second", "first"}));
    startServer();
    EXPECT_THAT(hooks(), ElementsAre("first", "second", "second"));

    // Plain registration would now put "first" behind "second" and hand it the command. A reload
    // has to keep the old places.
    registry().reload(*registry().find("first"));
    failing = "first";
    EXPECT_THROW(registry().reload(*registry().find("first")), std::runtime_error);

    // Two loads at the start, one good reload and one failed reload.
    EXPECT_EQ(loads, 4);
    EXPECT_THAT(hooks(), ElementsAre("first", "second", "second"));
    // The entry point of the last good load is still there after the failed one.
    EXPECT_TRUE(server().call("Onfirst"));
}

TEST_F(CustomScripts, AFailedLoadLeavesNothingBehindButTheModulesThatItRequired) {
    // Entries in `modules` can be required by name but are not listed as custom scripts, so the
    // start loads none of them.
    modules["late"] = hooking("late");
    modules["needed"] = hooking("needed");
    modules["circular"] = script([](Game& game) {
        game.modules.require("needed");
        // The module requires itself while it is still loading, which fails. By then "needed" has
        // loaded completely, and it stays.
        game.modules.require("circular");
    });
    startServer();
    EXPECT_TRUE(registry().doesModuleExist("late"));
    EXPECT_FALSE(registry().doesModuleExist("../late"));
    // Asking whether a module exists must not load it.
    EXPECT_EQ(loads, 0);

    failing = "late";
    for (const char* name : {"circular", "late", "absent"}) EXPECT_EQ(registry().prequire(name), nullptr) << name;
    // "late" had registered all its hooks before it threw. None of them is heard, and the command
    // is back with "needed".
    EXPECT_THAT(hooks(), ElementsAre("needed", "needed"));
    EXPECT_FALSE(server().call("Onlate"));

    failing.clear();
    // A failed load is not remembered, so the same name can be tried again. This time "late"
    // registers last and takes over the command.
    EXPECT_NE(registry().prequire("late"), nullptr);
    EXPECT_THAT(hooks(), ElementsAre("needed", "late", "late"));
}

TEST_F(CustomScripts, AListedScriptThatCannotBeLoadedRefusesTheStart) {
    setSetting("customScripts", Table::array({"absent"}));
    // A script named in the settings is not optional: unlike prequire, which answers null, the
    // start throws and names the script.
    EXPECT_THAT([&] { startServer(); }, ThrowsMessage<std::runtime_error>(HasSubstr("custom script 'absent'")));
}

class ScriptServices : public ServerTest {
protected:
    ScriptServices() {
        startServer();
        forget();
    }

    CoreDrelkan_BaseScript& baseScript() { return server().core().modules.require<CoreDrelkan_BaseScript>(); }
    DataManager& dataManager() { return server().core().modules.require<DataManager>(); }
};

TEST_F(ScriptServices, FailuresOfCallbacksAndLoadsAreContained) {
    auto& event = server().core().customEventHooks.OnPlayerResurrect;
    // A validator that throws gives no verdict and does not stop the chain. The refusal from "inn"
    // still counts, which gives {false, true}: no default action, but custom handlers run.
    baseScript().RegisterValidator("shop", event, [](EventStatus&, Pid) -> Verdict { throw std::runtime_error("oh"); });
    baseScript().RegisterValidator("inn", event, [](EventStatus&, Pid) { return Verdict{false}; });
    baseScript().RegisterHandler("inn", event, [](EventStatus&, Pid) { throw std::runtime_error("ah"); });

    EXPECT_EQ(event.raise(Pid{0}, [] {}), (EventStatus{false, true}));
    // The second argument marks the module as optional, which turns the error in the log into a
    // warning.
    EXPECT_EQ(baseScript().SafeRequire("optional", true), nullptr);
    EXPECT_EQ(baseScript().SafeRequire("vital"), nullptr);

    EXPECT_THAT(logLines(LogLevel::ERROR),
                ElementsAre("[Drelkan Core] Callback failure in shop for OnPlayerResurrect: oh",
                            "[Drelkan Core] Callback failure in inn for OnPlayerResurrect: ah",
                            StartsWith("[Drelkan Core] Could not load module 'vital': ")));
    EXPECT_THAT(logLines(LogLevel::WARN), ElementsAre(HasSubstr("'optional'")));
}

TEST_F(ScriptServices, ACallbackTakesTheStatusByReferenceByConstReferenceOrByCopy) {
    auto& event = server().core().customEventHooks.OnPlayerResurrect;
    std::vector<EventStatus> heard;
    baseScript().RegisterValidator("inn", event, [](EventStatus, Pid) { return Verdict{false}; });
    baseScript().RegisterHandler("inn", event, [&](EventStatus copy, Pid) {
        // Changes only the copy: {false, false} is recorded here, while the next handler still
        // receives {false, true}.
        copy.validCustomHandlers = false;
        heard.push_back(copy);
    });
    event.registerHandler([&](const EventStatus& status, Pid) { heard.push_back(status); });
    baseScript().RegisterHandler("shop", event, [&](EventStatus& status, Pid) {
        heard.push_back(status);
        status.validDefaultHandler = true;
    });

    // Validators and handlers are triggered separately, so that the status can be examined between
    // them and again after the last handler has changed it.
    EventStatus status = event.triggerValidators(Pid{0});
    EXPECT_EQ(status, (EventStatus{false, true}));
    event.triggerHandlers(status, Pid{0});
    // What the copy changed went nowhere; what the reference changed reached the raising code.
    EXPECT_THAT(heard, ElementsAre(EventStatus{false, false}, EventStatus{false, true}, EventStatus{false, true}));
    EXPECT_EQ(status, (EventStatus{true, true}));
}

TEST_F(ScriptServices, TheStartUpCheckNeedsTheDataManagerAndWritableFolders) {
    EXPECT_FALSE(baseScript().Initialize());
    // A missing data manager fails the check without asking the host to stop. Unusable folders
    // further down do ask, with exit code 2.
    EXPECT_EQ(host.exitCode(), std::nullopt);

    // Called only to get the module loaded.
    dataManager();
    EXPECT_TRUE(baseScript().Initialize());
    EXPECT_EQ(baseScript().GetModules().at("CoreDrelkan_DataManager").registeredAt, now());

    // Both folders are gone but only "cell" appears in the log, so the check ends at the first
    // folder that fails.
    removeFile("cell");
    removeFile("world");
    EXPECT_FALSE(baseScript().Initialize());
    EXPECT_EQ(host.exitCode(), 2);
    // The file written to test a folder must not stay behind.
    EXPECT_FALSE(hasFile("player/.drelkan-write-test"));
    EXPECT_THAT(logLines(LogLevel::ERROR),
                ElementsAre("[Drelkan Core] CoreDrelkan_DataManager is not loaded",
                            "[Drelkan Core] Data directory is missing or not writable: " + dataPath("cell"),
                            HasSubstr("stopping to avoid profile corruption")));
}

TEST_F(ScriptServices, NoPathOrNameLeadsOutOfTheDataFolder) {
    // Two dots are refused only as a whole path segment, so "..a/b.." passes. A colon is refused
    // after a drive letter, not after a digit, and 512 characters still fit.
    for (const std::string& path : Strings{"custom/a.json", "a//b", "..a/b..", "1:x", std::string(512, 'a')}) {
        EXPECT_TRUE(DataManager::IsSafeRelativePath(path)) << path;
    }
    // The explicit length of 3 keeps the null character in the string; without it the path would
    // be a plain "a".
    for (const std::string& path : Strings{"", "/etc/a", "\\a", "C:a", "a\\..\\b", "../a.json", "./a",
                                           std::string("a\0b", 3), std::string(513, 'a')}) {
        forget();
        // Each call must answer false for the next to run. Together with Load that makes the four
        // log lines expected below.
        EXPECT_FALSE(dataManager().Save(path, {}) || dataManager().Quicksave(path, {}) || dataManager().Exists(path));
        EXPECT_TRUE(dataManager().Load(path).isNil());
        EXPECT_THAT(logLines(), AllOf(SizeIs(4), Each("[Drelkan Core] Rejected unsafe data path: " + path)));
    }

    EXPECT_EQ(DataManager::GetConfigPath("my.tool-2_x"), "custom/__config_my.tool-2_x.json");
    for (const std::string& name : Strings{"", "a/b", "a b", std::string(97, 'a')}) {
        forget();
        EXPECT_FALSE(dataManager().SaveData(name, {}));
        // A refused name still yields the defaults, so the caller has data to work with.
        EXPECT_EQ(dataManager().LoadData(name, {{"a", 1}}), (Table{{"a", 1}}));
        EXPECT_THAT(logLines(), AllOf(SizeIs(2), Each("[Drelkan Core] Rejected unsafe script name: " + name)));
    }
}

TEST_F(ScriptServices, AScriptsFileIsFilledFromItsDefaultsUnlessItCannotBeRead) {
    const Table defaults = json(R"({"a": 2, "b": {"c": 3}, "d": {"e": 4, "f": 5}})");
    EXPECT_EQ(dataManager().LoadData("shop", defaults), defaults);
    EXPECT_EQ(readJson("custom/__data_shop.json"), defaults);

    const std::string file = "custom/__config_shop.json";
    // Only missing keys are filled in, at any depth: "f" is added inside "d". False, 0 and a value
    // of another type than the default ("b" is 5, not a table) are kept, and so is the unknown key
    // "own".
    const Table filled = json(R"({"a": false, "b": 5, "d": {"e": 0, "f": 5}, "own": 1})");
    writeText(file, R"({"a": false, "b": 5, "d": {"e": 0}, "own": 1})");
    EXPECT_EQ(dataManager().LoadConfiguration("shop", defaults), filled);
    EXPECT_EQ(readJson(file), filled);

    files.failReads();
    EXPECT_EQ(dataManager().LoadConfiguration("shop", defaults), defaults);
    // The defaults were handed out but not written, so the contents survive a read that fails for
    // a while.
    EXPECT_EQ(readJson(file), filled);

    files.stopFailing();
    writeText(file, "{broken");
    EXPECT_EQ(dataManager().LoadConfiguration("shop", defaults), defaults);
    EXPECT_FALSE(dataManager().SaveConfiguration("shop", defaults));
    // The refusal belongs to the file, so going round the configuration call by its path does not
    // help.
    EXPECT_FALSE(dataManager().Quicksave(file, defaults));
    EXPECT_EQ(readText(file), "{broken");

    // An empty object can be read, so it is filled like any other file, and the load that reads it
    // ends the refusal.
    writeText(file, "{}");
    dataManager().LoadConfiguration("shop", defaults);
    EXPECT_EQ(readJson(file), defaults);
}

}  // namespace
}  // namespace drelkan
