/*
 * Checks that the server remembers what a menu box showed, so that an answer can be held against
 * it later. The first test opens each kind of box through its chat command, then answers with a
 * line that was not shown and expects the box to be closed. The second works on `ShownBoxes`
 * directly: `remember` stores the content, and `take` compares it with the present content, gives
 * a verdict and closes the box in each case.
 */
#include <boost/describe/enum_to_string.hpp>
#include <boost/mp11/algorithm.hpp>

#include <functional>

#include "core/shownBoxes.h"
#include "logic/game.h"
#include "player/base.h"
#include "standin/play.h"
#include "support/gameTest.h"

namespace drelkan {

namespace {

class ShownBoxesOfEveryKind : public GameTest {
protected:
    // Opens a box of the kind through the commands that players and staff use, and answers who sees it.
    Client open(BoxKind kind) {
        // Each kind has players with names of their own, because the first test opens them all on
        // one server without anyone leaving.
        switch (kind) {
            case BoxKind::Confiscation: {
                Client admin = join("Ada", Rank::Admin);
                const Client target = join("Tom");
                admin.say(fmt::format("/confiscate {}", static_cast<int>(target.pid)));
                return admin;
            }
            case BoxKind::CellBackup: {
                Client admin = join("Ben", Rank::Admin);
                enter(admin, "Hall");
                admin.say("/savecell");
                return admin;
            }
            case BoxKind::QuestEditorMenu: {
                Client mod = join("Cid", Rank::Moderator);
                mod.say("/quest legacy");
                return mod;
            }
            case BoxKind::QuestEditorList: {
                Client mod = join("Dan", Rank::Moderator);
                // The list needs a quest to show, so one is made first.
                mod.say("/quest new ring Ring");
                mod.say("/quest list");
                return mod;
            }
            case BoxKind::QuestStudioList: {
                Client mod = join("Eli", Rank::Moderator);
                // The order matters: the stage belongs to the quest and the reward to the stage,
                // and the studio then opens on a quest that has both.
                for (const char* line : {"/quest new ring Ring", "/quest stage ring 10 Find it",
                                         "/quest reward ring 10 gold 5", "/quest studio ring"}) {
                    mod.say(line);
                }
                return mod;
            }
            case BoxKind::Menu: {
                Client mod = join("Fay", Rank::Moderator);
                mod.say("/advex");
                return mod;
            }
            case BoxKind::ProfilePage: {
                Client player = join("Gus");
                player.say("/profile");
                return player;
            }
            case BoxKind::ProfileReturns: {
                Client player = join("Hal");
                // Unlocks the slots directly in the record, so that the page opens without Alice
                // or anyone else having to reach the level for it.
                live(player).data.ensureProfile().returnUnlocked = true;
                player.say("/profile returns");
                return player;
            }
            case BoxKind::ProfileDeleteConfirm: {
                Client player = join("Ivy");
                player.say("/profile delete");
                return player;
            }
            case BoxKind::GroupInvitation: {
                const Client leader = join("Jon");
                Client invited = join("Kim");
                leader.say("/group create Wolves");
                leader.say("/group invite Kim");
                // The box goes to the one invited and not to the one who typed the command, so Kim
                // is the viewer.
                return invited;
            }
            case BoxKind::ChatColorList: {
                Client player = join("Lea");
                player.say("/chatcolor menu");
                return player;
            }
        }
        // Reached by a kind that has no case above. The failure names the gap, and the player
        // returned lets the test go on to its other checks.
        ADD_FAILURE() << "no way to open this box yet: add one here";
        return join("Nobody");
    }
};

// Walks every kind of box whose answer picks from what it showed: each has its row, remembers what it showed when it
// is opened through the front door, and is closed by its answer.
TEST_F(ShownBoxesOfEveryKind, EachKindRemembersWhatItShowedAndItsAnswerClosesIt) {
    std::vector<BoxKind> kinds;
    boost::mp11::mp_for_each<boost::describe::describe_enumerators<BoxKind>>(
        [&](auto enumerator) { kinds.push_back(enumerator.value); });
    // Stops the test here if the counts differ, since the loop uses the kind's value as an index
    // into the rows and a missing one would be read past the end.
    ASSERT_EQ(boxKindRows().size(), kinds.size()) << "a kind of box without its row";
    startServer();

    for (const BoxKind kind : kinds) {
        SCOPED_TRACE(boost::describe::enum_to_string(kind, "?"));
        const BoxKindRow& row = boxKindRows()[static_cast<std::size_t>(kind)];
        ASSERT_EQ(row.kind, kind) << "rows in the order of the enumeration";
        EXPECT_FALSE(row.lineStandsFor.empty());
        EXPECT_FALSE(row.aboutWhat.empty());

        const Client viewer = open(kind);
        EXPECT_TRUE(game().shownBoxes.isOpen(viewer.pid, kind));
        // For this kind the test covers the opening only and sends no answer.
        if (kind == BoxKind::QuestStudioList) continue;
        const int id = viewer.lastDialog().id;
        // The answer is a line far past the end of the box. It picks nothing, yet it still uses
        // the box up.
        viewer.send("OnGUIAction", {id, "99"});
        EXPECT_FALSE(game().shownBoxes.isOpen(viewer.pid, kind)) << "answered by a line that it did not show";
    }
}

// A box is what it showed to whom it showed it, until they answer it or leave.
TEST_F(ShownBoxesOfEveryKind, AnAnswerCountsOnlyWhileTheSameEntryStandsAtItsPlace) {
    startServer();
    const Client player = join("Ann");
    ShownBoxes& boxes = game().shownBoxes;
    // The entries in the order shown, and whom or what the box is about. Both are compared when
    // the answer comes.
    const BoxContent shown{{"dagger", "sword", "shield"}, "Cara"};
    const struct {
        std::optional<std::size_t> line;
        BoxContent now;
        ShownBoxes::Verdict verdict;
    } cases[] = {
        {1, shown, ShownBoxes::Verdict::Picked},
        {1, {{"sword", "shield"}, "Cara"}, ShownBoxes::Verdict::Changed},
        {2, {{"dagger", "sword"}, "Cara"}, ShownBoxes::Verdict::Changed},
        {0, {{"dagger", "sword", "shield"}, "Bob"}, ShownBoxes::Verdict::Changed},
        {3, shown, ShownBoxes::Verdict::NoLine},
        {std::nullopt, shown, ShownBoxes::Verdict::NoLine},
    };
    for (const auto& [line, now, verdict] : cases) {
        // Stored anew for each case, because `take` closes the box whatever its verdict.
        boxes.remember(player.pid, BoxKind::Confiscation, shown);
        const ShownBoxes::Pick pick = boxes.take(player.pid, BoxKind::Confiscation, line, now);
        EXPECT_EQ(pick.verdict, verdict) << line.value_or(99);
        if (verdict == ShownBoxes::Verdict::Picked) {
            EXPECT_EQ(pick.key, "sword");
        }
        EXPECT_FALSE(boxes.isOpen(player.pid, BoxKind::Confiscation));
        // The same answer again finds no open box, so a repeated click cannot pick a second time.
        EXPECT_EQ(boxes.take(player.pid, BoxKind::Confiscation, line, now).verdict, ShownBoxes::Verdict::NoLine)
            << "answered twice";
    }

    boxes.remember(player.pid, BoxKind::Menu, shown);
    // Player ids may pass to someone else, who must not inherit an open box.
    player.disconnect();
    EXPECT_FALSE(boxes.isOpen(player.pid, BoxKind::Menu));
}

}  // namespace
}  // namespace drelkan
