// The stand-in by itself: small functions take the place of the server's entry points.

#include "host/vantor.h"
#include "support/serverTest.h"

namespace drelkan {
namespace {

// Drives the host without the game: every event is noted in events and then passed to the function
// of that name in entryPoints, if there is one. Tests call vantor as a script would and check what
// the recorder or the clients received.
class StandIn : public ServerTest {
protected:
    StandIn() {
        start();
        // The order of connecting gives Alice, Bob and Carol the pids 0, 1 and 2, on which
        // lastRecipients relies. The events of these connections are then cleared, so tests see
        // only their own.
        for (const Client& each : {alice, bob, carol}) each.connect();
        events.clear();
    }

    void start() {
        host.start([this](std::string_view name, std::span<const Value> args) {
            events.emplace_back(name);
            // The map is keyed by std::string, so the copy just stored in events serves as the key
            // for the string_view. An event without a function is merely noted.
            const auto found = entryPoints.find(events.back());
            if (found != entryPoints.end()) found->second(args);
            return true;
        });
    }

    // Runs the function as the entry point of an event from Alice in the hall.
    void during(const std::string& event, const Table& packet, const std::function<void()>& function) {
        // The entry refers to function by reference, which is enough because send runs the handler
        // before it returns. It is erased afterwards so that later events of this name do not call
        // it.
        entryPoints[event] = [&](auto) { function(); };
        alice.send(event, {"Hall"}, packet);
        entryPoints.erase(event);
    }

    // Turns the recipients of the latest recorded call into letters, so pids 0 and 2 give "AC" and
    // an empty list gives "". It needs a recorded call that has recipients set, and pids from 0 to
    // 2.
    std::string lastRecipients() const {
        std::string initials;
        for (const Pid pid : recorder.calls.back().to.value()) initials += "ABC"[static_cast<int>(pid)];
        return initials;
    }

    Vantor& vantor = host.vantor();
    Strings events;
    std::map<std::string, std::function<void(std::span<const Value>)>> entryPoints;
    Client alice = client("Alice");
    Client bob = client("Bob");
    Client carol = client("Carol");
};

TEST_F(StandIn, SendFlagsAreResolvedToRecipients) {
    alice.loadCell("Hall");
    carol.loadCell("Hall");
    bob.loadCell("Hall");
    // Bob was in the hall but has left, so packets for its visitors must pass him by.
    bob.unloadCell("Hall");
    vantor.SetObjectListPid(bob.pid);
    vantor.SetActorListPid(alice.pid);
    vantor.SetActorListCell("Hall");

    // ofBob is expected for packets about Bob, ofVisitors for actor packets, which reach players
    // who have the cell loaded.
    struct Case {
        bool others, skip;
        const char *ofBob, *ofVisitors;
    };
    // Without flags the packet goes to its own player. "others" adds the rest, and "skip" then
    // leaves its own player out: for Bob that is B, ABC, AC; for Alice's actor list in the hall it
    // is A, AC, C.
    for (const auto [others, skip, ofBob, ofVisitors] :
         {Case{false, false, "B", "A"}, Case{true, false, "ABC", "AC"}, Case{true, true, "AC", "C"}}) {
        vantor.SendMessage(bob.pid, "Hello\n", others, skip);
        EXPECT_EQ(lastRecipients(), ofBob);
        vantor.SendObjectLock(others, skip);
        EXPECT_EQ(lastRecipients(), ofBob);
        vantor.SendActorAI(others, skip);
        EXPECT_EQ(lastRecipients(), ofVisitors);
    }
    vantor.SendMessageTo(alice.pid, carol.pid, "Psst\n");
    EXPECT_EQ(lastRecipients(), "C");
    vantor.SendActorAuthority();
    EXPECT_EQ(lastRecipients(), "AC");

    carol.disconnect();
    // A send for a player who has gone is still recorded, but with no recipients.
    vantor.SendPos(carol.pid);
    EXPECT_EQ(lastRecipients(), "");
    carol.connect();
    // Carol is connected again but has not loaded the hall since, so Alice is its only visitor.
    vantor.SendActorAuthority();
    EXPECT_EQ(lastRecipients(), "A");
}

TEST_F(StandIn, AnswersAreIndexedAndConvertedWithoutHarm) {
    // Mixes types on purpose: lists with a wrong type inside, plain values where a list could be,
    // and a list within a list.
    const Table packet = json(R"({"GetObjectRefId": ["door", 7, null, ["x"]], "GetObjectLockLevel": ["50", 1e300, true],
        "GetObjectState": 1, "GetContainerItemCount": [[1, 2], 9], "GetHealthCurrent": 3})");
    during("OnObjectLock", packet, [&] {
        // A number is turned into text, while null, a list and an index outside the list give an
        // empty string.
        const Strings ids = {vantor.GetObjectRefId(0), vantor.GetObjectRefId(1), vantor.GetObjectRefId(2),
                             vantor.GetObjectRefId(3), vantor.GetObjectRefId(-1)};
        EXPECT_THAT(ids, ElementsAre("door", "7", "", "", ""));
        EXPECT_EQ(vantor.GetObjectLockLevel(0), 50);
        // 1e300 does not fit an int and is held at INT_MAX; the neighbours show "50" read as 50
        // and true as 1.
        EXPECT_EQ(vantor.GetObjectLockLevel(1), INT_MAX);
        EXPECT_EQ(vantor.GetObjectLockLevel(2), 1);
        // A value that is not a list answers for every index, here 12. In the same way the 9 in
        // GetContainerItemCount answers for item 5, while [1, 2] is indexed and gives 2.
        EXPECT_TRUE(vantor.GetObjectState(12));
        EXPECT_EQ(vantor.GetContainerItemCount(0, 1), 2);
        EXPECT_EQ(vantor.GetContainerItemCount(1, 5), 9);
        EXPECT_EQ(vantor.GetHealthCurrent(alice.pid), 3);
        // The packet came from Alice, so Bob's health is the default of 100. Hers returns to it as
        // well once the event is over.
        EXPECT_EQ(vantor.GetHealthCurrent(bob.pid), 100);
    });
    EXPECT_EQ(vantor.GetObjectRefId(0), "");
    EXPECT_EQ(vantor.GetHealthCurrent(alice.pid), 100);
}

TEST_F(StandIn, SettersChangeAPlayersGettersUntilTheDisconnection) {
    alice.set({{"GetSkillBase", 5}});
    during("OnPlayerCellChange", {{"GetCell", "Cellar"}}, [&] {
        // The packet says "Cellar", but a setter called during the event takes precedence over it.
        vantor.SetCell(alice.pid, "-3, 7");
        EXPECT_EQ(vantor.GetCell(alice.pid), "-3, 7");
    });
    vantor.SetLevel(alice.pid, 9);
    vantor.SetSkillBase(alice.pid, 2, 60);
    vantor.SetRot(alice.pid, 1, 2);
    vantor.EquipItem(alice.pid, 7, "boots", 1, 30, -1);
    vantor.EquipItem(alice.pid, 8, "shirt", 1, 10, -1);
    vantor.UnequipItem(alice.pid, 8);

    EXPECT_TRUE(vantor.IsInExterior(alice.pid));
    EXPECT_EQ(vantor.GetSkillBase(alice.pid, 2), 60);
    // The plain 5 set at the start holds for all skills; SetSkillBase replaces it for skill 2 and
    // leaves skill 3 at 5.
    EXPECT_EQ(vantor.GetSkillBase(alice.pid, 3), 5);
    EXPECT_EQ(vantor.GetRotZ(alice.pid), 2);
    EXPECT_EQ(vantor.GetEquipmentItemCharge(alice.pid, 7), 30);
    EXPECT_EQ(vantor.GetEquipmentItemRefId(alice.pid, 8), "");
    EXPECT_EQ(vantor.GetLevel(alice.pid), 9);

    alice.disconnect();
    EXPECT_EQ(vantor.GetIP(alice.pid), "UNASSIGNED_SYSTEM_ADDRESS");
    alice.connect();
    // The level of 9 went with the disconnection, so whoever connects next under this pid starts
    // from the defaults.
    EXPECT_EQ(vantor.GetLevel(alice.pid), 1);
}

TEST_F(StandIn, AnOutgoingListLeavesTheReceivedOneAlone) {
    during("OnPlayerInventory", {{"GetInventoryChangesSize", 5}, {"GetInventoryChangesAction", 2}}, [&] {
        vantor.ClearInventoryChanges(alice.pid);
        vantor.SetInventoryChangesAction(alice.pid, InventoryAction::ADD);
        vantor.AddItemChange(alice.pid, "dagger", 1, -1, -1, "");
        // The getter still counts the received list, so the index is 5 - 1 = 4 although the
        // outgoing list has one entry. The poison must land on the dagger, the item added last,
        // and not be looked up by that index.
        vantor.SetInventoryItemPoison(alice.pid, vantor.GetInventoryChangesSize(alice.pid) - 1, "venom", 3);
        vantor.SendInventoryChanges(alice.pid);
        EXPECT_EQ(vantor.GetInventoryChangesSize(alice.pid), 5);
        EXPECT_EQ(vantor.GetInventoryChangesAction(alice.pid), InventoryAction::REMOVE);
    });
    EXPECT_THAT(alice.entries("SendInventoryChanges"),
                ElementsAre(Holds(json(R"({"refId": "dagger", "SetInventoryItemPoison": ["venom", 3]})"))));
}

TEST_F(StandIn, EntriesAndTheirPartsStartAfreshAfterEachAdd) {
    vantor.ClearObjectList();
    vantor.SetObjectListPid(bob.pid);
    vantor.SetObjectListCell("Hall");
    vantor.SetObjectRefId("chest");
    vantor.SetContainerItemRefId("arrow");
    vantor.SetContainerItemCount(3);
    vantor.AddContainerItem();
    // The count of 3 went with the arrow, so the bow has none. The second object likewise carries
    // its number alone, without "chest" or its contents.
    vantor.SetContainerItemRefId("bow");
    vantor.AddContainerItem();
    vantor.AddObject();
    vantor.SetObjectRefNum(12);
    vantor.AddObject();
    vantor.SendContainer(false, false);

    const SentPacket packet = bob.lastPacket("SendContainer");
    EXPECT_EQ(packet.fields["SetObjectListCell"], "Hall");
    EXPECT_THAT(packet.entries, ElementsAre(json(R"({"SetObjectRefId": "chest", "AddContainerItem": [
                    {"SetContainerItemRefId": "arrow", "SetContainerItemCount": 3}, {"SetContainerItemRefId": "bow"}]})"),
                                            json(R"({"SetObjectRefNum": 12})")));
    EXPECT_THAT(alice.packets(), IsEmpty());
}

// Setters of several kinds are called before anything is sent, so a packet that took whatever was
// pending would show here: SendCell must not carry the position.
TEST_F(StandIn, APacketAboutAPlayerHoldsItsOwnSetters) {
    vantor.SetCell(bob.pid, "Hall");
    vantor.SetPos(bob.pid, 1, 2, 3);
    vantor.SetSkillIncrease(bob.pid, 0, 4);
    vantor.SendCell(bob.pid);
    vantor.SendPos(bob.pid);
    vantor.SendAttributes(bob.pid);
    vantor.PlaySpeech(bob.pid, "hello.mp3");
    vantor.ClearFactionChanges(bob.pid);
    // This setter takes no pid; it fills a pending entry that AddFaction then puts on Bob's list.
    vantor.SetFactionId("guild");
    vantor.AddFaction(bob.pid);
    vantor.SendFactionChanges(bob.pid, false, false);

    EXPECT_EQ(bob.lastPacket("SendCell").fields, json(R"({"SetCell": "Hall"})"));
    EXPECT_EQ(bob.lastPacket("SendPos").fields, json(R"({"SetPos": [1, 2, 3]})"));
    EXPECT_EQ(bob.lastPacket("SendAttributes").fields["SetSkillIncrease"][0], 4);
    EXPECT_EQ(bob.lastPacket("PlaySpeech").fields["path"], "hello.mp3");
    EXPECT_THAT(bob.lastPacket("SendFactionChanges").column("SetFactionId"), ElementsAre("guild"));
}

TEST_F(StandIn, ARelayCarriesTheReceivedPacketFromItsSender) {
    vantor.SetObjectListPid(bob.pid);
    during("OnObjectSound", {{"GetObjectSoundId", "bell"}}, [&] {
        // The list belonged to Bob, but copying the received one makes it Alice's. With both flags
        // true its owner is left out, hence "BC".
        vantor.CopyReceivedObjectListToStore();
        vantor.SendObjectSound(true, true);
        EXPECT_EQ(lastRecipients(), "BC");
    });
    EXPECT_TRUE(bob.lastPacket("SendObjectSound").relayed);
    EXPECT_EQ(bob.lastPacket("SendObjectSound").received["GetObjectSoundId"], "bell");

    vantor.ClearTopicChanges(alice.pid);
    vantor.AddTopic(alice.pid, "old news");
    vantor.SendTopicChanges(alice.pid, false, false);
    EXPECT_FALSE(alice.lastPacket("SendTopicChanges").relayed);
    // "old news" is still in Alice's outgoing list, but during her own topic event the same call
    // passes on the packet received from her, so Bob gets no entries of it.
    during("OnPlayerTopic", {{"GetTopicId", "rumors"}}, [&] { vantor.SendTopicChanges(alice.pid, true, true); });
    EXPECT_EQ(bob.lastPacket("SendTopicChanges").received["GetTopicId"], "rumors");
    EXPECT_THAT(bob.entries("SendTopicChanges"), IsEmpty());
}

TEST_F(StandIn, TimersFireOnceInOrderEachAtItsMoment) {
    Values fired;
    entryPoints["Note"] = [&](auto args) {
        fired.insert(fired.end(), {args[0], vantor.GetMillisecondsSinceServerStart()});
    };
    const auto startTimer = [&](const char* label, int delay) {
        // The "s" declares one string argument, the label, which arrives as args[0].
        const TimerId id = vantor.CreateTimerEx("Note", delay, "s", Values{label});
        vantor.StartTimer(id);
        return id;
    };
    // The restart replaces the delay of 100 by 900, so this timer fires after the two at 500
    // although it was started first.
    vantor.RestartTimer(startTimer("moved", 100), 900);
    startTimer("first", 500);
    startTimer("second", 500);
    vantor.StopTimer(startTimer("stopped", 200));
    // Created but not started, so it must not fire at all.
    vantor.CreateTimer("Note", 1);

    wait(499);
    EXPECT_THAT(fired, IsEmpty());
    // Brings the clock to 2000 ms. The times noted are still 500 and 900, as each timer runs at
    // its own moment rather than at the end of the wait; timers due together run in the order of
    // their start.
    wait(1501);
    EXPECT_THAT(fired, ElementsAre("first", 500, "second", 500, "moved", 900));
    EXPECT_EQ(now(), startTime + 2);

    const TimerId restless = vantor.CreateTimer("Again", 0);
    // The timer starts itself again with a delay of 0. Four calls within wait(3) show that such a
    // timer cannot keep the clock from moving on.
    entryPoints["Again"] = [&](auto) { vantor.StartTimer(restless); };
    vantor.StartTimer(restless);
    wait(3);
    EXPECT_EQ(std::ranges::count(events, "Again"), 4);
}

TEST_F(StandIn, AKickIsFollowedByOneDisconnection) {
    // Kicks again while the disconnection is being handled, which must not cause another one.
    entryPoints["OnPlayerDisconnect"] = [&](auto args) { vantor.Kick(*pidIn(args[0])); };
    during("OnObjectLock", {}, [&] {
        vantor.Kick(bob.pid);
        vantor.Kick(bob.pid);
        // With the usual timing a kick takes effect after the running event, so Bob is still
        // connected here and the second kick changes nothing.
        EXPECT_TRUE(bob.isConnected());
    });
    EXPECT_FALSE(bob.isConnected());

    // Now the disconnection runs inside Kick itself, nested in the lock event. The received packet
    // must be readable again afterwards, hence the size of 2.
    host.setKickTiming(KickTiming::InsideKick);
    during("OnObjectLock", {{"GetObjectListSize", 2}}, [&] {
        vantor.Kick(alice.pid);
        EXPECT_FALSE(alice.isConnected());
        EXPECT_EQ(vantor.GetObjectListSize(), 2);
    });
    EXPECT_THAT(events, ElementsAre("OnObjectLock", "OnPlayerDisconnect", "OnObjectLock", "OnPlayerDisconnect"));
}

TEST_F(StandIn, AClientAnswersTheLastDialogThatWaitsForIt) {
    Values answered;
    entryPoints["OnGUIAction"] = [&](auto args) { answered.assign(args.begin(), args.end()); };
    // No dialog is open yet, so an answer is a mistake in the test and throws.
    EXPECT_THROW(bob.answer(0), BadStep);

    vantor.CustomMessageBox(bob.pid, 7, "Sure?", "#00FF00Yes;No");
    // This notice comes after the question but expects no answer, so Bob's choice still goes to
    // the dialog with id 7.
    vantor.MessageBox(bob.pid, -1, "A notice");
    vantor.SendMessage(bob.pid, "@@DKN_XP@@5\n", false, false);
    // A colour code, # with six hex digits, is removed from the chat text, while "#1" stays. The
    // line before it starts with a marker and goes to hiddenLines instead of the chat.
    vantor.SendMessage(bob.pid, "#FF0000Beware #1\n", false, false);
    bob.choose("No");

    // Pid 1 is Bob, 7 is the dialog, and "1" is the position of "No" counted from 0, passed as
    // text.
    EXPECT_THAT(answered, ElementsAre(1, 7, "1"));
    EXPECT_EQ(bob.chatText(), "Beware #1\n");
    EXPECT_THAT(bob.hiddenLines(), ElementsAre("@@DKN_XP@@5\n"));
}

TEST_F(StandIn, HashesFilesAndNamesAreReal) {
    // This is the published SHA-256 test value for "abc", so a made-up hash would fail.
    EXPECT_EQ(vantor.GetSHA256Hash("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_THAT(vantor.GenerateRandomString(64), AllOf(SizeIs(64), Not(vantor.GenerateRandomString(64))));

    writeText("player/Alice.json", "{}");
    EXPECT_EQ(vantor.GetCaseInsensitiveFilename(dataPath("player/"), "aLICE.json"), "Alice.json");
    // A name that leads out of the folder is not found, whatever lies there.
    EXPECT_EQ(vantor.GetCaseInsensitiveFilename(dataPath("player/"), "../requiredDataFiles.json"), "invalid");
    vantor.SaveMapTileImageFile(0, dataPath("map/0, 0.png"));
    EXPECT_THAT(readText("map/0, 0.png"), StartsWith("\x89PNG"));

    EXPECT_EQ(vantor.GetSkillName(vantor.GetSkillId("alchemy")), "Alchemy");
    EXPECT_EQ(vantor.GetAttributeId("Alchemy"), -1);
    vantor.SetCurrentMpNum(41);
    // Setting the counter to 41 means that 41 is taken, so the next number is 42. The change also
    // raises the event checked below.
    EXPECT_EQ(host.nextMpNum(), 42);
    EXPECT_THAT(events, ElementsAre("OnMpNumIncrement"));
}

TEST_F(StandIn, CallingAWithheldFunctionCrashesTheScript) {
    EXPECT_TRUE(vantor.Offers("RequestInventory"));
    host.withhold("RequestInventory");
    EXPECT_FALSE(vantor.Offers("RequestInventory"));

    // The crash leaves the event as an exception, and the host reports it to the script as
    // OnServerScriptCrash. After that no client can act.
    EXPECT_THAT([&] { during("OnPlayerBook", {}, [&] { vantor.RequestInventory(alice.pid); }); },
                ThrowsMessage<ScriptCrash>(HasSubstr("RequestInventory")));
    EXPECT_THAT(events, ElementsAre("OnPlayerBook", "OnServerScriptCrash"));
    EXPECT_THROW(alice.say("Anyone?"), BadStep);
}

TEST_F(StandIn, ANewProcessKeepsOnlyTheClock) {
    // Due at 3000 ms, which falls inside the second wait, so it would show up if the reset kept
    // timers.
    vantor.StartTimer(vantor.CreateTimer("Late", 3000));
    vantor.StopServer(42);
    wait(2000);
    host.reset();
    // The reset also ends the link to the entry points, so start has to follow it before events
    // can arrive.
    start();
    wait(2000);

    EXPECT_THAT(events, Not(Contains("Late")));
    EXPECT_FALSE(alice.isConnected());
    EXPECT_EQ(host.exitCode(), std::nullopt);
    EXPECT_EQ(now(), startTime + 4);
    // The wall clock counts both waits, 4 seconds, while the time since the server's start counts
    // the 2000 ms after the reset.
    EXPECT_EQ(vantor.GetMillisecondsSinceServerStart(), 2000);
}

TEST_F(StandIn, AMisspeltGetterIsRefused) {
    // Packet keys must be getters that exist. Without this check a typo in a test would pass
    // silently and the script would read a default.
    EXPECT_THROW(alice.send("OnPlayerLevel", {}, {{"GetLevle", 2}}), BadStep);
}

TEST_F(StandIn, WithoutRecordingTheHostStillBehaves) {
    // Turns off the record of calls only: setters, dialogs and events still work, but helpers that
    // read recorder.calls, such as lastRecipients, have nothing to read.
    setRecording(false);
    vantor.SetLevel(alice.pid, 4);
    vantor.InputDialog(alice.pid, 3, "Name?", "");
    alice.answer("Alice");

    EXPECT_EQ(vantor.GetLevel(alice.pid), 4);
    EXPECT_THAT(events, ElementsAre("OnGUIAction"));
    EXPECT_THAT(recorder.calls, IsEmpty());
}

}  // namespace
}  // namespace drelkan
