/*
 * Checks the JSON reader and writer, and the codec that maps described structs to JSON. Most codec
 * tests pass a text through rewritten(), so a loss on the way in or out shows in the result. The
 * structs below exist to combine lists, maps, sets, optional and boxed members with a table for
 * unknown names.
 */
#include <gmock/gmock.h>

#include <cmath>
#include <map>
#include <set>

#include "host/ids.h"
#include "lib/boxed.h"
#include "lib/codec.h"

namespace drelkan {
namespace {

using namespace std::string_literals;
using testing::HasSubstr;
using testing::ThrowsMessage;

struct Stack {
    std::string refId;
    int count = 1;
    std::optional<bool> stolen;
    // Takes the members that the struct does not know. It is left out of the description below,
    // whereas Ledger and Opaque list theirs; both ways have to work.
    Table unknown;
};
BOOST_DESCRIBE_STRUCT(Stack, (), (refId, count, stolen))

struct Opaque {
    Table unknown;
};
BOOST_DESCRIBE_STRUCT(Opaque, (), (unknown))

struct Ledger {
    std::vector<Stack> stacks;
    std::map<int, std::string> slots;
    std::map<std::string, double> accounts;
    std::set<UniqueIndex> objects;
    Boxed<Opaque> extra;
    Table unknown;
};
BOOST_DESCRIBE_STRUCT(Ledger, (), (stacks, slots, accounts, objects, extra, unknown))

std::string rewritten(std::string_view json) {
    return codec::encode(codec::decode<Ledger>(parseJson(json)));
}

TEST(Json, AnyBytesAndEveryFiniteNumberSurvive) {
    // A cut UTF-8 sequence, a zero byte and 0xFF must survive, as must the smallest and largest
    // positive doubles. The s suffix keeps the text after the zero byte.
    const Table table = {{"cut \xD0", "a\0\x01\"\\\n\xFF"s},
                         {"numbers", Table::array({0.1, 1.0 / 3, 5e-324, 1.7976931348623157e308, -0x1p63, 0x1p63})}};
    for (const JsonLayout layout : {JsonLayout::Compact, JsonLayout::Indented}) {
        EXPECT_EQ(parseJson(codec::encode(table, layout)), Value(table));
    }
}

// The writer looks at several bytes at a time.
TEST(Json, AByteIsEscapedWhereverItStands) {
    // Lengths up to 18 put each byte at every place before, at and after the 8th and 16th.
    for (std::size_t size = 1; size <= 18; ++size) {
        for (std::size_t place = 0; place < size; ++place) {
            // 0x1F is the last control character and the space after it needs no escape. 0xA2 is
            // the quote, 0x22, with the top bit set, so a test that ignores that bit would confuse
            // them.
            for (const char byte : "\"\\\x1F \xA2"s + '\0') {
                std::string text(size, 'a');
                text[place] = byte;
                ASSERT_EQ(parseJson(codec::encode(text)), Value(text));
            }
        }
    }
}

TEST(Json, WrittenForms) {
    EXPECT_EQ(codec::encode(Table::array({5.0, 193.25, NAN, INFINITY, Table()})), "[5,193.25,null,null,[]]");
    EXPECT_EQ(codec::encode(Table{{1, "a"}, {4e9, "b"}}), R"({"1":"a","4000000000":"b"})");
    // The byte order mark is skipped. A null in a list leaves a gap, so 1 and the object keep the
    // keys 1 and 3, while a null member is dropped.
    EXPECT_EQ(parseJson("\xEF\xBB\xBF[1, null, {\"a\": null}]"), Value(Table{{1, 1}, {3, Table()}}));
}

TEST(Json, BrokenAndHostileTextsAreRefusedWithAReason) {
    // The text with a zero byte needs the s suffix, or it would end as a valid "[1]". The million
    // brackets have to be refused without exhausting the stack, and the 5000 digits exceed the
    // range of a double.
    const std::string texts[] = {"",
                                 " ",
                                 "{\"a\": [1,",
                                 "{\"a\" 1}",
                                 "[1] 2",
                                 "[1]\0[2]"s,
                                 "[NaN]",
                                 "[1e999]",
                                 "[\"\\ud800\"]",
                                 "[1e-99999999999]",
                                 "[1,]",
                                 "\"open",
                                 "[1], [2]",
                                 std::string(1'000'000, '['),
                                 "[" + std::string(5000, '9') + "]"};
    for (const std::string& text : texts) EXPECT_THROW(parseJson(text), JsonError) << text.substr(0, 20);
    // Both numbers count from 1: in the second line, two spaces, "a", a colon and a space fill
    // seven columns.
    EXPECT_THAT([] { parseJson("{\n  \"a\": ?\n}"); }, ThrowsMessage<JsonError>(HasSubstr("line 2, column 8")));
}

TEST(Json, NothingIsWrittenThatCouldNotBeReadAgain) {
    Table table;
    Table* innermost = &table;
    // Nests one level deeper per round and reads back each text. The writer has to refuse before
    // the reader would, and before 1000 levels.
    const auto deepenUntilRefused = [&] {
        for (int depth = 0; depth < 1000; ++depth, innermost = &innermost->subtable(1)) {
            const std::string text = codec::encode(table);
            ASSERT_NO_THROW(parseJson(text));
        }
    };
    EXPECT_THROW(deepenUntilRefused(), JsonError);
}

TEST(Codec, UnknownMembersAndNumericNamesComeBackUnchanged) {
    // "007" must stay a text both as a value and as a name, and the unknown "10" must not turn
    // into a list entry.
    const std::string json =
        R"({"stacks":[{"refId":"007","count":2,"stolen":false,"newer":[1,{"a":2}]}],"slots":{"0":"helm"},)"
        R"("accounts":{"007":1.5},"objects":["12-0"],"extra":{"unknown":1},"10":"kept"})";
    EXPECT_EQ(rewritten(json), json);
}

TEST(Codec, ReadsWhatOlderWritersLeft) {
    // An empty table is written as [] whatever it stood for, so either bracket is accepted for an
    // empty list or map. Lists stored under numeric names are sorted as numbers, 9 before 10, and
    // 1e300 is cut to the largest int. Entries of a list read as a map are numbered from 1, gaps
    // included.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"stacks":{},"slots":[],"extra":[]})", R"("stacks":[],"slots":{},"accounts":{},"objects":[],"extra":{})"},
        {R"({"stacks":[null,{"refId":7,"count":3.0,"stolen":1}]})", R"([{"refId":"7","count":3,"stolen":true}])"},
        {R"({"stacks":{"10":{"count":"2"},"9":[]}})", R"([{"refId":"","count":1},{"refId":"","count":2}])"},
        {R"({"stacks":[{"count":1e300}]})", R"("count":2147483647)"},
        {R"({"slots":["a",null,"c"]})", R"({"1":"a","3":"c"})"}};
    for (const auto& [older, current] : cases) EXPECT_THAT(rewritten(older), HasSubstr(current));
}

TEST(Codec, WhatWouldBeLostIsAnErrorThatNamesItsPlace) {
    // Places in a list count from 1, so the second stack is /stacks/2. A stolen of 1 was read as
    // true above, but 2 has no such reading.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"stacks":[{},{"count":"many"}]})", R"(/stacks/2/count: expected a number, found "many")"},
        {R"({"stacks":[{"stolen":2}]})", "/stacks/1/stolen: "},
        {R"({"stacks":{"first":{}}})", "/stacks: "},
        {R"({"slots":{"head":"helm"}})", "/slots/head: "},
        {R"({"objects":["12"]})", "/objects/1: "},
        {"[1, 2]", "expected an object, found a list"},
        {"5", "expected an object, found 5"}};
    for (const auto& [json, message] : cases) {
        EXPECT_THAT([text = json] { rewritten(text); }, ThrowsMessage<JsonError>(HasSubstr(message)));
    }
}

TEST(Codec, TheKeyOrderLeadsAndNoMemberIsWrittenTwice) {
    const Strings order = {"newer", "count", "absent", "count"};
    // The unknown table also holds a refId; the real member wins and "stale" is not written. The
    // unset stolen is left out, as is the ordered name "absent".
    const Stack stack{.refId = "a", .unknown = {{"other", 1}, {"newer", 2}, {"refId", "stale"}}};
    EXPECT_EQ(codec::encode(stack, JsonLayout::Compact, order), R"({"newer":2,"count":1,"refId":"a","other":1})");
    EXPECT_EQ(codec::encode(Table{{5, 1}, {"count", 2}}, JsonLayout::Indented, order),
              "{\n  \"count\": 2,\n  \"5\": 1\n}\n");
}

}  // namespace
}  // namespace drelkan
