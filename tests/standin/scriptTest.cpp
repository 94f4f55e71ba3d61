/*
 * Runs short scripts through runScript with a tiny server in place of the real one, to fix what
 * the script runner itself promises. The fixture's serve() records each event and answers some of
 * them with calls to the host, which pass them to the Trace or Transcript set as its observer. The
 * tests then compare the events served, the text written to out, the complaints in errors and the
 * exit code.
 */
#include <sstream>

#include "host/vantor.h"
#include "standin/reports.h"
#include "standin/script.h"
#include "support/serverTest.h"

namespace drelkan {
namespace {

const std::string done = R"({"done":true})";
const std::string aliceConnects = R"({"event":"OnPlayerConnect","args":[0],"player":{"GetName":"Alice"}})";

// Runs scripts against a server of a few lines.
class Script : public testing::Test {
protected:
    // The report is both the observer of the host's calls and the one that runScript is given, so
    // calls and step ends land in one output in order.
    int run(const Strings& lines, Report& report) {
        std::istringstream script(join(lines, "\n"));
        host.setObserver(&report);
        return runScript(
            host, [this](auto name, auto args) { return serve(name, args); }, script, report, errors);
    }
    int run(const Strings& lines) { return run(lines, trace); }

    // The event is recorded before anything else, so one that throws or is not known still appears
    // in events. The result is false for names without "On", which is how "Unknown" comes to be a
    // bad line.
    bool serve(std::string_view name, std::span<const Value> args) {
        events.emplace_back(name);
        Vantor& vantor = host.vantor();
        if (name == "OnPlayerConnect") vantor.PasswordDialog(*pidIn(args[0]), 1, "Password", "Keep it secret");
        if (name == "OnGUIAction") vantor.SendMessage(Pid{0}, "#00FF00Got " + args[2].toString() + "\n", false, false);
        if (name == "OnEcho") vantor.SendMessage(Pid{0}, args[0].toString(), true, args[1].isSet());
        if (name == "OnLock") vantor.LogMessage(LogLevel::WARN, vantor.GetName(Pid{0}) + vantor.GetObjectRefId(1));
        if (name == "OnStop") vantor.StopServer(42);
        if (name == "OnSave") {
            vantor.LogMessage(LogLevel::INFO, "[Drelkan Core] Watching settings");
            vantor.LogMessage(LogLevel::INFO, "[Drelkan Core] RAW config reloaded successfully; changed: loginTime");
        }
        if (name == "OnFault") throw std::runtime_error("out of luck");
        return name.starts_with("On");
    }

    // The clock starts at 1000 seconds, so the traced run with its wait of 1500 ms ends at
    // 1'001'500.
    StandInHost host{"data", 1000};
    Strings events;
    std::ostringstream out;
    std::ostringstream errors;
    // Trace is built on out, so out has to be declared above it.
    Trace trace{out};
};

TEST_F(Script, TheTraceShowsEveryCallAndEndsEveryStep) {
    // The comment, the empty line and the one with just a space and a carriage return are no steps
    // and so get no done line.
    EXPECT_EQ(run({"# Alice comes", aliceConnects, "", " \r", R"({"answer":"secret","pid":0})",
                   R"({"event":"OnLock","args":[0,"Hall"],"packet":{"GetObjectRefId":["a","door"],"GetNews":1}})",
                   "{\"event\":\"OnEcho\",\"args\":[\"\xD0\xAF\xD0 \xED\xA0\x80\",true]}", R"({"wait":1500})"}),
              0);

    // The first done ends the start. In the echoed text D0 AF is a whole letter, the lone D0
    // becomes one replacement character, and ED A0 80, an encoded surrogate, becomes three. With
    // both flags true and Alice alone, that message reaches nobody.
    EXPECT_THAT(split(out.str(), "\n"),
                ElementsAre(done, R"({"call":"PasswordDialog","args":[0,1,"Password","Keep it secret"],"to":[0]})",
                            done, R"({"call":"SendMessage","args":[0,"#00FF00Got secret\n",false],"to":[0]})", done,
                            R"({"call":"LogMessage","args":[2,"Alicedoor"]})", done,
                            R"({"call":"SendMessage","args":[0,"Я� ���",true,true],"to":[]})", done, done));
    EXPECT_THAT(events, ElementsAre("OnServerInit", "OnRequestDataFileList", "OnServerPostInit", "OnPlayerConnect",
                                    "OnGUIAction", "OnLock", "OnEcho", "OnServerExit"));
    EXPECT_EQ(host.clock().milliseconds(), 1'001'500);
    EXPECT_EQ(errors.str(), "");
}

TEST_F(Script, ABadLineIsNamedAndSkipped) {
    // The answer for pid 0 is bad only because nobody is connected yet, so Alice must come after
    // these lines. The 100,000 brackets must end in a complaint, though a parser that recursed on
    // each could exhaust its stack.
    Strings lines = {"not json",
                     "[]",
                     "7",
                     R"({"event":"Unknown"})",
                     R"({"event":5})",
                     R"({"event":"OnBook","args":{"pid":0}})",
                     R"({"event":"OnBook","packet":[1]})",
                     R"({"event":"OnBook","args":["Hall"],"player":{"GetName":"X"}})",
                     R"({"event":"OnBook","wait":1})",
                     R"({"answer":"x"})",
                     R"({"answer":"x","pid":0})",
                     R"({"wait":-1})",
                     R"({"wait":"soon"})",
                     std::string(100'000, '[')};
    const std::size_t badCount = lines.size();
    lines.push_back(aliceConnects);

    EXPECT_EQ(run(lines), 1);
    const Strings complaints = split(errors.str(), "\n");
    ASSERT_THAT(complaints, SizeIs(badCount));
    for (std::size_t i = 0; i < badCount; ++i) EXPECT_THAT(complaints[i], StartsWith(fmt::format("line {}: ", i + 1)));
    // serve() would have accepted OnBook, so its absence shows that a malformed step is refused
    // before the server sees any of it.
    EXPECT_THAT(events, AllOf(Not(Contains("OnBook")), Contains("OnPlayerConnect"), Contains("OnServerExit")));
}

TEST_F(Script, StopServerEndsTheRunWithItsCode) {
    // The code of StopServer wins over the 1 that the bad first line would give, and Alice's line
    // is not reached.
    EXPECT_EQ(run({"bad", R"({"event":"OnStop"})", aliceConnects}), 42);
    EXPECT_THAT(join(events, " "), EndsWith("OnStop OnServerExit"));
}

TEST_F(Script, ACrashEndsTheRunWith70) {
    EXPECT_EQ(run({R"({"event":"OnFault"})", aliceConnects}), 70);
    // After a crash the last event is OnServerScriptCrash, and OnServerExit does not follow.
    EXPECT_THAT(join(events, " "), EndsWith("OnFault OnServerScriptCrash"));
    EXPECT_THAT(errors.str(), HasSubstr("out of luck"));
}

TEST_F(Script, TheTranscriptShowsWhatPeopleSee) {
    Transcript transcript(out, false);
    run({aliceConnects, R"({"answer":5,"pid":0})", R"({"event":"OnPlayerConnect","args":[1]})",
         R"({"event":"OnEcho","args":["@@DKN_XP@@5\n",false]})", R"({"event":"OnEcho","args":["\u001bHi\n",false]})",
         R"({"event":"OnLock"})", R"({"event":"OnSave"})"},
        transcript);

    // Colour codes, the escape character and the whole "@@DKN_XP@@" line are left out, as is the
    // log line about watching settings. A player without a name is shown by pid.
    EXPECT_EQ(out.str(), R"(* Alice connects
Alice < [PasswordDialog] Password
    Keep it secret
Alice < Got 5
* pid 1 connects
pid 1 < [PasswordDialog] Password
    Keep it secret
Alice, pid 1 < Hi
warning: Alice
settings: [Drelkan Core] RAW config reloaded successfully; changed: loginTime
)");
}

}  // namespace
}  // namespace drelkan
