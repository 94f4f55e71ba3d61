#include "core/customEventHooks.h"
#include "core/script.h"
#include "serverCore.h"
#include "standin/installation.h"
#include "support/serverTest.h"

namespace drelkan {
namespace {

class LifeCycle : public ServerTest {
protected:
    // Gathers the rules from the recorded calls, a later call replacing an earlier one of the same
    // name. Text rules are read before numeric ones, so the order between the two functions is not
    // kept. After `forget` it holds only the rules sent since.
    Table rules() const {
        Table latest;
        for (const char* function : {"SetRuleString", "SetRuleValue"}) {
            for (const Values& rule : calls(function)) latest.set(rule[0].toString(), rule[1]);
        }
        return latest;
    }

    Strings seen;
};

TEST_F(LifeCycle, StartUpTellsTheHostItsRulesInOrder) {
    setSetting("difficulty", 35);
    setSetting("allowWait", false);
    setSetting("allowBedRest", true);
    setSetting("shareTopics", false);
    writeText("banlist.json", R"({"ipAddresses": ["10.0.0.9"]})");
    startServer();

    // The pair of enforcement and error-ignoring calls is expected twice, once before the start
    // location and again after the game mode.
    EXPECT_THAT(callOrder({"BanAddress", "SetDataFileEnforcementState", "SetScriptErrorIgnoringState",
                           "SetStartLocation", "SetGameMode", "UseActorCollisionForPlacedObjects"}),
                ElementsAre("BanAddress", "SetDataFileEnforcementState", "SetScriptErrorIgnoringState",
                            "SetStartLocation", "SetGameMode", "SetDataFileEnforcementState",
                            "SetScriptErrorIgnoringState", "UseActorCollisionForPlacedObjects"));
    EXPECT_THAT(rules(), SizeIs(20));
    // Switches reach the host as words: allowWait false becomes "not allowed", while shareTopics
    // false becomes "false".
    EXPECT_THAT(rules(), Holds(json(R"({"difficulty": 35, "waiting": "not allowed", "bedResting": "allowed",
                                        "shareTopics": "false"})")));
    EXPECT_THAT(logLines(LogLevel::ERROR), IsEmpty());
    EXPECT_EQ(host.exitCode(), std::nullopt);
}

TEST_F(LifeCycle, AWrongHostVersionAsksForAStopAndStartUpGoesOn) {
    // A suffix after the expected version is accepted.
    host.setAnswer("GetServerVersion", "0.8.1-beta");
    startServer();
    EXPECT_EQ(host.exitCode(), std::nullopt);

    forget();
    // Contains "0.8.1" but does not begin with it, so a plain search for the text would wrongly
    // accept it.
    host.setAnswer("GetServerVersion", "10.8.1");
    startServer();
    EXPECT_EQ(host.exitCode(), 1);
    EXPECT_THAT(logLines(LogLevel::ERROR), ElementsAre(HasSubstr("do not match"), HasSubstr("0.8.1")));
    // The stop is only requested, so the rest of the start still runs.
    EXPECT_THAT(calls("SetDataFileEnforcementState"), Not(IsEmpty()));
}

TEST_F(LifeCycle, ARefusedStartSkipsTheDefaultStepsButNotTheHandlers) {
    addCustomScript(
        "veto", script([&](Game& game) {
            for (auto* event : {&game.customEventHooks.OnServerInit, &game.customEventHooks.OnServerPostInit}) {
                event->registerValidator([](EventStatus&) { return Verdict{false}; });
                // `event` is captured by value because the loop variable is gone by the time the
                // handler runs.
                event->registerHandler([&, event](EventStatus& status) {
                    if (!status.validDefaultHandler) seen.emplace_back(event->name());
                });
            }
        }));
    startServer();

    EXPECT_THAT(seen, ElementsAre("OnServerInit", "OnServerPostInit"));
    // Both default steps were refused, so neither their host calls nor the UpdateTime timer below
    // may appear.
    EXPECT_THAT(callOrder({"SetDataFileEnforcementState", "SetGameMode"}), IsEmpty());
    EXPECT_THAT(calls("CreateTimer"), Not(Contains(Contains("UpdateTime"))));
}

TEST_F(LifeCycle, TheShutDownHandlersRunAtExitAndAfterACrash) {
    addCustomScript("watcher", script([&](Game& game) {
                        // The state is a plain Value because it is a boolean at an ordinary exit
                        // and the error's text after a crash.
                        game.customEventHooks.OnServerExit.registerHandler(
                            [&](EventStatus&, const Value& state) { seen.push_back(state.toString()); });
                        game.customEventHooks.OnPlayerResurrect.registerHandler(
                            [](EventStatus&, Pid) { throw std::runtime_error("out of prayers"); });
                    }));
    startServer();
    send("OnServerExit", {false});
    send("OnServerExit", {true});
    // This handler was registered directly on the event, so its exception is not contained: it
    // ends in a ScriptCrash, after the exit handlers have been told.
    EXPECT_THROW(send("OnPlayerResurrect", {0}), ScriptCrash);

    EXPECT_THAT(seen, ElementsAre("false", "true", HasSubstr("out of prayers")));
    EXPECT_THAT(logLines(LogLevel::INFO), Contains("Error state: false"));
    EXPECT_THAT(logLines(LogLevel::ERROR), IsSupersetOf({"Error state: true", "Server crash from script error!"}));
}

TEST_F(LifeCycle, TheTickPollsTheSettingsAtOnceAndThenAtTheirInterval) {
    // Counted in seconds, while `wait` takes milliseconds.
    setSetting("rawConfigReloadInterval", 5);
    startServer();

    setSetting("difficulty", 11);
    wait(1000);
    EXPECT_EQ(rules()["difficulty"], 11);

    forget();
    setSetting("difficulty", 12);
    wait(4000);
    // Four seconds after the last poll the new value is still unnoticed; the fifth second brings
    // it.
    EXPECT_THAT(rules(), IsEmpty());
    wait(1000);
    EXPECT_EQ(rules()["difficulty"], 12);
    EXPECT_THAT(logLines(), Contains("[Drelkan Core] Live settings applied to server and connected players"));

    forget();
    // Several intervals pass, but unchanged settings are not sent again.
    wait(20'000);
    EXPECT_THAT(rules(), IsEmpty());
}

TEST_F(LifeCycle, TheRespawnRuleNamesWhereTheDeadReturn) {
    setSetting("defaultRespawn.cellDescription", "Hall");
    // Shrine, temple and the expected text. The configured cell is named only when both are off.
    const std::tuple<bool, bool, const char*> cases[] = {
        {true, true, "nearest Imperial shrine or Tribunal temple"},
        {true, false, "nearest Imperial shrine"},
        {false, true, "nearest Tribunal temple"},
        {false, false, "Hall"},
    };
    for (const auto& [shrine, temple, expected] : cases) {
        setSetting("respawnAtImperialShrine", shrine);
        setSetting("respawnAtTribunalTemple", temple);
        startServer();
        EXPECT_EQ(rules()["respawnCell"], expected);
    }
}

TEST_F(LifeCycle, AHostOnWindowsMustSupplyItsOwnFileLibrary) {
    Dice dice(1);
    WatchedFiles wideio;
    // Names no wideio library, which a host that reports Windows refuses at construction.
    Environment environment{.clock = host.clock(), .chance = dice, .files = files, .settingsFolder = settingsFolder()};
    host.setAnswer("GetOperatingSystemType", "Windows");
    EXPECT_THAT([&] { Server(host.vantor(), environment); }, ThrowsMessage<std::runtime_error>(HasSubstr("wideio")));

    environment.wideio = &wideio;
    Server(host.vantor(), environment).call("OnRequestPluginList");
    // The one read went through the supplied library, and the ordinary one was not used at all.
    EXPECT_EQ(wideio.reads("requiredDataFiles.json"), 1);
    EXPECT_EQ(files.reads(), 0);
}

}  // namespace
}  // namespace drelkan
