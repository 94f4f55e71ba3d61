/*
 * Sends the server the events of an actor's life in a cell and checks what reaches the cell's
 * file, the other players and the log. ActorsTest starts a server, has Alice visit Hall and lists
 * one guard there, whom the tests then change through wield, changeSpell or raw packets.
 * BoundActors restarts that server with limits of its own and keeps the same guard. Stored data is
 * read from the JSON file and not from the server's memory, so when a write happens matters as
 * much as what it holds.
 */
#include "core/customEventHooks.h"
#include "logic/game.h"
#include "replay/fixture.h"

namespace drelkan {
namespace {

class ActorsTest : public CellTest {
protected:
    // The order counts: players join a running server, and later events about the guard are passed
    // over unless a list has made him known first.
    void SetUp() override {
        startServer();
        alice = visitorOf("Alice", {"Hall"});
        alice.send("OnActorList", {"Hall"}, aboutGuard());
        forget();
    }

    // Slots count from 0 but positions in the answer table from 1, so the weapon for slot 16 goes
    // to position 17 and is stored under 16.
    void wield(std::string_view weapon) {
        Table slots;
        slots.set(static_cast<int>(EquipmentSlot::CARRIED_RIGHT) + 1, weapon);
        alice.send("OnActorEquipment", {"Hall"},
                   aboutGuard({{"GetActorEquipmentItemRefId", slots}, {"GetActorEquipmentItemCount", 1}}));
    }

    void changeSpell(SpellbookAction action, std::string_view spellId, std::string_view displayName, bool stacks) {
        alice.send("OnActorSpellsActive", {"Hall"},
                   aboutGuard({{"GetActorSpellsActiveChangesSize", 1},
                               {"GetActorSpellsActiveChangesAction", static_cast<int>(action)},
                               {"GetActorSpellsActiveId", spellId},
                               {"GetActorSpellsActiveDisplayName", displayName},
                               {"GetActorSpellsActiveStackingState", stacks},
                               {"DoesActorSpellsActiveHavePlayerCaster", true},
                               {"GetActorSpellsActiveCasterPid", valueOf(alice.pid)},
                               {"GetActorSpellsActiveEffectCount", 1},
                               {"GetActorSpellsActiveEffectMagnitude", 12}}));
    }

    Strings activeSpells() const {
        Strings names;
        // A named value stays alive through both loops, while temporaries inside a range
        // expression may be gone before the first pass.
        const Value guard = stored("Hall");
        for (const auto& [spellId, instances] : *guard["spellsActive"].table()) {
            for (const auto& [position, instance] : *instances.table()) {
                names.push_back(instance["displayName"].toString());
            }
        }
        return names;
    }

    // A placeholder until SetUp assigns the real player, who needs a running server.
    Client alice{*this, Pid{}, ""};
};

// With a bound that a test sets, after the guard has been listed.
class BoundActors : public ActorsTest {
protected:
    // Settings are written first so that the new server starts with them. Alice has to log in and
    // load Hall again, but need not list the guard, who comes back from the cell's file.
    void restartWith(std::initializer_list<std::pair<std::string_view, int>> bounds) {
        for (const auto& [key, most] : bounds) setSetting(fmt::format("packetBounds.{}", key), most);
        restartServer();
        logIn(alice);
        alice.loadCell("Hall");
        forget();
    }

    // Instances of one spell, each with so many effects.
    void cast(SpellbookAction action, int instances, int effects, std::string_view displayName) {
        // Drops earlier warnings, so that those checked after a cast come from that cast alone.
        forget();
        alice.send("OnActorSpellsActive", {"Hall"},
                   aboutGuard({{"GetActorSpellsActiveChangesSize", instances},
                               {"GetActorSpellsActiveChangesAction", static_cast<int>(action)},
                               {"GetActorSpellsActiveId", "curse"},
                               {"GetActorSpellsActiveDisplayName", displayName},
                               {"GetActorSpellsActiveStackingState", true},
                               {"GetActorSpellsActiveEffectCount", effects},
                               {"GetActorSpellsActiveEffectMagnitude", 12}}));
    }
};

// Bob supplies the list that Alice was asked for. It has to be on disk when the server is killed,
// since the next server decides from the file whether to ask again.
TEST_F(ActorsTest, TheListIsAskedForUntilOneArrives) {
    alice.loadCell("Cellar");
    EXPECT_THAT(alice.lastPacket("SendActorList").fields,
                (Holds{{"SetActorListCell", "Cellar"}, {"SetActorListAction", 3}}));

    const Client bob = visitorOf("Bob", {"Cellar"});
    bob.send("OnActorList", {"Cellar"}, aboutGuard());
    killServer();

    EXPECT_THAT(listed("Cellar", "actorList"), ElementsAre("7-0"));
    startServer();
    logIn(alice);
    alice.loadCell("Cellar");
    EXPECT_THAT(alice.packets("SendActorList"), IsEmpty());
}

TEST_F(ActorsTest, PositionsAndStatsAreSampledForANewcomerButOnlyOfKnownActors) {
    // Answers left out here read as 0, so an x of 40 comes back as the position 40, 0, 0.
    const auto seen = [](int number, double x) {
        return Table{{"GetActorRefNum", number},     {"DoesActorHavePosition", true},     {"GetActorPosX", x},
                     {"GetActorRotZ", 1.5},          {"DoesActorHaveStatsDynamic", true}, {"GetActorHealthCurrent", 12},
                     {"GetActorFatigueModified", 80}};
    };
    const Client bob = join("Bob");
    // Bob's own cell load carries the samples, and they are taken in before the cell is sent to
    // him. Actor 99 was in no list and is left out.
    bob.send("OnCellLoad", {"Hall"}, actors({seen(guardNumber, 40), seen(99, 50)}));

    EXPECT_THAT(bob.entries("SendActorPosition"),
                ElementsAre(Holds(json(R"({"SetActorPosition": [40, 0, 0], "SetActorRotation": [0, 0, 1.5]})"))));
    EXPECT_THAT(bob.entries("SendActorStatsDynamic"),
                ElementsAre(Holds{{"SetActorHealthCurrent", 12}, {"SetActorFatigueModified", 80}}));

    // What is not a number is passed over, and the last sample stands.
    Table unknowable = seen(guardNumber, std::numeric_limits<double>::infinity());
    // JSON can express neither infinity nor NaN, so neither may reach the record. The unload
    // samples again, and 40 and 12 must survive it.
    unknowable.set("GetActorHealthCurrent", std::numeric_limits<double>::quiet_NaN());
    bob.send("OnCellUnload", {"Hall"}, actors({unknowable}));
    EXPECT_EQ(stored("Hall")["location"]["posX"], 40);
    EXPECT_EQ(stored("Hall")["stats"]["healthCurrent"], 12);
    EXPECT_TRUE(stored("Hall", {99, 0}).isNil());
}

TEST_F(ActorsTest, OnlyAVisitorsUnloadTellsWhereTheActorsStand) {
    const Client carol = join("Carol");
    carol.loadCell("Cellar");
    const Table farAway{{"GetActorRefNum", guardNumber}, {"DoesActorHavePosition", true}, {"GetActorPosX", 999}};
    carol.send("OnCellUnload", {"Hall"}, actors({farAway}));
    // Inequality is enough, as the guard has no stored location at this point.
    EXPECT_NE(stored("Hall")["location"]["posX"], 999);
}

TEST_F(ActorsTest, EveryChangeOfEquipmentIsInTheCellsFileWhenItsCallReturns) {
    // Reads the file anew, without a flush. A server that wrote the first change at once but held
    // back the next would fail at the bow.
    const auto storedWeapon = [&] { return stored("Hall")["equipment"]["16"]["refId"]; };
    for (const char* weapon : {"sword", "bow", "axe"}) {
        wield(weapon);
        EXPECT_EQ(storedWeapon(), weapon);
    }

    wield("club");
    restartServer();
    logIn(alice);
    alice.loadCell("Hall");
    EXPECT_THAT(alice.entries("SendActorEquipment"),
                ElementsAre(Holds(json(R"({"EquipActorItem": [{"slot": 16, "refId": "club", "count": 1}]})"))));
}

TEST_F(ActorsTest, SpellsStackReplaceEachOtherAndEndOldestFirst) {
    using enum SpellbookAction;
    // Both burns stay because they stack, while the second shield replaces the first: four
    // additions leave three instances.
    changeSpell(ADD, "burn", "first burn", true);
    changeSpell(ADD, "burn", "second burn", true);
    changeSpell(ADD, "shield", "first shield", false);
    changeSpell(ADD, "shield", "second shield", false);
    EXPECT_THAT(activeSpells(), ElementsAre("first burn", "second burn", "second shield"));
    // Instances count from 1, so this is the first burn. The caster went in as a pid but is stored
    // by name, which still means the same player after a restart.
    EXPECT_THAT(stored("Hall")["spellsActive"]["burn"][1],
                Holds(json(R"({"caster": {"playerName": "Alice"}, "effects": [{"magnitude": 12}]})")));

    changeSpell(REMOVE, "burn", "", true);
    EXPECT_THAT(activeSpells(), ElementsAre("second burn", "second shield"));

    changeSpell(SET, "light", "light", false);
    EXPECT_THAT(activeSpells(), ElementsAre("light"));
    EXPECT_THAT(listed("Hall", "spellsActive"), ElementsAre("7-0"));

    // With the last spell gone, the guard has to leave the list as well.
    changeSpell(REMOVE, "light", "", false);
    EXPECT_THAT(listed("Hall", "spellsActive"), IsEmpty());
}

TEST_F(ActorsTest, EveryPackageReachesTheOtherVisitorsButOnlyFollowingIsKept) {
    const Client bob = visitorOf("Bob", {"Hall"});
    const Client elsewhere = visitorOf("Carol", {"Cellar"});

    alice.send("OnActorAI", {"Hall"}, aboutGuard(aiPackage(AiAction::FOLLOW, bob)));
    // Resets the count, so that the zero writes below speak of the COMBAT package alone.
    files.forget();
    alice.send("OnActorAI", {"Hall"}, aboutGuard(aiPackage(AiAction::COMBAT, alice)));

    EXPECT_EQ(files.writes("cell/"), 0);
    // Still the first package, with Bob as its target. Bob received both, Alice gets nothing back
    // as the sender, and Carol is in another cell.
    EXPECT_THAT(stored("Hall")["ai"], (Holds{{"action", 4}, {"targetPlayer", "Bob"}}));
    EXPECT_THAT(bob.packets("SendActorAI"), SizeIs(2));
    EXPECT_THAT(alice.packets("SendActorAI"), IsEmpty());
    EXPECT_THAT(elsewhere.packets("SendActorAI"), IsEmpty());

    alice.send("OnActorAI", {"Hall"}, aboutGuard(aiPackage(AiAction::CANCEL, alice)));
    EXPECT_TRUE(stored("Hall")["ai"].isNil());
    EXPECT_THAT(listed("Hall", "ai"), IsEmpty());
}

TEST_F(ActorsTest, ADeathRemembersTheLastKiller) {
    const Table byRat{{"GetActorKillerName", "Rat"}, {"GetActorKillerRefId", "rat"}, {"GetActorKillerMpNum", 3}};
    const Table byAlice{{"DoesActorHavePlayerKiller", true}, {"GetActorKillerPid", valueOf(alice.pid)}};
    // The rows build on each other, as all these deaths befall the same guard. The last one names
    // no killer: its log line says suicide, yet the file still holds Alice from the row before.
    const struct {
        Table packet;
        Value killer;
        std::string reason;
    } deaths[] = {
        {{}, {}, "committed suicide"},
        {byRat, json(R"({"refId": "rat", "uniqueIndex": "0-3"})"), "killed by actor rat 0-3"},
        {byAlice, json(R"({"playerName": "Alice"})"), "killed by player Alice (0)"},
        {{}, json(R"({"playerName": "Alice"})"), "committed suicide"},
    };
    for (const auto& death : deaths) {
        forget();
        alice.send("OnActorDeath", {"Hall"}, aboutGuard(death.packet));
        EXPECT_EQ(stored("Hall")["killer"], death.killer);
        EXPECT_THAT(logLines(), Contains("- 7-0, deathReason: " + death.reason));
    }
    EXPECT_THAT(listed("Hall", "death"), ElementsAre("7-0"));
}

// Tests take parts of this by position: OnActorList must stay first for subspan(1) to skip it, and
// OnActorCellChange last for first(5) to leave it out.
const char* const actorEvents[] = {"OnActorList", "OnActorEquipment", "OnActorSpellsActive",
                                   "OnActorAI",   "OnActorDeath",     "OnActorCellChange"};

TEST_F(ActorsTest, OnlyAListMakesAnActorKnown) {
    // A FOLLOW package would be kept for a known actor, so nothing stored means that 99 was
    // refused as unknown, also in the cell he is said to move to.
    Table stranger = aiPackage(AiAction::FOLLOW, alice);
    stranger.set("GetActorRefNum", 99);
    stranger.set("GetActorCell", "Cellar");
    for (const char* event : std::span(actorEvents).subspan(1)) alice.send(event, {"Hall"}, actors({stranger}));

    EXPECT_TRUE(stored("Hall", {99, 0}).isNil());
    EXPECT_TRUE(stored("Cellar", {99, 0}).isNil());
}

TEST_F(ActorsTest, WhoeverIsNotLoggedInIsKickedExceptForADeath) {
    // A std::string, so that the comparison with the event's name compares text and not pointers.
    for (const std::string event : actorEvents) {
        const Client intruder = connect("Mallory");
        intruder.send(event, {"Hall"}, aboutGuard({{"GetActorCell", "Cellar"}}));
        EXPECT_EQ(intruder.isConnected(), event == "OnActorDeath") << event;
        if (intruder.isConnected()) intruder.disconnect();
    }
    EXPECT_EQ(files.writes("cell/"), 0);
}

TEST_F(ActorsTest, APacketAboutAnUnloadedCellIsDropped) {
    for (const char* event : std::span(actorEvents).first(5)) alice.send(event, {"Cellar"}, aboutGuard());

    EXPECT_TRUE(alice.isConnected());
    EXPECT_FALSE(hasFile("cell/Cellar.json"));
    EXPECT_THAT(logLines(), IsSupersetOf({"- Ignored stale ActorEquipment for unloaded cell Cellar from Alice (0)",
                                          "Undefined behavior: Alice (0) sent ActorAI for unloaded Cellar",
                                          "Undefined behavior: Alice (0) sent ActorDeath for unloaded Cellar"}));
}

TEST_F(ActorsTest, ARefusedPacketIsNeitherStoredNorRelayed) {
    const Client bob = visitorOf("Bob", {"Hall"});
    // Takes any arguments, so that one lambda fits hooks with different signatures. The false is
    // what refuses the event.
    const auto refuse = [](auto&...) { return makeEventStatus(false, std::nullopt); };
    CustomEventHooks& hooks = game().customEventHooks;
    for (auto* event : {&hooks.OnActorEquipment, &hooks.OnActorSpellsActive, &hooks.OnActorAI, &hooks.OnActorDeath}) {
        event->registerValidator(refuse);
    }
    hooks.OnActorCellChange.registerValidator(refuse);

    Table packet = aiPackage(AiAction::FOLLOW, alice);
    packet.set("GetActorCell", "Cellar");
    for (const char* event : actorEvents) alice.send(event, {"Hall"}, aboutGuard(packet));
    // stored reads the file, so a change that the server held but had not written would go
    // unnoticed without this.
    flush(alice, "Hall");

    EXPECT_EQ(stored("Hall"), json(R"({"refId": "guard"})"));
    EXPECT_THAT(bob.packets("SendActorAI"), IsEmpty());
}

// Every actor that a packet names is read, looked up and logged, and the server itself sends no longer list.
TEST_F(BoundActors, EveryActorPacketNamesNoMoreActorsThanAnObjectList) {
    restartWith({{"most objects per packet", 2}});
    // The three numbers go to one actor each, while a single value such as the sword serves for
    // every actor in the packet.
    const auto guards = [](int count) {
        return json(fmt::format(R"({{
            "GetActorListSize": {}, "GetActorRefId": "guard", "GetActorRefNum": [7, 8, 9],
            "GetActorEquipmentItemRefId": "sword", "GetActorEquipmentItemCount": 1,
            "GetActorSpellsActiveChangesSize": 1, "GetActorSpellsActiveChangesAction": {},
            "GetActorSpellsActiveId": "curse", "GetActorSpellsActiveEffectCount": 1,
            "GetActorAIAction": {}, "GetActorDeathState": 1,
            "GetActorCell": "Den", "GetActorPosX": 1, "GetActorPosY": 2, "GetActorPosZ": 3}})",
                                count, static_cast<int>(SpellbookAction::ADD), static_cast<int>(AiAction::FOLLOW)));
    };
    for (const char* event : actorEvents) {
        SCOPED_TRACE(event);
        forget();
        alice.send(event, {"Hall"}, guards(3));
        EXPECT_THAT(logLines(LogLevel::WARN), ElementsAre("[Drelkan Core] Alice (0) sent 3 entries in one packet, more "
                                                          "than most objects per packet (2); discarding"));
    }
    EXPECT_THAT(alice.packets("SendActorAI"), IsEmpty());

    // Two actors are within the bound. Actor 8 is unknown, so the guard's death alone is stored,
    // and the refused packets before it have left no trace.
    alice.send("OnActorDeath", {"Hall"}, guards(2));
    killServer();
    EXPECT_EQ(stored("Hall"), json(R"({"refId": "guard", "deathState": 1})"));
    EXPECT_THAT(listed("Hall", "actorList"), ElementsAre("7-0"));
}

// What works on an actor is kept in its cell's file, which every change in the cell writes again.
TEST_F(BoundActors, AnActorKeepsSoManySpellsAndEachSoManyEffects) {
    restartWith({{"most active spells", 3}, {"most effects per spell", 2}});
    cast(SpellbookAction::ADD, 2, 1, "first");
    EXPECT_THAT(logLines(LogLevel::WARN), IsEmpty());
    // Two held and two more would make 4, above 3. The addition is refused whole, though one
    // instance would have fitted.
    cast(SpellbookAction::ADD, 2, 1, "second");
    EXPECT_THAT(logLines(LogLevel::WARN),
                ElementsAre("[Drelkan Core] Refused 2 more from Alice (0): 2 are held, and most active spells is 3"));
    cast(SpellbookAction::ADD, 1, 3, "third");
    EXPECT_THAT(logLines(LogLevel::WARN), ElementsAre("[Drelkan Core] Alice (0) sent 3 entries in one packet, more "
                                                      "than most effects per spell (2); discarding"));
    EXPECT_EQ(activeSpells(), (Strings{"first", "first"}));

    // What a change leaves counts, not what it brings.
    cast(SpellbookAction::SET, 3, 2, "fourth");
    // The SET before this brought 3 in place of the 2 held, which makes 3 and not 5. Taking one
    // away leaves room for the fifth.
    cast(SpellbookAction::REMOVE, 1, 2, "");
    cast(SpellbookAction::ADD, 1, 2, "fifth");
    // Covers the last cast only, since each cast forgets. The names below show that SET and REMOVE
    // went through too.
    EXPECT_THAT(logLines(LogLevel::WARN), IsEmpty());
    killServer();
    EXPECT_EQ(activeSpells(), (Strings{"fourth", "fourth", "fifth"}));
}

}  // namespace
}  // namespace drelkan
