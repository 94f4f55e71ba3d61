/*
 * Tests three ways into the scripts: events with validators and handlers, chat commands, and entry
 * points called by name. Validators produce an EventStatus whose first field allows the default
 * action and whose second allows custom handlers; handlers then receive it and can change it
 * further. Commands hang on the validators of OnPlayerSendMessage, so a test only has to trigger
 * those with a line of chat. EventBus and Commands need no server, while the entry points are
 * called on a started one.
 */
#include "core/customCommandHooks.h"
#include "core/customEventHooks.h"
#include "core/entryPoints.h"
#include "serverCore.h"
#include "support/serverTest.h"

namespace drelkan {
namespace {

class EventBus : public testing::Test {
protected:
    // Declared before the event, which is constructed with a reference to it.
    Registrations registrations;
    Event<int> event{registrations, "OnTest"};
    Strings seen;
};

TEST_F(EventBus, EveryValidatorRunsAndChangesOnlyTheFieldsThatItSets) {
    EXPECT_EQ(event.triggerValidators(0), (EventStatus{true, true}));

    event.registerValidator([](EventStatus& status, int) { status.validCustomHandlers = false; });
    // An empty optional leaves its field alone, so this refuses the default action and does not
    // touch the custom handlers.
    event.registerValidator([](EventStatus&, int) { return makeEventStatus(false, std::nullopt); });
    // Verdict{true} sets only the first field and an empty verdict sets none. With 1 the refusal
    // before it is lifted, giving {true, false}; with 0 the status stays {false, false}.
    event.registerValidator([](EventStatus&, int allows) { return allows ? Verdict{true} : Verdict{}; });

    EXPECT_EQ(event.triggerValidators(0), (EventStatus{false, false}));
    EXPECT_EQ(event.triggerValidators(1), (EventStatus{true, false}));
}

TEST_F(EventBus, HandlersFollowARefusalAndSeeEachOthersVerdicts) {
    EventStatus last;
    event.registerValidator([](EventStatus&, int) { return Verdict{false}; });
    event.registerHandler([](EventStatus&, int) { return makeEventStatus(std::nullopt, false); });
    event.registerHandler([&](EventStatus& status, int) { last = status; });

    // A refusal skips the default action, not the handlers. The last of them sees the refusal and
    // also the verdict of the handler before it.
    EXPECT_EQ(event.raise(0, [] { FAIL() << "the default action was refused"; }), (EventStatus{false, false}));
    EXPECT_EQ(last, (EventStatus{false, false}));
}

TEST_F(EventBus, TheRaisingCodeSeesEveryVerdictAndEveryChangeInPlace) {
    // Hides the fixture's member of the same name, since whole statuses are recorded here.
    std::vector<EventStatus> seen;
    event.registerHandler([](EventStatus& status, int) { status.validCustomHandlers = false; });
    event.registerHandler([&](EventStatus& status, int) {
        seen.push_back(status);
        return makeEventStatus(false, std::nullopt);
    });
    // A change in place after a verdict counts as much as one before it.
    event.registerHandler([](EventStatus& status, int) { status.validCustomHandlers = true; });
    event.registerHandler([&](EventStatus copy, int) {
        seen.push_back(copy);
        copy.validDefaultHandler = true;
    });
    event.registerHandler([&](const EventStatus& status, int) { seen.push_back(status); });

    // Starts as {true, true}. The first handler makes it {true, false}, the verdict {false,
    // false}, and the change in place {false, true}; the change to the copy is lost.
    EventStatus status;
    event.triggerHandlers(status, 0);
    EXPECT_THAT(seen, ElementsAre(EventStatus{true, false}, EventStatus{false, true}, EventStatus{false, true}));
    EXPECT_EQ(status, (EventStatus{false, true}));

    event.registerValidator([](EventStatus&, int) { return Verdict{false}; });
    event.registerValidator([](EventStatus& status, int) { status.validCustomHandlers = false; });
    EXPECT_EQ(event.triggerValidators(0), (EventStatus{false, false}));
}

TEST_F(EventBus, AChainSurvivesReentryAndGrowthWhileItRuns) {
    // The label is long enough to need memory of its own in the usual string implementations. If
    // the growing chain moved or destroyed the running handler, reading the label afterwards would
    // fail.
    event.registerHandler([this, label = std::string(40, 'x')](EventStatus&, int depth) {
        if (depth == 0) {
            // Makes the chain grow while it is being walked. Only depth 0 does so, or the nested
            // call would register handlers again.
            for (int i = 0; i < 100; ++i) event.registerHandler([](EventStatus&, int) {});
            event.registerHandler([this](EventStatus&, int inner) { seen.push_back(fmt::format("late {}", inner)); });
            event.triggerHandlers({}, 1);
        }
        seen.push_back(fmt::format("{} {}", label.front(), depth));
    });

    event.triggerHandlers({}, 0);
    // The nested run finishes first. "late 0" shows that a handler added during a run is still
    // reached by that run.
    EXPECT_THAT(seen, ElementsAre("x 1", "late 1", "x 0", "late 0"));
}

// Pid 0 is "Alice", a player, and pid 1 "Bob", an administrator.
class Commands : public testing::Test, public Roster {
protected:
    Commands() {
        commands.registerCommand("heal", [this](Pid, const Strings& given) { words = given; });
    }

    // Tells whether the command ran. Its callback is given the command's own name as the first
    // word, so `words` is never empty after a run. A command that ran also refuses the default
    // action, which would treat the line as chat.
    bool runs(int pid, const std::string& line) {
        words.clear();
        const EventStatus status = events.OnPlayerSendMessage.triggerValidators(Pid{pid}, line);
        EXPECT_EQ(status, (EventStatus{words.empty(), true})) << line;
        return !words.empty();
    }

    std::vector<Pid> pids() const override { return {Pid{0}, Pid{1}}; }
    std::optional<std::string> accountNameOf(Pid pid) const override { return pick<std::string>(pid, "Alice", "Bob"); }
    std::optional<Rank> staffRankOf(Pid pid) const override { return pick(pid, Rank::Player, Rank::Admin); }
    std::optional<Language> languageOf(Pid) const override { return std::nullopt; }
    bool setLanguage(Pid, Language) override { return false; }

    template <typename T>
    static std::optional<T> pick(Pid pid, T alice, T bob) {
        // Any other pid has neither a name nor a rank, like a player the server does not know.
        if (pid > Pid{1}) return std::nullopt;
        return pid == Pid{0} ? alice : bob;
    }

    Registrations registrations;
    // The order of these members matters: the events are built on the registrations, and the
    // commands on the events and this roster.
    CustomEventHooks events{registrations};
    CustomCommandHooks commands{events, *this};
    Strings words;
};

TEST_F(Commands, TheFirstWordAfterTheSlashMustMatchExactly) {
    // The slash must be the very first character and case counts. A tab does not separate words,
    // so "/heal\tme" asks for a command called "heal\tme".
    for (const char* line : {"", "/", "/   ", "heal", " /heal", "/Heal", "/heals", "/heal\tme"}) {
        EXPECT_FALSE(runs(0, line)) << line;
    }
    // Spaces after the slash, between words and at the end are dropped, but the tab stays inside
    // its word.
    EXPECT_TRUE(runs(0, "/ heal  me\tnow "));
    EXPECT_THAT(words, ElementsAre("heal", "me\tnow"));
}

TEST_F(Commands, AListOfNamesOverrulesTheRank) {
    // Asks as Alice, Bob and an unknown pid, in that order, since a braced list is evaluated from
    // left to right.
    const auto whoMayHeal = [&] { return std::vector{runs(0, "/heal"), runs(1, "/heal"), runs(7, "/heal")}; };

    commands.setRankRequirement("heal", Rank::Admin);
    EXPECT_THAT(whoMayHeal(), ElementsAre(false, true, false));
    // An empty list is still a list, and nobody is on it, so even the administrator is refused.
    commands.setNameRequirement("heal", {});
    EXPECT_THAT(whoMayHeal(), ElementsAre(false, false, false));
    commands.addNameRequirement("heal", "Alice");
    // Names are compared with their case, so "bob" does not admit Bob, and his rank no longer
    // helps him.
    commands.addNameRequirement("heal", "bob");
    EXPECT_THAT(whoMayHeal(), ElementsAre(true, false, false));
    commands.removeNameRequirement("heal");
    // The rank requirement was only overruled, not deleted, and applies again without the list.
    EXPECT_THAT(whoMayHeal(), ElementsAre(false, true, false));
    commands.removeRankRequirement("heal");
    EXPECT_TRUE(runs(0, "/heal"));
}

TEST_F(Commands, RequirementsOutliveAReplacementButNotARemoval) {
    commands.setRankRequirement("heal", Rank::Moderator);
    commands.registerCommand("heal", [this, reply = Strings{"replaced"}](Pid, const Strings&) {
        // Removes the command while its callback is running. The captured reply is read
        // afterwards, so the callback must outlive its own removal.
        commands.removeCommand("heal");
        words = reply;
    });
    EXPECT_FALSE(runs(0, "/heal"));
    EXPECT_TRUE(runs(1, "/heal"));
    EXPECT_THAT(words, ElementsAre("replaced"));
    EXPECT_FALSE(commands.getCallback("heal"));

    // The command does not exist at this point. The requirement is not kept for a later
    // registration, so Alice may run the new command.
    commands.setRankRequirement("heal", Rank::Owner);
    commands.registerCommand("heal", [this](Pid, const Strings& given) { words = given; });
    EXPECT_TRUE(runs(0, "/heal"));
}

using EntryPointCalls = ServerTest;

TEST_F(EntryPointCalls, ArgumentsAreConvertedOrTheCallIsRefused) {
    startServer();
    std::string received;
    server().core().entryPoints.add("OnTest", [&](Pid pid, int id, const std::string& text) {
        received = fmt::format("{}|{}|{}", format_as(pid), id, text);
    });

    // Numeric text and whole floating-point numbers convert, surplus arguments are dropped, and a
    // missing text becomes empty. An empty expectation means that the call is refused: no pid, a
    // negative or fractional one, a number too large for an int, a name, or a table for text.
    const std::pair<Values, std::string> cases[] = {
        {{3, -1, "yes"}, "3|-1|yes"},
        {{"3", 2.0, 5, "surplus"}, "3|2|5"},
        {{0, 0}, "0|0|"},
        {{}, ""},
        {{-1, 0, "a"}, ""},
        {{0.5, 0, "a"}, ""},
        {{0, 1e300, "a"}, ""},
        {{"Alice", 0, "a"}, ""},
        {{0, 0, Table()}, ""},
    };
    for (const auto& [args, expected] : cases) {
        SCOPED_TRACE(testing::PrintToString(args));
        forget();
        received.clear();
        // True says only that the entry point exists, even when the arguments are refused; the
        // warning in the log tells the two apart.
        EXPECT_TRUE(server().call("OnTest", args));
        EXPECT_EQ(received, expected);
        EXPECT_THAT(logLines(LogLevel::WARN), SizeIs(expected.empty() ? 1 : 0));
    }
    EXPECT_FALSE(server().call("OnNothing"));
}

}  // namespace
}  // namespace drelkan
