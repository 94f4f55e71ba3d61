/*
 * Plays clients against a running server to check corrections that depend on game content: one
 * cell's objects, items that come off at death, the corprus story and the additions for one data
 * file. Settings and files are written before startServer, and the tests then read the packets
 * sent to each client, the log and the saved JSON. Some tests restart the server or edit a setting
 * while it runs, to show that a correction survives both.
 */
#include "core/config.h"
#include "logic/game.h"
#include "support/gameTest.h"

namespace drelkan {
namespace {

using ContentFix = GameTest;

// Sends a journal packet with a single entry. The tests choose the index to fall below, on or past
// the stage that sets off an effect.
void note(const Client& player, std::string_view quest, int index) {
    player.send("OnPlayerJournal", {},
                {{"GetJournalChangesSize", 1}, {"GetJournalItemQuest", quest}, {"GetJournalItemIndex", index}});
}

TEST_F(ContentFix, TheCensusOfficeIsPutRightOncePerLogin) {
    const std::string office = "Seyda Neen, Census and Excise Office";
    startServer();
    const Client alice = join("Alice"), bob = join("Bob");
    enter(alice, office);
    alice.unloadCell(office);
    enter(alice, office);

    // Alice entered twice, yet each change is listed once. ElementsAre would fail on a repeat from
    // the second visit.
    EXPECT_THAT(alice.entries("SendObjectState"),
                ElementsAre(Holds({{"SetObjectRefNum", 172859}, {"SetObjectState", false}})));
    EXPECT_THAT(alice.entries("SendObjectLock"),
                ElementsAre(Holds({{"SetObjectRefNum", 119513}, {"SetObjectLockLevel", 0}}),
                            Holds({{"SetObjectRefNum", 172860}, {"SetObjectLockLevel", 0}})));
    // Bob is logged in but has not entered the office, so the correction must not reach him.
    EXPECT_THAT(bob.packets("SendObjectState"), IsEmpty());
}

TEST_F(ContentFix, DeadlyItemsComeOffBeforeTheResurrection) {
    setSetting("deathTime", 5);
    startServer();
    const Client alice = join("Alice");
    alice.send("OnPlayerEquipment", {}, json(R"({"GetEquipmentChangesSize": 2, "GetEquipmentChangesSlot": [0, 1],
        "GetEquipmentItemRefId": ["keening", "Sunder"], "GetEquipmentItemCount": 1})"));
    alice.send("OnPlayerDeath");
    // Drops what was recorded up to the death, so callOrder sees only what the wait brings.
    forget();
    wait(60000);

    EXPECT_THAT(callOrder({"SendEquipment", "Resurrect"}), ElementsAre("SendEquipment", "Resurrect"));
    // Slot 0 held keening and is emptied, while Sunder in slot 1 stays in the account.
    EXPECT_TRUE(account(alice)["equipment"]["0"].isNil());
    EXPECT_EQ(account(alice)["equipment"]["1"]["refId"], "Sunder");
}

TEST_F(ContentFix, ASharedStoryInfectsAndCuresThoseWhoAreLoggedIn) {
    setSetting("shareJournal", true);
    startServer();
    const Client alice = join("Alice"), bob = join("Bob"), carol = join("Carol");
    // Carol is connected again but has not given her password, so the infection must wait for her
    // login.
    carol.disconnect();
    carol.connect();

    note(alice, "a2_2_6thhouse", 49);
    EXPECT_THAT(bob.dialogs(), IsEmpty());
    note(alice, "a2_2_6thhouse", 50);
    // 49 was too early and 50 infects. 60 is past the stage as well but must not infect Bob a
    // second time, hence the single entry below.
    note(alice, "a2_2_6thhouse", 60);
    EXPECT_THAT(bob.entries("SendSpellbookChanges"), SizeIs(1));
    EXPECT_THAT(alice.packets("SendSpellbookChanges"), IsEmpty());
    EXPECT_THAT(carol.packets("SendSpellbookChanges"), IsEmpty());
    carol.answer(usualPassword);
    EXPECT_EQ(carol.lastDialog().label, "You have been afflicted with corprus.");
    carol.disconnect();

    note(alice, "a2_3_corpruscure", 50);
    EXPECT_EQ(bob.lastDialog().label, "You have been cured of corprus.");

    // The journal alone is enough to know it.
    stopServer();
    // Carol was away for the cure. Dropping the custom variables, except for the owner, leaves the
    // journal as the source from which her login must work out that she is cured.
    Value world = worldFile();
    const Value owner = world["customVariables"]["drelkanServerOwner"];
    world.table()->erase("customVariables");
    world.table()->subtable("customVariables").set("drelkanServerOwner", owner);
    writeJson("world/world.json", world);
    startServer();
    logIn(carol);
    carol.disconnect();
    EXPECT_EQ(account(carol)["spellbook"],
              Table::array({"common disease immunity", "blight disease immunity", "corprus immunity"}));
}

TEST_F(ContentFix, APersonalJournalInfectsNobodyElse) {
    startServer();
    const Client alice = join("Alice"), bob = join("Bob");
    note(alice, "a2_2_6thhouse", 50);
    EXPECT_THAT(bob.packets("SendSpellbookChanges"), IsEmpty());
}

// The lists mix new entries with ones to pass over. "known" repeats "Known" in another case, "" is
// empty, and AL_OptionMenu is held back by disableOptionMenu being false, so one disabled script
// is added.
class Mfr : public GameTest {
protected:
    Mfr() {
        setSetting("disabledClientScriptIds", Table::array({"Known"}));
        setSetting("privateCellInstances.mfrQuest03", Table{{"baseCellDescription", "Crypt"}});
        setSetting("mfrCompatibility", json(R"({
            "disabledScripts": ["known", "", "al_mistScript", "AL_OptionMenu"], "disableOptionMenu": false,
            "synchronizedScripts": ["tide"], "playerStartupScripts": ["intro", "INTRO"],
            "privateQuestCells": ["Tower", "crypt", "Well"],
            "fullContentGlobals": [{"id": "Ratio", "type": "float", "value": 0.5}, {"id": "all", "value": 1.9}]})"));
    }
};

TEST_F(Mfr, NothingHappensWithoutTheFile) {
    startServer();
    EXPECT_THAT(logLines(), Not(Contains(HasSubstr("[Drelkan MFR]"))));
    EXPECT_THAT(game().config.disabledClientScriptIds, ElementsAre("Known"));
}

TEST_F(Mfr, TheAdditionsOutlastTheStartAndEveryReload) {
    writeText("requiredDataFiles.json", R"([{"mfr.ESM": []}])");
    startServer();
    EXPECT_THAT(logLines(),
                Contains("[Drelkan MFR] active: full-content globals=2, private instances=2, sync scripts=1, "
                         "disabled scripts=1, startup scripts=1"));
    restartServer();
    // Ids are stored in lower case. "all" names no type and becomes an integer, which cuts 1.9 to
    // 1.
    EXPECT_EQ(worldFile()["clientVariables"]["globals"], json(R"({"ratio": {"variableType": 2, "floatValue": 0.5},
                                                                  "all": {"variableType": 0, "intValue": 1}})"));

    const Client alice = join("Alice");
    setSetting("difficulty", 17);
    wait(3000);
    const Config& config = game().config;
    // Proves that the running server has read its settings again, so the checks below concern the
    // reloaded configuration.
    ASSERT_EQ(config.difficulty, 17);
    EXPECT_THAT(config.disabledClientScriptIds, ElementsAre("Known", "al_mistScript"));
    EXPECT_TRUE(config.privateCellInstances.at("mfrQuest01").neverReset);
    // Numbers follow the position in privateQuestCells. "crypt" is second but already has an
    // instance, and "Well" is third, where mfrQuest03 is taken, so it gets an x.
    EXPECT_EQ(config.privateCellInstances.at("mfrQuest03x").baseCellDescription, "Well");
    alice.report("OnPlayerCellChange", {{"GetCell", "Tower"}});
    EXPECT_EQ(alice.lastPacket("SendCell").fields["SetCell"], "Tower - Instance for Alice");
}

}  // namespace
}  // namespace drelkan
