/*
 * Holds the server fixture's setup and teardown, the JSON shorthand and the matcher for partial
 * contents. One recursive walk over the expected members gives the matcher both its verdict and
 * the path it explains.
 */
#include "support/serverTest.h"

#include "lib/json.h"

namespace drelkan {
namespace {

// The path of the first member that differs.
std::optional<std::string> firstDifference(const Value& actual, const Table& expected) {
    for (const auto& [key, wanted] : expected) {
        const Value& found = actual[key];
        // An empty expected table has no members to walk, so it is compared whole: expecting {"a":
        // {}} of {"a": {"b": 1}} fails at "a". Members that are merely unexpected go unnoticed.
        if (wanted.table() && found.table() && !wanted.table()->empty()) {
            if (const auto inner = firstDifference(found, *wanted.table())) return key.toString() + "." + *inner;
        } else if (found != wanted) {
            return key.toString();
        }
    }
    return std::nullopt;
}

}  // namespace

ServerTest::ServerTest() {
    files.waitsForDisk = false;
}

void ServerTest::TearDown() {
    killServer();
    if (!HasFailure()) return;
    for (const LogLine& line : recorder.log) {
        if (line.level >= LogLevel::WARN) std::cout << "  server log: " << line.text << '\n';
    }
}

Table json(std::string_view text) {
    Value value = parseJson(text);
    if (!value.table()) throw JsonError("neither an object nor an array");
    // The table lives inside the local value, so it is moved out before that value goes.
    return std::move(*value.table());
}

bool Holds::MatchAndExplain(const Value& actual, std::ostream* explanation) const {
    const std::optional<std::string> difference = firstDifference(actual, expected);
    if (difference && explanation) *explanation << "which differs in " << *difference;
    return !difference;
}

void Holds::DescribeTo(std::ostream* out) const {
    *out << "holds " << testing::PrintToString(expected);
}

void Holds::DescribeNegationTo(std::ostream* out) const {
    *out << "does not hold " << testing::PrintToString(expected);
}

}  // namespace drelkan
