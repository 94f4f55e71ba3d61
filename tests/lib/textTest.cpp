/*
 * Pins down the small text tools: splitting and joining, cutting UTF-8, letter case, numbers,
 * durations, file names and the patterns that take cell and item texts apart. The tests share no
 * state; each feeds literal inputs to a function and compares the result. Many inputs sit just on
 * either side of a limit, so a change in behaviour shows up as one failing row.
 */
#include <gmock/gmock.h>

#include <cmath>

#include "lib/fileHelper.h"
#include "lib/patterns.h"
#include "lib/searchPattern.h"
#include "lib/tableHelper.h"
#include "lib/time.h"

namespace drelkan {
namespace {

TEST(Texts, SplittingAndJoining) {
    // The second argument of split is a set of separator characters, and empty parts are dropped.
    // splitFields keeps them, so three tabs make four fields.
    EXPECT_EQ(split("kick  Bob\tb ", " "), (Strings{"kick", "Bob\tb"}));
    EXPECT_EQ(split("--5.6", "-."), (Strings{"5", "6"}));
    EXPECT_EQ(split(""), Strings{});
    EXPECT_EQ(splitFields("\ta\t\t", '\t'), (Strings{"", "a", "", ""}));
    // Inserted text is not searched again: three letters become six, and the call ends.
    EXPECT_EQ(replaceAll("aaa", "a", "aa"), "aaaaaa");
    EXPECT_EQ(prefixZeroes("7", 3) + prefixZeroes("abcd", 3), "007abcd");

    const Strings words = {"", "b", "c"};
    // Positions count from 1: 2 starts at "b", and a start beyond the end gives an empty text. The
    // leading space comes from the empty first word.
    EXPECT_EQ(tableHelper::concatenateFromIndex(words), " b c");
    EXPECT_EQ(tableHelper::concatenateFromIndex(words, 2, ", "), "b, c");
    EXPECT_EQ(tableHelper::concatenateFromIndex(words, 9), "");
}

TEST(Texts, AreCutBetweenCharacters) {
    // The euro sign takes 3 bytes, at positions 3 to 5. A limit of 4 falls inside it, so the whole
    // character goes; a limit of 5 just fits.
    EXPECT_EQ(truncateUtf8("ab\u20ACc", 4), "ab");
    EXPECT_EQ(truncateUtf8("ab\u20ACc", 5), "ab\u20AC");
    EXPECT_EQ(truncateUtf8("\u044F", 1), "");
    EXPECT_EQ(truncateUtf8("short", 9), "short");
}

TEST(Texts, OnlyLatinLettersFold) {
    EXPECT_TRUE(tableHelper::containsCaseInsensitiveString(Strings{"x", "Harbour"}, "HARBOUR"));
    EXPECT_FALSE(ciEqual("Яр", "яр"));
    EXPECT_EQ(capitalizeFirstLetter("яр") + toUpper("яa"), "яряA");
    // Bytes above ASCII must sort after the letters; a comparison of signed chars would put them
    // first. Texts that differ in case only are equal, so neither is less.
    EXPECT_TRUE(CiLess()("a", "B") && CiLess()("Z", "я") && !CiLess()("A", "a"));
}

TEST(Numbers, OnlyAWholeFiniteTextIsANumber) {
    // 1e999 is well formed but too large for a double, so it is refused like the malformed ones.
    for (const char* text : {"", " ", "+", "+-1", "1x", "1 2", "0x10", "nan", "inf", "1e999", "1,5"}) {
        EXPECT_EQ(parseNumber(text), std::nullopt) << text;
    }
    // Space around the number, a plus sign and leading zeroes are accepted: 7.5 times 10 is 75.
    EXPECT_EQ(parseNumber(" +007.5e1\n"), 75);
    EXPECT_EQ(parseInteger("-3.0"), -3);
    EXPECT_EQ(parseInteger("2.5"), std::nullopt);
    // One more than the largest 32-bit int.
    EXPECT_EQ(parseInteger("2147483648"), std::nullopt);
}

TEST(Numbers, AreWrittenAsPeopleWould) {
    // Minus zero loses its sign, and large numbers are written out in full, while a very small one
    // keeps its exponent.
    const std::pair<double, const char*> cases[] = {{5, "5"},
                                                    {-0.0, "0"},
                                                    {0.1, "0.1"},
                                                    {1e6, "1000000"},
                                                    {1234567.25, "1234567.25"},
                                                    {-1e20, "-100000000000000000000"},
                                                    {1e-20, "1e-20"}};
    for (const auto& [number, text] : cases) EXPECT_EQ(formatNumber(number), text);
}

TEST(Time, AnyDurationGivesADelayThatATimerTakes) {
    // 1.001 has no exact binary form, so cutting off the fraction instead of rounding could give
    // 1000.
    EXPECT_EQ(time::timerDelay(time::seconds(1.001)), 1001);
    // 400 days are 34,560,000,000 milliseconds, far more than an int holds, so the delay stops at
    // the maximum.
    EXPECT_EQ(time::timerDelay(time::days(400)), std::numeric_limits<int>::max());
    EXPECT_EQ(time::timerDelay(-5), 0);
    EXPECT_EQ(time::timerDelay(NAN), 0);
    // The result depends on the time zone, so the pattern leaves the last digit of the day and the
    // whole time open.
    EXPECT_THAT(time::formatLocal(1'700'000'000), testing::MatchesRegex("2023-11-1. ..:.."));
    EXPECT_EQ(time::formatLocal(std::numeric_limits<Timestamp>::max()), "");
}

TEST(FileNames, NameNoFolderExtensionOrDevice) {
    // Dots and colons turn into commas and semicolons, other forbidden characters into
    // underscores. Only the bare upper-case CON gets a prefix: in CON.txt the comma already makes
    // it an ordinary name. Line ends are trimmed at the edges and replaced only inside.
    const std::pair<const char*, const char*> cases[] = {
        {" My: Name.b ", "My; Name,b"}, {"CON", "_CON"},       {"con", "con"},
        {"CON.txt", "CON,txt"},         {"COM10", "COM10"},    {"a\r\nb\r\n", "a__b"},
        {"../..\\x", ",,_,,_x"},        {"<>\"|*?", "______"}, {" \t", ""}};
    for (const auto& [name, fixed] : cases) EXPECT_EQ(fileHelper::fixFilename(name), fixed);
}

TEST(Patterns, Splitting) {
    // One space after a comma belongs to the separator and further ones are kept, so two spaces
    // between commas leave a part of one space.
    EXPECT_EQ(patterns::commaSplit("a , b,,  ,c"), (Strings{"a ", "b", " ", "c"}));
    EXPECT_EQ(patterns::periodSplit("data. stats.level"), (Strings{"data", "stats", "level"}));
    // The quotes stay in the parts; text outside them and a quote that is never closed are left
    // out.
    EXPECT_EQ(patterns::quoteSplit(R"(x "a b" y "" "open)"), (Strings{R"("a b")", R"("")"}));
}

TEST(Patterns, AnExteriorEndsInItsGridPosition) {
    EXPECT_EQ(patterns::exteriorCell("-3, -12"), (GridPosition{-3, -12}));
    EXPECT_EQ(patterns::exteriorCell("Hall 10,2"), (GridPosition{10, 2}));
    // Too many digits for an int give the largest int instead of wrapping round.
    EXPECT_EQ(patterns::exteriorCell(std::string(400, '9') + ", 0")->x, std::numeric_limits<int>::max());
    // There must be digits right before the comma, at most one space after it, and nothing behind
    // the second number.
    for (const char* interior : {"", "12", ", 2", "1,  2", "1, 2 ", "1, -", "1 , 2", "Hall, 2"}) {
        EXPECT_EQ(patterns::exteriorCell(interior), std::nullopt) << interior;
    }
}

TEST(Patterns, ItemsAndCoordinates) {
    // The two numbers are taken from the end, so the name itself may contain a comma and a number.
    EXPECT_THAT(patterns::item("ring, 1, 20, -1"), testing::Optional(testing::FieldsAre("ring, 1", 20, -1)));
    EXPECT_FALSE(patterns::item(", 2, 3") || patterns::item("ring, -2, 3"));
    // The search starts at a digit, so the point of the leading .5 is skipped and 5 is read. In
    // the second place .5 fails, as a number must follow the separator directly.
    EXPECT_THAT(patterns::coordinates("at .5, -20.25, 300."), testing::Optional(testing::FieldsAre(5, -20.25, 300)));
    EXPECT_FALSE(patterns::coordinates("1, .5, 3") || patterns::coordinates("1,2,3"));
}

TEST(SearchPatterns, IgnoreCaseButKeepTheirMeaning) {
    EXPECT_TRUE(SearchPattern("^Adm[I1]n").isFoundIn("ADM1N Bob"));
    EXPECT_FALSE(SearchPattern("^admin").isFoundIn("not admin"));
    // Lower-casing the whole pattern would turn \D, no digit, into \d, a digit, and this would
    // match.
    EXPECT_FALSE(SearchPattern("^\\D+$").isFoundIn("123"));
    // The last byte is half a character; the dot has to match single bytes for this to be found.
    EXPECT_TRUE(SearchPattern("^яр.$").isFoundIn("яр\xD1"));
    // A dollar sign that does not end the pattern stands for itself.
    EXPECT_TRUE(SearchPattern("$made").isFoundIn("$Made_potion_1"));
}

TEST(SearchPatterns, AFaultyOneIsReportedOnceAndMatchedLiterally) {
    Strings warnings;
    const PatternCache cache([&](const std::string& line) { warnings.push_back(line); });
    // The empty pattern matches nothing; otherwise the second call below would be true. The
    // unclosed bracket is searched for as plain text, still ignoring case.
    const Strings patterns = {"", "[gm"};
    EXPECT_TRUE(cache.matchesAny("[GM] Bob", patterns));
    EXPECT_FALSE(cache.matchesAny("gm", patterns));
    // Both calls met the faulty pattern, but the cache remembers it and warns once.
    EXPECT_THAT(warnings, testing::ElementsAre(testing::HasSubstr("\"[gm\"")));
}

}  // namespace
}  // namespace drelkan
