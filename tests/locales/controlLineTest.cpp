/*
 * Checks the control lines exchanged with the client, which start with a marked header and hold
 * fields split by tabs: ControlLine builds them and ControlRequest takes them apart.
 */
#include <gtest/gtest.h>

#include "core/controlLine.h"

namespace drelkan {
namespace {

TEST(ControlLine, NoValueCanAddAFieldOrEndTheLine) {
    // text escapes backslashes, tabs and newlines and drops carriage returns; echo leaves
    // backslashes alone and drops the tab and the newline.
    EXPECT_EQ(ControlLine("GROUP").text("").text("a\\t\tb\r\nc;d^").flag(true).echo("a\\b\t\n").line(),
              "@@DKN_GROUP@@\ta\\\\t\\tb\\nc;d^\t1\ta\\b\n");

    // A semicolon ends a record and a caret splits its fields, so inside values both become
    // spaces.
    const std::vector<Strings> records = {{"Al;ice", "x^y\nz"}, {"", "0"}};
    EXPECT_EQ(ControlLine("PLAYERS").recordText("a;b").records(records).records({}).line(),
              "@@DKN_PLAYERS@@a b\tAl ice^x y\\nz;^0\t\n");
}

TEST(ControlLine, WritesNumbersAsTheClientReadsThem) {
    // 0.1 + 0.2 is slightly more than 0.3 in binary and is written without that tail.
    EXPECT_EQ(ControlLine("XP").number(-7).number(12.0).number(0.1 + 0.2).fixed(30, 1).fixed(-2.5, 6).line(),
              "@@DKN_XP@@-7\t12\t0.3\t30.0\t-2.500000\n");
}

TEST(ControlRequest, KeepsEmptyFieldsAndUndoesNoEscapes) {
    const auto request = ControlRequest::parse("REVIVE", "@@DKN_REVIVE@@ALLY_POTION\t\tp\\tx");
    ASSERT_TRUE(request);
    EXPECT_EQ(request->action(), "ALLY_POTION");
    EXPECT_EQ(request->field(1), "");
    EXPECT_EQ(request->field(2), "p\\tx");
    // A field beyond the end reads as empty, just like an empty one.
    EXPECT_EQ(request->field(3), "");

    for (const char* other : {"@@DKN_TRAIN@@USE", "@@DKN_REVIVED@@", " @@DKN_REVIVE@@", "@@DKN_REVIVE@", ""}) {
        EXPECT_FALSE(ControlRequest::parse("REVIVE", other)) << other;
    }
}

}  // namespace
}  // namespace drelkan
