// The fixture of every test that goes through the front door. All it offers is in standin/sandbox.h and
// standin/client.h. An error that escapes an entry point fails the test, unless it expects `ScriptCrash`.
//
//   TEST_F(ServerTest, AReturningPlayerIsAskedForThePassword) {
//       setSetting("loginTime", 5);
//       writeText("player/Alice.json", account);
//       startServer();
//       Client alice = connect("Alice");
//       EXPECT_EQ(alice.lastDialog().function, "PasswordDialog");
//       wait(5000);
//       EXPECT_FALSE(alice.isConnected());
//   }
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "standin/sandbox.h"
#include "support/printers.h"

namespace drelkan {

using testing::_;
using testing::AllOf;
using testing::Contains;
using testing::Each;
using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::IsSupersetOf;
using testing::Not;
using testing::SizeIs;
using testing::StartsWith;
using testing::ThrowsMessage;
using testing::UnorderedElementsAre;

// The server is not running until `startServer`, so that a test can prepare settings and files.
class ServerTest : public testing::Test, public Sandbox {
protected:
    ServerTest();
    // Ends the server while the members of a derived fixture still stand. A failed test shows the server's complaints.
    void TearDown() override;
};

// A value written as JSON, for packets and expectations: `json(R"({"GetObjectRefId": ["door"]})")`.
Table json(std::string_view text);

// Matches a table or a value that holds these members with these values, at any depth, whatever else it holds.
class Holds {
public:
    using is_gtest_matcher = void;

    explicit Holds(Table expected) : expected(std::move(expected)) {}
    Holds(std::initializer_list<Table::Entry> members) : expected(members) {}

    bool MatchAndExplain(const Value& actual, std::ostream* explanation) const;
    void DescribeTo(std::ostream* out) const;
    void DescribeNegationTo(std::ostream* out) const;

private:
    Table expected;
};

}  // namespace drelkan
