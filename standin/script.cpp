/*
 * Plays a script of JSON lines against the host, one step per line, and turns the outcome into an
 * exit code. A malformed step is reported with its line number and the run goes on, whereas a
 * crash of the server's code ends it. The report is told after start-up and after each step, so a
 * program feeding lines in can wait for the result of one before sending the next.
 */
#include "standin/script.h"

#include <fmt/format.h>

#include <istream>
#include <ostream>

#include "lib/json.h"
#include "lib/utils.h"
#include "standin/reports.h"

namespace drelkan {
namespace {

constexpr int badLineCode = 1;
constexpr int crashCode = 70;

Table answersIn(const Value& step, std::string_view member) {
    const Value& answers = step[member];
    if (answers.isNil()) return {};
    // Arrays and objects both arrive as tables, so a positive length marks an array. An empty
    // array passes as having no answers.
    if (!answers.table() || answers.table()->length() > 0)
        throw BadStep(fmt::format("\"{}\" is not an object", member));
    return *answers.table();
}

Values argumentsIn(const Value& step) {
    const Value& args = step["args"];
    if (args.isNil()) return {};
    const auto isPlaced = [](const Table::Entry& entry) { return entry.key.number() != nullptr; };
    if (!args.table() || !std::ranges::all_of(*args.table(), isPlaced)) throw BadStep("\"args\" is not an array");

    // A null leaves a hole, and the arguments after it keep their places.
    Values values;
    for (const auto& [key, value] : *args.table()) {
        // For [1, null, 3] the keys are 1 and 3, and the second resize leaves a default value in
        // the middle. This relies on ascending keys, as a smaller one would cut the list short.
        values.resize(saturate<std::size_t>(*key.number()));
        values.back() = value;
    }
    return values;
}

void takeStep(StandInHost& host, const Value& step) {
    const Value& event = step["event"];
    const Value& answer = step["answer"];
    const Value& wait = step["wait"];
    // Adds three booleans: exactly two absent members means exactly one is present. A step with
    // both "event" and "wait" sums to 1 and is refused.
    if (event.isNil() + answer.isNil() + wait.isNil() != 2) {
        throw BadStep(R"(a step is an object with one of "event", "answer" and "wait")");
    }

    if (!event.isNil()) {
        if (!event.text()) throw BadStep("\"event\" is not a name");
        host.send({*event.text(), argumentsIn(step), answersIn(step, "packet"), answersIn(step, "player")});
    } else if (!answer.isNil()) {
        const std::optional<Pid> pid = pidIn(step["pid"]);
        if (!pid) throw BadStep("\"answer\" needs a \"pid\"");
        if (answer.table()) throw BadStep("\"answer\" is neither a text nor a number");
        host.answer(*pid, answer);
    } else {
        if (!wait.number()) throw BadStep("\"wait\" is not a number");
        host.wait(saturate<std::int64_t>(*wait.number()));
    }
}

// What is wrong with the line, if anything.
std::optional<std::string> runLine(StandInHost& host, std::string_view line) {
    try {
        // A `ScriptCrash` is not caught below; it passes through to `runScript` and ends the run.
        takeStep(host, parseJson(line));
        return std::nullopt;
    } catch (const JsonError& error) {
        // To the parser every step is the first line of a document.
        return replaceAll(error.what(), "line 1, ", "");
    } catch (const BadStep& error) {
        return error.what();
    }
}

int runSteps(StandInHost& host, std::istream& script, Report& report, std::ostream& errors) {
    int code = 0;
    std::string line;
    // The exit code is tested before a line is read, so nothing more is taken from the script once
    // the server has exited. Blank lines and comments count too, which keeps the reported numbers
    // true to the file.
    for (int number = 1; !host.exitCode() && std::getline(script, line); ++number) {
        line = trim(line);
        if (line.empty() || line.starts_with('#')) continue;
        if (const std::optional<std::string> fault = runLine(host, line)) {
            errors << fmt::format("line {}: {}\n", number, *fault);
            // Later good lines do not clear this, so one bad line is enough to mark the whole run.
            code = badLineCode;
        }
        // After a bad line too, as whoever feeds the script may be waiting for it.
        report.onStepDone();
    }
    return code;
}

}  // namespace

int runScript(StandInHost& host, StandInHost::EntryPointCaller server, std::istream& script, Report& report,
              std::ostream& errors) {
    try {
        host.start(std::move(server));
        report.onStepDone();
        const int code = runSteps(host, script, report, errors);
        host.stop();
        // An exit code set by the host takes precedence over the one for bad lines.
        return host.exitCode().value_or(code);
    } catch (const ScriptCrash& crash) {
        // Flushes what was reported before the crash, so it is out before the error text is
        // written.
        report.onStepDone();
        errors << "script crash: " << crash.what() << '\n';
        return crashCode;
    }
}

}  // namespace drelkan
