/*
 * Checks how quest definitions are read from custom/quests, validated, edited, published and
 * written back. Tests put quest files and an index on disk, start the server on them, and then
 * compare the log, the loaded quests and the files after edits or commands. Much of it guards the
 * files: what the server cannot read or does not understand has to survive a start, an edit and a
 * save of the index. Failing reads and writes are brought about through the test's file layer. The
 * first test covers the text format of the transport, and the last the references between stages,
 * both without a server.
 */
#include <fmt/format.h>

#include "host/exitCode.h"
#include "quests/questTest.h"
#include "quests/text.h"
#include "quests/transport.h"

namespace drelkan::quests {
namespace {

using Result = Publication::Result;

// Wraps a single level requirement in depth groups, from the inside out: 0 gives the bare
// requirement, and 2 gives an all group within an all group.
std::string nested(int depth) {
    std::string node = R"({"type": "level"})";
    while (depth-- > 0) node = R"({"all": [)" + node + "]}";
    return node;
}

std::string stageWith(std::string_view members) {
    // The doubled braces come out of fmt::format as single ones, and the remaining pair takes the
    // members, which therefore must not end in a comma.
    return fmt::format(R"({{"stages": [{{"index": 10, "journal": "j", "dialogue": "d", {}}}]}})", members);
}

const std::string dangerous = stageWith(R"("rewards": [{"type": "setServerVariable", "key": "war", "value": 1}])");

TEST(QuestTransport, FieldsSurviveTheWireWhateverTheyHold) {
    // Separators and bytes outside ASCII are percent-encoded, so я turns into its two UTF-8 bytes,
    // D1 and 8F. Nil and false both become an empty field, so a reader cannot tell them apart.
    EXPECT_EQ(transportLine("STATE", {"a|b %\t\nя-._~", Value(), false, 10, true}),
              "STATE\ta%7Cb %25%09%0A%D1%8F-._~\t\t\t10\ttrue");
    EXPECT_EQ(transportLine("END"), "END");
    // The line is split before it is decoded, so the encoded tab stays inside the first field. A
    // percent sign without two hex digits after it is kept as it is: in %zz%%41 just %41 is
    // decoded. A plus sign does not stand for a space.
    EXPECT_THAT(splitTabsDecoded("%4a+%09\t%\t%4\t%-1%zz%%41\t"), ElementsAre("J+\t", "%", "%4", "%-1%zz%A", ""));
    // Even empty input has one field, so a caller can read the first without checking for it.
    EXPECT_THAT(splitTabsDecoded(""), ElementsAre(""));
    EXPECT_EQ(normalizeId(" Ring \t Hunt "), "ring_hunt");
}

TEST_F(QuestTest, ValidationNamesEachFlaw) {
    const auto requiring = [](std::string_view node) {
        return stageWith(fmt::format(R"("requirements": [{}])", node));
    };
    const auto paying = [](std::string_view reward) { return stageWith(fmt::format(R"("rewards": [{}])", reward)); };
    // A setVanillaJournal reward brings this error in addition to any flaw in its own fields, so
    // both cases that use one end with it.
    const std::string adminOnly =
        "Stage 10 uses Administrator-only reward setVanillaJournal; an administrator must publish this draft";
    // Whole lists are compared, so the order of the errors counts too. Stages are judged by index,
    // not by place in the file: -1 comes first although it is written last. 100000 is the highest
    // index, and the text "100000" counts as the same number, hence a duplicate. Eight nested
    // groups pass; of ninety, just the ninth is reported, and the check goes no deeper. The empty
    // case has no errors because addQuest fills in the rest of a valid quest.
    const std::pair<std::string, Strings> cases[] = {
        {"{}", {}},
        {R"({"name": " ", "author": "", "progressMode": "x", "status": "x", "giver": 4, "topics": 4, "stages": []})",
         {"Quest name is empty", "Quest author is empty", "progressMode must be personal, party or server",
          "status must be draft, published or disabled", "Quest giver refId is missing", "Quest has no dialogue topic",
          "Quest has no stages", "initialStage does not exist"}},
        {R"({"topics": [{"id": "a", "text": "t"}, {"id": "A"}, {"id": "a/b", "text": "t"}]})",
         {"Topic a has empty text", "Duplicate topic id: a", "Invalid topic id: a/b"}},
        {R"({"stages": [{"index": 100001}, {"index": 100000, "next": 7}, {"index": "100000"}, {"index": -1}]})",
         {"Invalid stage index: -1", "Duplicate stage index: 100000", "Invalid stage index: 100001",
          "Stage 100000 points to missing stage 7"}},
        {R"({"offer": {"choices": [5, {"id": "a", "text": "t", "action": "Fly"},
                                      {"id": "a", "text": "t", "action": "advance", "targetStage": "x"},
                                      {"id": "b", "text": "t", "action": "advance", "targetStage": 7}]}})",
         {"Quest offer has invalid choice id", "Quest offer choice  has empty text",
          "Quest offer choice a has invalid action fly", "Quest offer has duplicate choice id a",
          "Quest offer choice a has no targetStage", "Quest offer choice b points to missing stage 7"}},
        {stageWith(R"("next": [5], "choices": [{"id": "a", "text": "t", "action": "advance", "targetStage": 10,
                                                "requirements": ["x"]}])"),
         {"Stage 10 choice a target is not listed in stage.next", "Stage 10 choice a has a non-table requirement",
          "Stage 10 points to missing stage 5"}},
        {requiring(R"({"all": [{"any": []}, {"not": {"type": "luck"}}]}, {"all": 3})"),
         {"Stage 10 all has an empty any group", "Stage 10 all not has unknown requirement type luck",
          "Stage 10 has an all group that is not a list"}},
        {requiring(R"({"type": "item"}, {"type": "cooldown"}, {"type": "global", "key": " "}, {"type": "skill"},
                      {"type": "faction", "refId": "guild"}, {"type": "vanillaJournal"})"),
         {"Stage 10 item requirement has no refId", "Stage 10 quest requirement has no questId",
          "Stage 10 variable requirement has no key", "Stage 10 skill requirement has no key",
          "Stage 10 vanillaJournal requirement has no questId"}},
        {requiring(nested(8)), {}},
        {requiring(nested(90)),
         {"Stage 10 all all all all all all all all all nests requirements more than 8 levels deep"}},
        {paying(R"("text", {"type": "takeItem"}, {"type": "xp", "amount": "x"}, {"type": "setPlayerVariable"},
                   {"type": "addSpell"}, {"type": "teleport"}, {"type": "teleport", "value": "Hall"})"),
         {"Stage 10 has unknown reward type ", "Stage 10 item reward/action has no refId",
          "Stage 10 xp reward has no numeric amount", "Stage 10 setPlayerVariable has no key",
          "Stage 10 addSpell has no refId", "Stage 10 teleport has no cell"}},
        {paying(R"({"type": "setVanillaJournal", "key": "main"})"),
         {"Stage 10 setVanillaJournal needs questId and index", adminOnly}},
        {paying(R"({"type": "setVanillaJournal", "key": "main", "value": 5})"),
         {"Stage 10 setVanillaJournal target main is not in config.serverQuestVanillaJournalWhitelist", adminOnly}},
    };
    // A quest takes its id from its place in the table, so adding a case before another one shifts
    // the ids after it.
    for (const auto& each : cases) addQuest(fmt::format("q{}", &each - cases), each.first);
    startServer();
    for (const auto& each : cases) {
        const Quest& loaded = quest(fmt::format("q{}", &each - cases));
        EXPECT_EQ(system().definitions.validationOf(loaded).errors, each.second) << each.first;
    }
    // q2 is the third case, the one with three flawed topics. A case put in before it would change
    // this line.
    EXPECT_THAT(logLines(LogLevel::ERROR),
                Contains("[Drelkan Core] Published quest q2 is runtime-disabled by 3 validation error(s)"));
    // Validation judges without correcting: starting on flawed quests writes none of their files.
    EXPECT_EQ(files.writes("quests/q"), 0);
}

TEST_F(QuestTest, AnEditKeepsWhatTheServerDoesNotUnderstand) {
    // The members named x are unknown to the server, and numbered so that one cannot pass for
    // another. "stray", 7 and {"all": 3} stand where a well-formed entry belongs and have to be
    // kept as well.
    const std::string_view strange = R"({
        "x": 1, "giver": {"refId": "elder", "x": 2}, "topics": [{"id": "ask", "text": "t", "x": 3}],
        "offer": {"x": 4, "choices": [{"id": "yes", "x": 5}]}, "audit": [{"x": 6}], "translations": {"DE": {"x": 7}},
        "stages": [{"index": 10, "x": 8, "rewards": ["stray", {"type": "gold", "x": 9}],
                    "requirements": [7, {"all": 3}, {"x": 10, "any": [{"not": {"type": "level", "x": 11}}]}]}]})";
    addQuest("ring", strange);
    startServer();
    const Client ann = join("Ann", Rank::Moderator);
    EXPECT_EQ(perform([&] { return system().edits.markEdited(record(ann), quest("ring"), "touched"); }), "ok");
    EXPECT_THAT(questFile("ring"), Holds(json(strange)));
    // A single edit takes a published quest back to draft and raises its version by one.
    EXPECT_THAT(questFile("ring"), Holds({{"status", "draft"}, {"version", 2}}));
    // Lists count from 1 here: the entry with x is the first, and the edit has added the second.
    EXPECT_THAT(questFile("ring")["audit"][2], Holds({{"by", "Ann"}, {"action", "touched"}, {"time", now()}}));

    // With these the list would hold 65 entries: the one from the file, touched, and 63 more. The
    // oldest is dropped to keep to the limit, which leaves touched in first place.
    for (int i = 0; i < 63; ++i) system().edits.markEdited(record(ann), quest("ring"), "again");
    EXPECT_EQ(questFile("ring")["audit"].table()->size(), MAX_AUDIT);
    EXPECT_EQ(questFile("ring")["audit"][1]["action"], Value("touched"));
}

TEST_F(QuestTest, NoFileIsWrittenOverByAnotherQuest) {
    addQuest("ring");
    // The id inside this file belongs to another quest. If it were believed, an edit of the copy
    // would be saved over ring.json.
    addQuest("copy", R"({"id": "ring", "name": "Copy"})");
    addQuest("odd", R"({"stages": [5]})");
    addQuest("broken");
    writeText("custom/quests/broken.json", "{");
    // Here index would name the index file itself, and ../x a file outside the folder. Neither is
    // found in the list that the server writes back.
    writeJson("custom/quests/index.json",
              json(R"({"quests": ["ring", {"id": "Copy"}, "odd", "broken", "index", "../x"]})"));
    startServer();
    // The 1 in /stages/1 is the first stage, again counted from 1.
    EXPECT_THAT(logLines(LogLevel::ERROR), IsSupersetOf({HasSubstr("Failed to load quest odd: /stages/1"),
                                                         HasSubstr("Failed to load quest broken: not a table")}));
    EXPECT_THAT(questFile("index")["quests"],
                Holds(json(R"([{"id": "broken"}, {"id": "copy"}, {"id": "odd"}, {"id": "ring"}])")));

    Edits& edits = system().edits;
    const BasePlayer& ann = record(join("Ann", Rank::Moderator));
    EXPECT_TRUE(edits.markEdited(ann, quest("copy"), "touched"));
    // The quest goes by the name of its file, and its first save corrects the id written inside.
    EXPECT_THAT(questFile("copy"), Holds({{"id", "copy"}, {"version", 2}}));
    EXPECT_EQ(edits.newQuest(ann, "index | Index").reason, "Use id like drelk_missing_ring");
    EXPECT_EQ(edits.newQuest(ann, "fresh | ").reason, "Quest name is required");
    // broken did not load, but its file is there, so its id is taken. A new quest of that name
    // would destroy what staff may still want to mend.
    EXPECT_EQ(edits.newQuest(ann, "broken | Again").reason, "Quest already exists");
    EXPECT_FALSE(edits.cloneQuest(ann, "ring", "odd", "Again"));
    EXPECT_FALSE(system().definitions.SaveQuest({.id = "../x"}, "Ann", "made"));
    // Once the index and copy.json are subtracted, no write is left, so the refused commands have
    // touched no quest file.
    EXPECT_EQ(files.writes("custom/quests/") - files.writes("index.json") - files.writes("copy.json"), 0);
}

TEST_F(QuestTest, AFileThatFailsToLoadStaysListedAndLoadsOnceMended) {
    addQuest("bb");
    addQuest("ring");
    const std::string whole = readText("custom/quests/bb.json");
    // Half of the JSON text cannot be parsed, as after a write that was cut short.
    writeText("custom/quests/bb.json", whole.substr(0, whole.size() / 2));
    // BB differs from its file in case, ring is named twice, and gone has no file.
    writeJson("custom/quests/index.json", json(R"({"quests": [
        {"id": "BB", "name": "Ring", "status": "published", "version": 3, "author": "Ann", "updatedAt": 5},
        "ring", "ring", "gone"]})"));
    startServer();
    EXPECT_THAT(logLines(LogLevel::ERROR), IsSupersetOf({"[Drelkan Core] Failed to load quest bb: not a table",
                                                         "[Drelkan Core] Failed to load quest gone: not a table"}));
    EXPECT_THAT(logLines(LogLevel::INFO), Contains("[Drelkan Core] Loaded 2 server quest definition(s)"));
    // A file that is missing is listed too, as it was.
    const Table listed = json(R"([{"id": "bb", "name": "Ring", "status": "published", "version": 3, "updatedAt": 5},
                                  {"id": "gone"}, {"id": "ring"}])");
    // The summary of bb can come from nowhere but the old index, since its own file is unreadable.
    EXPECT_THAT(questFile("index")["quests"], Holds(listed));
    // This shows that the repeated ring has become one entry and that nothing else has slipped in.
    EXPECT_EQ(questFile("index")["quests"].table()->size(), 3U);

    // Nothing that staff do while it is broken drops it either.
    const Client mod = join("Mod", Rank::Moderator);
    mod.say("/quest new other Other");
    // Reloading reads the broken file again, and creating other has saved the index, so both ways
    // of losing bb are tried before the list is checked.
    mod.say("/quest reload");
    mod.say("/quest new bb Again");
    EXPECT_EQ(mod.chatText(),
              "[Quest] Created draft other\n[Quest] Quest definitions reloaded from disk\n"
              "[Quest] Quest already exists\n");
    EXPECT_THAT(questFile("index")["quests"],
                Holds(json(R"([{"name": "Ring"}, {"id": "gone"}, {"id": "other"}, {"id": "ring"}])")));

    stopServer();
    writeText("custom/quests/bb.json", whole);
    startServer();
    // The third is other, the draft made above; gone still has no file.
    EXPECT_THAT(logLines(LogLevel::INFO), Contains("[Drelkan Core] Loaded 3 server quest definition(s)"));
    logIn(mod);
    // Drafts are not sent to players, so other is missing, while bb is back as published without
    // anyone having edited it.
    EXPECT_THAT(questLines(mod, "QUEST"), ElementsAre(StartsWith("QUEST|bb|"), StartsWith("QUEST|ring|")));
}

// An emptied file is no new draft: taken for one, its summary in the index would become an untitled draft of version 1.
TEST_F(QuestTest, AnEmptiedFileStaysListedWithItsSummaryAndIsNotWrittenOver) {
    // The first start sets the folder up, so the ones below meet the emptied file as on a server
    // already in use.
    startServer();
    stopServer();
    addQuest("ring");
    const Table summary = json(R"({"id": "ring", "name": "The Lost Ring", "status": "published", "version": 16})");
    // An object and a list without content both count as an emptied file.
    for (const char* emptied : {"{}", "[]"}) {
        SCOPED_TRACE(emptied);
        writeText("custom/quests/ring.json", emptied);
        // Written anew in each round, so that what the last start saved cannot help this one.
        writeJson("custom/quests/index.json", Table{{"quests", Table::array({summary})}});
        startServer();
        EXPECT_EQ(system().definitions.find("ring"), nullptr);
        EXPECT_THAT(logLines(LogLevel::ERROR), Contains("[Drelkan Core] Failed to load quest ring: it is empty"));
        EXPECT_THAT(questFile("index")["quests"], Holds(Table::array({summary})));
        stopServer();
        // Checked after the stop, so that a save on the way down would be noticed too.
        EXPECT_EQ(readText("custom/quests/ring.json"), emptied);
    }
}

// An index that lost its list, or that the disk cannot read, is damaged, not empty: taken for empty, its next save
// would drop every quest.
TEST_F(QuestTest, AnIndexWithoutItsListStopsTheStartAndIsNotWrittenOver) {
    addQuest("ring");
    // The flag tells whether the quests load. A key of digits is read as a place in the list, so
    // {"1": "ring"} still works, whereas the key first makes the text no list at all.
    const std::pair<std::string, bool> indexes[] = {
        {R"({"quests": {"1": "ring"}})", true},
        {R"({"quests": {"first": "ring"}})", false},
        {R"({"quests": "ring"})", false},
        {R"({"quests": ["ring")", false},
        {"{}", false},
        {R"({"quests": ["ring"]})", true},
    };
    for (const auto& [text, loads] : indexes) {
        writeText("custom/quests/index.json", text);
        // The host's record of calls grows over the rounds, so just the difference belongs to this
        // one.
        const std::size_t stops = calls("StopServer").size();
        // In a folder that has been set up, the check of the stores finds the worst before anything is read.
        if (!loads && hasFile("world/world.json")) {
            // A start may fail here by throwing, and then the round ends with the file unchanged.
            // If it returns instead, the checks after it apply, which expect one request to stop
            // the server.
            try {
                startServer();
            } catch (const UnusableData& error) {
                EXPECT_THAT(error.what(), HasSubstr("custom/quests/index.json")) << text;
                EXPECT_EQ(readText("custom/quests/index.json"), text);
                continue;
            }
        } else {
            startServer();
        }
        EXPECT_EQ(system().definitions.find("ring") != nullptr, loads) << text;
        EXPECT_EQ(calls("StopServer").size() - stops, loads ? 0U : 1U) << text;
        if (!loads) {
            EXPECT_THAT(logLines(LogLevel::ERROR), Contains(HasSubstr("custom/quests/index.json cannot be read")));
            // A save must refuse as well: the list in memory is empty, and writing it would
            // replace the damaged text that someone could still repair.
            EXPECT_FALSE(system().definitions.SaveIndex());
            EXPECT_EQ(readText("custom/quests/index.json"), text);
        }
        stopServer();
        if (!loads) {
            EXPECT_EQ(readText("custom/quests/index.json"), text);
        }
    }
    // The file itself is sound after the last round, so the failing disk is the one reason for
    // this start to throw. Once reads work again, ring loads as before.
    files.failReads("quests/index");
    EXPECT_THAT([&] { startServer(); }, ThrowsMessage<UnusableData>(HasSubstr("custom/quests/index.json")));
    files.stopFailing();
    startServer();
    EXPECT_THAT(questFile("ring"), Holds({{"name", "Ring"}}));
    EXPECT_NE(system().definitions.find("ring"), nullptr);
}

TEST_F(QuestTest, AQuestIsWrittenAndPublishedFromAnEmptyFolder) {
    startServer();
    const Client ann = join("Ann", Rank::Moderator);
    Edits& edits = system().edits;
    // The part before the first bar becomes the id, normalized to lost_ring, and the next one the
    // name.
    ASSERT_TRUE(edits.newQuest(record(ann), "Lost Ring | The ring | more"));
    Quest& ring = *edits.getCurrentQuest(ann.pid);
    // The new draft still lacks things such as a giver, so it cannot be published yet.
    EXPECT_EQ(edits.publish(record(ann), ring, "published").result, Result::Invalid);
    ring.giver.refId = "elder";
    putTopic(ring, "Ask", "a ring");
    addStage(ring, 10, true).dialogue = "Go.";

    files.failWrites("lost_ring");
    EXPECT_THAT(edits.markEdited(record(ann), ring, "edited").reason,
                StartsWith("Could not save custom/quests/lost_ring.json: "));
    // Undone, so that nothing in use differs from the file.
    EXPECT_EQ(ring.giver.refId, "");
    files.failWrites("index");
    const auto saveIndex = [&] { return system().definitions.SaveIndex(); };
    // A failed save of the index is reported with its reason, and the same call succeeds once the
    // disk accepts writes.
    EXPECT_THAT(perform(saveIndex), StartsWith("Could not save custom/quests/index.json: "));
    files.stopFailing();
    EXPECT_EQ(perform(saveIndex), "ok");
    // The failed save took the giver, the topic and the stage back out, so they are entered again.
    // The reference ring still holds, as the undo put the old content back into the same quest.
    ring.giver.refId = "elder";
    putTopic(ring, "Ask", "a ring");
    addStage(ring, 10, true).dialogue = "Go.";
    EXPECT_EQ(edits.publish(record(ann), ring, "published").result, Result::Published);
    // The source is published by now, but the clone starts as a draft of version 1, with a history
    // that begins at the cloning.
    EXPECT_TRUE(edits.cloneQuest(record(ann), "lost_ring", "twin", "Twin"));
    EXPECT_THAT(questFile("twin"), Holds(json(R"({"status": "draft", "version": 1, "initialStage": 10,
                                                   "audit": [{"action": "cloned from lost_ring"}]})")));

    ann.disconnect();
    // The quest that someone is editing is forgotten when they disconnect, so a later player with
    // the same pid does not take it over.
    EXPECT_EQ(edits.getCurrentQuest(ann.pid), nullptr);
    restartServer();
    logIn(ann);
    // twin is missing because it is still a draft.
    EXPECT_THAT(questLines(ann),
                ElementsAre("CLEAR", "QUEST|lost_ring|elder||ask|a ring|not_started|10|Go.|The ring", "END"));
}

TEST_F(QuestTest, OnlyAnAdministratorApprovesDangerousRewardsAndAnEditTakesThatBack) {
    addQuest("war", dangerous);
    addQuest("plain");
    setSetting("serverQuests.moderatorsCanPublish", false);
    startServer();
    const BasePlayer& moderator = record(join("Mod", Rank::Moderator));
    const BasePlayer& admin = record(join("Adm", Rank::Admin));
    Edits& edits = system().edits;
    Quest& war = quest("war");

    // The quest plain has no dangerous reward, so it is the setting alone that stops the moderator
    // here.
    EXPECT_EQ(edits.publish(moderator, quest("plain"), "published").result, Result::NeedsAdministrator);
    EXPECT_FALSE(Edits::mayForce(moderator, war));
    EXPECT_TRUE(Edits::mayForce(admin, war));
    // Publishing by an administrator also records the approval, which turns the error for this
    // reward into a warning.
    EXPECT_THAT(edits.publish(admin, war, "published").validation.warnings,
                ElementsAre("Stage 10 uses Administrator-approved reward setServerVariable"));

    EXPECT_EQ(edits.publish(moderator, war, "published").result, Result::Refused);
    // The approval belongs to the quest, not to the person, so the moderator who was turned down
    // above may now force it.
    EXPECT_TRUE(Edits::mayForce(moderator, war));
    // An edit clears the approval even when an administrator makes it, for the approved content
    // may no longer be the same.
    edits.markEdited(admin, war, "edited");
    EXPECT_FALSE(Edits::mayForce(moderator, war));
    EXPECT_TRUE(questFile("war")["adminApprovedDangerousRewards"].isNil());
}

TEST(QuestEdits, ReferencesFollowAStageThatIsRenumberedOrRemoved) {
    // No initialStage is given, and 10 is taken as the lowest index although it is listed second;
    // the renumbering below relies on that.
    Quest quest = decodeQuest(json(R"({"offer": {"choices": [{"targetStage": 10}]},
        "stages": [{"index": 20, "next": [10, 30], "choices": [{"targetStage": 30}]}, {"index": 10}, {"index": 30}]})"),
                              0);
    // Renumbering 10 to 15 carries the initial stage, the offer's target and the next list along,
    // so that [10, 30] becomes [15, 30].
    renumberStage(quest, *findStage(quest, 10), 15);
    EXPECT_EQ(quest.initialStage, 15);
    EXPECT_EQ(quest.offer->choices[0].targetStage, 15);
    EXPECT_THAT(findStage(quest, 20)->next, ElementsAre(15, 30));

    // The two calls differ in how they treat choices. Removing 30 takes it out of next but leaves
    // the choice that aims at it, which validation would report as a missing stage. Purging 15
    // also clears the target of the offer's choice.
    removeStage(quest, 30);
    purgeStage(quest, 15);
    // Stage 15 was the initial one, so the start moves to 20, the one stage that is left.
    EXPECT_EQ(quest.initialStage, 20);
    EXPECT_THAT(quest.stages[0].next, IsEmpty());
    EXPECT_EQ(quest.stages[0].choices[0].targetStage, 30);
    EXPECT_EQ(quest.offer->choices[0].targetStage, std::nullopt);
}

}  // namespace
}  // namespace drelkan::quests
