/*
 * Sends deaths, container reports and equipment lists from three clients and checks what is
 * counted, what can be looted and whose report is believed. Alice and Bob have the hall loaded
 * while Carol does not, which makes her the outsider. A death makes the server ask one player in
 * the hall what lies on the corpse, and several tests follow that question: the corpse stays
 * closed while the answer is outstanding, and a later take yields no more than was reported. The
 * repair tests at the end send equipment first and the container after it, because the repair
 * compares the two.
 */
#include "core/customEventHooks.h"
#include "logic/game.h"
#include "support/hall.h"

namespace drelkan {
namespace {

class Corpses : public Hall {
protected:
    // The death state is set in this row whichever packet it travels in, so the same row serves
    // OnActorList and OnActorDeath.
    static Table actor(std::string_view refId, int refNum) {
        return {{"GetActorRefId", refId}, {"GetActorRefNum", refNum}, {"GetActorDeathState", 1}};
    }
    // Builds a stack of one. A value of -1 stands for a charge that the stack does not have, and
    // lootOf prints it the same way.
    static Table charged(std::string_view refId, int charge, double enchantmentCharge = -1) {
        return item(refId, 1,
                    {{"GetContainerItemCharge", charge}, {"GetContainerItemEnchantmentCharge", enchantmentCharge}});
    }

    // Each item is its refId and its charge, from the first slot on.
    void equipGuard(const std::vector<std::pair<std::string, int>>& items) {
        // One row describes the whole guard, so its worn items go into two parallel columns: the
        // n-th refId and the n-th charge belong to the same slot. Count and enchantment charge are
        // given once for the row.
        Table entry = with(actor("guard", 7),
                           {{"GetActorEquipmentItemCount", 1}, {"GetActorEquipmentItemEnchantmentCharge", -1}});
        for (const auto& [refId, charge] : items) {
            entry.subtable("GetActorEquipmentItemRefId").append(refId);
            entry.subtable("GetActorEquipmentItemCharge").append(charge);
        }
        // The guard is listed as an actor of the cell before the equipment packet refers to him.
        alice.send("OnActorList", {"Hall"}, actors({actor("guard", 7)}));
        alice.send("OnActorEquipment", {"Hall"}, actors({entry}));
    }

    // Each stack as its refId and its two charges.
    Strings lootOf(std::string_view uniqueIndex) {
        // The strings follow the order of the stored inventory, so a comparison with a list also
        // checks that a repair leaves the surviving stacks in their order.
        Strings loot;
        const Value inventory = stored(uniqueIndex)["inventory"];
        for (const auto& [position, stack] : *inventory.table()) {
            loot.push_back(fmt::format("{} {} {}", stack["refId"].toString(), stack["charge"].toString(),
                                       stack["enchantmentCharge"].toString()));
        }
        return loot;
    }

    // The same refId and number as actor("guard", 7). That is what ties the corpse to the
    // container, and both are stored under "7-0".
    const Table guard = preexisting("guard", 7);
};

// Three deaths in one packet cost a single write of the world file, and the counts go to Carol too
// although she is elsewhere.
TEST_F(Corpses, KillsAreCountedForEveryoneEvenWhenTheDeathIsRefused) {
    open();
    alice.send("OnActorDeath", {"Hall"}, actors({actor("rat", 1), actor("rat", 2), actor("guard", 7)}));
    EXPECT_THAT(receiversOf("SendWorldKillCount"), ElementsAre("Alice", "Bob", "Carol"));
    EXPECT_EQ(files.writes("world/world.json"), 1);

    // From here a validator refuses the death. The kill is still added, taking the rats from 2 to
    // 3, and Alice is still asked for the contents of rat 3. The packet carries just the count
    // that changed, whereas the file keeps the guard's as well.
    game().customEventHooks.OnActorDeath.registerValidator([](auto&...) { return makeEventStatus(false, false); });
    alice.send("OnActorDeath", {"Hall"}, actors({actor("rat", 3)}));
    EXPECT_THAT(carol.lastPacket("SendWorldKillCount").entries, ElementsAre(json(R"({"refId":"rat", "number":3})")));
    EXPECT_THAT(alice.lastPacket("SendContainer").column("SetObjectRefNum"), ElementsAre(3));
    EXPECT_EQ(worldFile()["kills"], json(R"({"rat":3, "guard":1})"));
}

// The nameless actor is dropped by itself: the rat behind it in the same packet still counts as
// one kill.
TEST_F(Corpses, ADeathWithoutARefIdCountsNoKill) {
    open();
    alice.send("OnActorDeath", {"Hall"}, actors({actor("", 1), actor("rat", 2)}));
    EXPECT_THAT(carol.lastPacket("SendWorldKillCount").entries, ElementsAre(json(R"({"refId":"rat", "number":1})")));
    EXPECT_THAT(logLines(LogLevel::WARN), Contains("Rejected a kill from Alice (0) of 1-0 without a refId"));
    killServer();
    EXPECT_EQ(worldFile()["kills"], json(R"({"rat":1})"));
}

// With a bound of 2, rat and guard fill the table. Crab is refused, the second rat still counts
// because its kind is already held, and bat is refused as well. Two refusals lead to one warning,
// which ElementsAre pins down.
TEST_F(Corpses, ADeathOfANewKindBeyondTheWorldsBoundCountsNoKill) {
    setSetting("packetBounds.most kill kinds in the world", 2);
    open();
    alice.send("OnActorDeath", {"Hall"},
               actors({actor("rat", 1), actor("guard", 7), actor("crab", 2), actor("rat", 3), actor("bat", 4)}));
    EXPECT_THAT(
        logLines(LogLevel::WARN),
        ElementsAre("[Drelkan Core] Refused 1 more from Alice (0): 2 are held, and most kill kinds in the world "
                    "is 2"));
    killServer();
    EXPECT_EQ(worldFile()["kills"], json(R"({"rat":2, "guard":1})"));
}

TEST_F(Corpses, NobodyLootsOrRemovesOneBeforeItsContentsAreReported) {
    open();
    const Table chest = preexisting("chest", 9);
    restock(alice, {holding(guard, {item("gold", 50)}), holding(chest, {item("gold", 5)})});
    alice.send("OnActorDeath", {"Hall"}, actors({actor("guard", 7)}));
    forget();

    // The chest is open to Bob and comes first in the packet, but the closed guard behind it
    // refuses the packet as a whole. The 5 gold taken from the chest further down prove that
    // nothing was removed here.
    tell(bob, "OnContainer", {holding(chest, {item("gold", 5)}), holding(guard, {item("gold", 50)})},
         {{"GetObjectListAction", static_cast<int>(ContainerAction::REMOVE)}});
    tell(bob, "OnObjectDelete", {guard});
    EXPECT_EQ(bob.chatText(), "That container is currently unusable for synchronization reasons.\n");
    EXPECT_THAT(logLines(), Contains("Rejected Container from Bob (1) about guard 7-0"));
    EXPECT_THAT(receiversOf(""), IsEmpty());
    EXPECT_EQ(take(bob, chest, item("gold", 5)), 5);

    // The report replaces what the cell held instead of adding to it: 50 were known, 20 are
    // reported, and a take of 50 yields 20.
    reply(alice, {holding(guard, {item("gold", 20)})});
    EXPECT_EQ(take(bob, guard, item("gold", 50)), 20);
    tell(bob, "OnObjectDelete", {guard});
    EXPECT_THAT(receiversOf("SendObjectDelete"), SizeIs(3));
}

TEST_F(Corpses, OnlyThePlayerWhoWasAskedReportsWhatIsOnOne) {
    const std::string unusable = "That container is currently unusable for synchronization reasons.\n";
    open();
    restock(alice, {holding(guard, {item("gold", 50)})});
    alice.send("OnActorDeath", {"Hall"}, actors({actor("guard", 7)}));
    forget();

    // Bob has the hall loaded too, but the question went to Alice. His report must neither fill
    // the corpse nor open it, hence the refused removal that follows.
    reply(bob, {holding(guard, {item("gold", 1000)})});
    EXPECT_EQ(bob.chatText(), unusable);
    EXPECT_THAT(receiversOf("SendContainer"), IsEmpty());
    forget();
    change(bob, ContainerAction::REMOVE, holding(guard, {item("gold", 1000)}));
    EXPECT_EQ(bob.chatText(), unusable);

    reply(alice, {holding(guard, {item("gold", 20)})});
    EXPECT_EQ(take(bob, guard, item("gold", 1000)), 20);
    bobReturns();
    // Once everything is taken, the inventory remains as an empty table and does not vanish from
    // the record.
    EXPECT_THAT(*stored("7-0")["inventory"].table(), IsEmpty());
}

// Being asked about one corpse is no licence to report the chest beside it, nor to report the corpse twice.
TEST_F(Corpses, AnAnswerNamesOnlyWhatWasAskedAndComesOnce) {
    const std::string unusable = "That container is currently unusable for synchronization reasons.\n";
    open();
    const Table chest = preexisting("chest", 9);
    restock(alice, {holding(chest, {item("gold", 5)})});
    alice.send("OnActorDeath", {"Hall"}, actors({actor("guard", 7)}));
    forget();

    // The guard was asked about and the chest was not, so the whole answer is refused, with one
    // message for each container named. The question survives this, as the next reply, about the
    // guard alone, is accepted.
    reply(alice, {holding(guard, {item("gold", 20)}), holding(chest, {item("gold", 99999)})});
    EXPECT_EQ(alice.chatText(), unusable + unusable);
    EXPECT_THAT(receiversOf("SendContainer"), IsEmpty());
    reply(alice, {holding(guard, {item("gold", 20)})});
    forget();
    // The accepted reply has used up the question, so the 1000 are refused and Bob later finds 20.
    reply(alice, {holding(guard, {item("gold", 1000)})});
    EXPECT_EQ(alice.chatText(), unusable);

    EXPECT_EQ(take(bob, chest, item("gold", 99999)), 5);
    bobReturns();
    EXPECT_EQ(take(bob, guard, item("gold", 1000)), 20);
}

// Alice is to report the whole hall when Bob reports the guard's death there, and so the guard's question is his. Her
// answer, made before she saw the death, counts for all but the guard, and she has then answered.
TEST_F(Corpses, AnAnswerAboutTheWholeCellCountsForAllButACorpseThatAnotherWasAskedAbout) {
    const std::string unusable = "That container is currently unusable for synchronization reasons.\n";
    // With false, Alice's report about the whole hall is still outstanding when the death arrives.
    open(false);
    const Table chest = preexisting("chest", 9);
    bob.send("OnActorDeath", {"Hall"}, actors({actor("guard", 7)}));
    forget();
    reply(alice, {holding(guard, {item("gold", 1000)}), holding(chest, {item("gold", 5)})});
    // The guard's part is dropped without a message, since Alice was entitled to answer when she
    // did.
    EXPECT_EQ(alice.chatText(), "");
    EXPECT_EQ(take(bob, chest, item("gold", 2)), 2);
    change(bob, ContainerAction::REMOVE, holding(guard, {item("gold", 1000)}));
    EXPECT_EQ(bob.chatText(), unusable);

    // Her one answer is spent. Bob has taken 2 of the 5 gold, so the 3 he gets at the end show
    // that this report changed nothing.
    reply(alice, {holding(chest, {item("gold", 99999)})});
    EXPECT_EQ(alice.chatText(), unusable);
    reply(bob, {holding(guard, {item("gold", 20)})});
    bobReturns();
    EXPECT_EQ(take(bob, chest, item("gold", 99999)), 3);
    EXPECT_EQ(take(bob, guard, item("gold", 1000)), 20);
}

TEST_F(Corpses, OneWhosePlayerLeftBeforeReportingIsAskedOfAnother) {
    open();
    alice.send("OnActorDeath", {"Hall"}, actors({actor("guard", 7)}));
    forget();
    // Leaving the cell passes the open question to Bob, so Alice's late 1000 no longer count and
    // his 20 do.
    alice.unloadCell("Hall");
    EXPECT_THAT(bob.lastPacket("SendContainer").column("SetObjectRefNum"), ElementsAre(7));
    reply(alice, {holding(guard, {item("gold", 1000)})});
    reply(bob, {holding(guard, {item("gold", 20)})});
    EXPECT_EQ(take(bob, guard, item("gold", 1000)), 20);

    // With nobody left to ask, the corpse opens with what the cell knows of it.
    bob.send("OnActorDeath", {"Hall"}, actors({actor("rat", 2)}));
    bob.unloadCell("Hall");
    EXPECT_THAT(logLines(), Contains("- Making container 2-0 usable because nobody is left to report it"));
    enter(bob, "Hall");
    forget();
    // The take yields 0 because the rat's body is empty, not because it is closed. The empty chat
    // on the next line tells the two apart.
    EXPECT_EQ(take(bob, preexisting("rat", 2), item("gold", 1)), 0);
    EXPECT_EQ(bob.chatText(), "");
}

TEST_F(Corpses, NobodyIsAskedAboutACellThatTheyHaveNotLoaded) {
    open();
    forget();
    // Carol names the hall without being in it. If the question went to her, the guard would stay
    // closed while it waited for an answer.
    carol.send("OnActorDeath", {"Hall"}, actors({actor("guard", 7)}));
    carol.send("OnObjectSpawn", {"Hall"}, objects({created("chest", 5)}));
    EXPECT_THAT(carol.packets("SendContainer"), IsEmpty());
    take(bob, guard, item("gold", 1));
    EXPECT_THAT(bob.chatText(), Not(HasSubstr("unusable"))) << "the corpse does not wait for Carol";

    // Nor may whoever gets her pid next answer for her.
    carol.disconnect();
    // Carol held pid 2, so this client looks the same to anything that remembers a player by pid
    // alone.
    Client mallory(*this, Pid{2}, "Mallory");
    signUp(mallory);
    enter(mallory, "Hall");
    forget();
    reply(mallory, {holding(guard, {item("gold", 1000)})});
    EXPECT_EQ(take(bob, guard, item("gold", 1000)), 0);
}

TEST_F(Corpses, AnActorKeepsAsManyCopiesAsItWears) {
    // Each worn pair is one slot. What is kept must match in order and in the spelling that was
    // reported.
    struct Case {
        const char* rule;
        std::vector<std::pair<std::string, int>> worn;
        std::vector<Table> reported;
        Strings kept;
    };
    // At most as many charged copies of a refId stay as there are slots wearing it, with case
    // ignored. A copy whose charge equals the worn one is preferred, as 500 is. If none matches,
    // as with 450, the lowest stays, here 300. For the rings the enchantment charge decides: of
    // 30, 10 and 20, two slots keep 10 and 20. A stack with both charges at -1 is not counted as a
    // copy.
    const Case cases[] = {
        {"nothing worn, nothing repaired",
         {},
         {charged("sword", 8), charged("sword", 5)},
         {"sword 8 -1", "sword 5 -1"}},
        {"the worn copy stays",
         {{"Sword", 500}},
         {charged("sword", 800), charged("SWORD", 500), charged("sword", 300)},
         {"SWORD 500 -1"}},
        {"or else the most worn",
         {{"sword", 450}},
         {charged("sword", 800), charged("sword", 300), charged("sword", 500)},
         {"sword 300 -1"}},
        {"one for each slot",
         {{"ring", -1}, {"ring", -1}},
         {charged("ring", -1, 30), charged("ring", -1, 10), charged("ring", -1, 20)},
         {"ring -1 10", "ring -1 20"}},
        {"other loot and stacks without a condition stay",
         {{"sword", 500}},
         {charged("axe", 1), charged("sword", -1), charged("sword", 500), charged("axe", 2), charged("sword", 1)},
         {"axe 1 -1", "sword -1 -1", "sword 500 -1", "axe 2 -1"}},
    };
    open();
    for (const Case& each : cases) {
        // The same guard serves all cases, so each equipment packet has to replace what the
        // previous case made him wear.
        equipGuard(each.worn);
        restock(alice, {holding(guard, each.reported)});
        EXPECT_EQ(lootOf("7-0"), each.kept) << each.rule;
        EXPECT_THAT(contentsSeenBy(bob), SizeIs(each.kept.size())) << each.rule;
    }
    EXPECT_THAT(logLines(LogLevel::WARN),
                Contains("Repaired duplicated actor loot in Hall 7-0: kept 2 legitimate equipped copy/copies of ring "
                         "from 3 charged entries (expected slots 2)"));
}

TEST_F(Corpses, WithoutTheEquipmentMatchEveryActorIsRepairedButNoChest) {
    setSetting("actorLootRepair.requireEquipmentMatch", false);
    open();
    // The guard wears nothing, which would leave both swords under the default setting. Now one
    // copy stays, the lowest at 5, while the chest keeps both because it is no actor.
    equipGuard({});
    const std::vector<Table> swords{charged("sword", 8), charged("sword", 5)};
    restock(alice, {holding(guard, swords), holding(preexisting("chest", 9), swords)});

    bobReturns();
    EXPECT_THAT(lootOf("7-0"), ElementsAre("sword 5 -1"));
    EXPECT_THAT(lootOf("9-0"), SizeIs(2));
}

TEST_F(Corpses, TheRepairCanBeSwitchedOff) {
    setSetting("actorLootRepair.enabled", false);
    open();
    // The worn sword matches a reported one, so with the repair on this would leave a single copy.
    equipGuard({{"sword", 5}});
    restock(alice, {holding(guard, {charged("sword", 8), charged("sword", 5)})});
    EXPECT_THAT(lootOf("7-0"), SizeIs(2));
}

}  // namespace
}  // namespace drelkan
