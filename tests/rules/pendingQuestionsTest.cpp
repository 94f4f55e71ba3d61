#include <boost/describe/enum_to_string.hpp>
#include <boost/mp11/algorithm.hpp>

#include "core/pendingQuestions.h"
#include "logic/game.h"
#include "support/gameTest.h"

namespace drelkan {

namespace {

class PendingQuestions : public GameTest {
protected:
    // Who asks, who is asked, and the line that asks.
    struct Scene {
        Client sender, receiver;
        std::string line;
    };

    Scene sceneOf(PendingQuestion kind) {
        switch (kind) {
            case PendingQuestion::GroupInvitation: {
                Client alice = join("Alice");
                Client carol = join("Carol");
                alice.say("/group create Wolves");
                return {alice, carol, "/group invite Carol"};
            }
            case PendingQuestion::ChatColorList: {
                Client bea = join("Bea");
                return {bea, bea, "/chatcolor menu"};
            }
            case PendingQuestion::ChatHelp: {
                Client dora = join("Dora");
                return {dora, dora, "/?"};
            }
        }
        ADD_FAILURE() << "no way to ask this question yet: add one here";
        return {join("Eve"), join("Finn"), ""};
    }
};

// Walks every kind of question that waits for a player: each has a row, waits no longer than its deadline, and
// shows its receiver one box however often its sender asks.
TEST_F(PendingQuestions, EachKindHasADeadlineAndOneBoxPerSenderAndReceiver) {
    std::vector<PendingQuestion> kinds;
    boost::mp11::mp_for_each<boost::describe::describe_enumerators<PendingQuestion>>(
        [&](auto enumerator) { kinds.push_back(enumerator.value); });
    ASSERT_EQ(pendingQuestionRows().size(), kinds.size()) << "a kind of question without its row";
    startServer();

    for (const PendingQuestion kind : kinds) {
        const PendingQuestionRow& row = pendingQuestionRows()[static_cast<std::size_t>(kind)];
        SCOPED_TRACE(boost::describe::enum_to_string(kind, "?"));
        ASSERT_EQ(row.kind, kind) << "rows in the order of the enumeration";
        EXPECT_FALSE(row.reason.empty());
        ASSERT_EQ(row.mostPerSenderAndReceiver, 1);

        const double deadline = deadlineSecondsOf(kind, game().config);
        ASSERT_GT(deadline, 0);
        ASSERT_LT(deadline, 3600) << "a question that holds its receiver for an hour";
        auto [sender, receiver, line] = sceneOf(kind);
        forget();
        sender.say(line);
        EXPECT_THAT(receiver.dialogs(), SizeIs(1));

        forget();
        sender.say(line);
        sender.say(line);
        EXPECT_THAT(receiver.dialogs(), IsEmpty()) << "a repeat while the question waits";
        EXPECT_THAT(sender.chat(), SizeIs(2)) << "each repeat is told to its sender";
        if (receiver.pid != sender.pid) {
            EXPECT_THAT(receiver.chat(), IsEmpty());
        }

        wait(static_cast<int>(deadline * 1000) + 1000);
        forget();
        sender.say(line);
        EXPECT_THAT(receiver.dialogs(), SizeIs(1)) << "asked again once the deadline has passed";
    }
}

}  // namespace
}  // namespace drelkan
