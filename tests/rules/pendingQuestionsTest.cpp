#include <boost/describe/enum_to_string.hpp>
#include <boost/mp11/algorithm.hpp>

#include <functional>

#include "core/pendingQuestions.h"
#include "host/enumerations.h"
#include "logic/game.h"
#include "support/gameTest.h"

namespace drelkan {

namespace {

class PendingQuestions : public GameTest {
protected:
    // How one kind of question is put, and what its receiver is shown of it.
    struct Scene {
        Client receiver;
        std::function<void()> ask;
        std::function<std::size_t(const Client&)> shown;
        // Asks again twice while the question waits, and checks what the one who asked is told.
        std::function<void()> repeat;
        // Whom the question goes to once its deadline has passed, and what puts it there.
        Client askedAfterDeadline;
        std::function<void()> askAfterDeadline;
    };

    static std::size_t boxes(const Client& player) { return player.dialogs().size(); }
    static std::size_t containerRequests(const Client& player) {
        return static_cast<std::size_t>(std::ranges::count_if(player.packets("SendContainer"), [](const auto& packet) {
            return packet.fields["SetObjectListAction"] == static_cast<int>(ContainerAction::REQUEST);
        }));
    }

    // A player who asks with a line of chat.
    Scene askedBySaying(Client sender, Client receiver, std::string line) {
        const auto say = [sender, line] { sender.say(line); };
        const auto repeat = [sender, receiver, say] {
            say();
            say();
            EXPECT_THAT(sender.chat(), SizeIs(2)) << "each repeat is told to its sender";
            if (receiver.pid != sender.pid) {
                EXPECT_THAT(receiver.chat(), IsEmpty());
            }
        };
        return {receiver, say, boxes, repeat, receiver, say};
    }

    Scene sceneOf(PendingQuestion kind) {
        switch (kind) {
            case PendingQuestion::GroupInvitation: {
                Client alice = join("Alice");
                Client carol = join("Carol");
                alice.say("/group create Wolves");
                return askedBySaying(alice, carol, "/group invite Carol");
            }
            case PendingQuestion::ChatColorList: {
                Client bea = join("Bea");
                return askedBySaying(bea, bea, "/chatcolor menu");
            }
            case PendingQuestion::ChatHelp: {
                Client dora = join("Dora");
                return askedBySaying(dora, dora, "/?");
            }
            case PendingQuestion::CellContainers: {
                // The server asks the first visitor of a cell whose containers it does not know; the next visitor is
                // asked only once that question has lapsed.
                Client gus = join("Gus");
                Client hana = join("Hana");
                const auto repeat = [gus, hana] {
                    enter(hana, "Crypt");
                    hana.unloadCell("Crypt");
                    enter(hana, "Crypt");
                    EXPECT_EQ(containerRequests(hana), 0) << "a second visitor while the first is asked";
                };
                return {gus, [gus] { enter(gus, "Crypt"); }, containerRequests, repeat, hana, [] {}};
            }
            case PendingQuestion::Confiscation: {
                // The target cannot move until the staff member picks, so the list lapses, and frees them.
                Client ivo = join("Ivo", Rank::Moderator);
                Client jan = join("Jan");
                return askedBySaying(ivo, ivo, fmt::format("/confiscate {}", jan.pid));
            }
        }
        ADD_FAILURE() << "no way to ask this question yet: add one here";
        return askedBySaying(join("Eve"), join("Finn"), "");
    }

    // Puts every kind of question, sets the wall clock back an hour halfway to its deadline, and expects it to wait on
    // until `waitsAfterSetBack` of its deadline has passed since then.
    void setTheClockBackOnEveryKind(double waitsAfterSetBack) {
        startServer();
        for (const PendingQuestionRow& row : pendingQuestionRows()) {
            SCOPED_TRACE(boost::describe::enum_to_string(row.kind, "?"));
            const double deadline = row.deadlineSeconds(game().config);
            const Scene scene = sceneOf(row.kind);
            scene.ask();
            wait(deadline * 500);
            shiftWallClock(-3'600'000);
            forget();
            scene.repeat();
            EXPECT_EQ(scene.shown(scene.receiver), 0) << "the question still waits";

            forget();
            wait(deadline * 1000 * waitsAfterSetBack + 1000);
            scene.askAfterDeadline();
            EXPECT_EQ(scene.shown(scene.askedAfterDeadline), 1) << "asked again once the deadline has passed";
        }
    }
};

// Walks every kind of question that waits for a player: each has a row, waits no longer than its deadline, and
// shows its receiver one box however often it is asked.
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
        const Scene scene = sceneOf(kind);
        forget();
        scene.ask();
        EXPECT_EQ(scene.shown(scene.receiver), 1);

        forget();
        scene.repeat();
        EXPECT_EQ(scene.shown(scene.receiver), 0) << "a repeat while the question waits";

        forget();
        wait(static_cast<int>(deadline * 1000) + 1000);
        scene.askAfterDeadline();
        EXPECT_EQ(scene.shown(scene.askedAfterDeadline), 1) << "asked again once the deadline has passed";
    }
}

// An operator who sets the wall clock back an hour keeps nobody waiting for that hour: a question lapses at its
// deadline, which the host's time since the server started measures.
TEST_F(PendingQuestions, AWallClockSetBackPutsNoDeadlineOff) {
    setTheClockBackOnEveryKind(0.5);
}

// A host that cannot tell the time since the server started leaves only the wall clock: a question then waits at most
// one length from the moment the clock went back.
TEST_F(PendingQuestions, WithoutTheHostsTimeAClockSetBackPutsADeadlineOffByOneLengthAtMost) {
    host.withhold("GetMillisecondsSinceServerStart");
    setTheClockBackOnEveryKind(1);
}

}  // namespace
}  // namespace drelkan
