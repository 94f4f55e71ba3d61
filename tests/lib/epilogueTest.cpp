/*
 * Checks the queue that holds writes back until the outermost entry point returns. Each write
 * appends its mark to one string, which thus shows what was written and in which order.
 */
#include <gmock/gmock.h>

#include "core/epilogue.h"

namespace drelkan {
namespace {

class EpilogueTest : public testing::Test {
protected:
    void request(const std::string& target, const std::string& mark) {
        epilogue.writeLater(target, [this, mark] { done += mark; });
    }

    Epilogue epilogue;
    std::string done;
};

TEST_F(EpilogueTest, EachTargetIsWrittenOnceAfterTheOutermostEntryPoint) {
    epilogue.run([&] {
        request("a", "stale ");
        epilogue.run([&] { request("b", "b "); });
        // Replaces the first request for "a" but keeps its place ahead of "b".
        request("a", "a ");
        request("c", "cancelled ");
        epilogue.cancelWrite("c");
        done += "returned ";
    });
    request("d", "at once");
    EXPECT_EQ(done, "returned a b at once");
}

TEST_F(EpilogueTest, AnotherSpellingNeverLosesAWrite) {
    epilogue.run([&] {
        request("Hall", "1");
        request("hall", "2");
        // Both pending spellings match and are written in the order of their requests.
        epilogue.writeNow("HALL");
        EXPECT_EQ(done, "12");
    });
}

TEST_F(EpilogueTest, FailuresStopNoWriteAndRetiredObjectsOutliveTheWrites) {
    const auto entryPoint = [&] {
        // The deleter runs even for a null pointer, and the write it requests must still be made.
        epilogue.retire(std::shared_ptr<void>(nullptr, [&](void*) { request("c", "farewell"); }));
        epilogue.writeLater("a", [&] {
            request("b", "follow-up ");
            throw std::runtime_error("second");
        });
        throw std::logic_error("first");
    };
    // The entry point's own exception prevails over the one thrown by a write.
    EXPECT_THROW(epilogue.run(entryPoint), std::logic_error);
    request("d", "!");
    EXPECT_EQ(done, "follow-up farewell!");
}

}  // namespace
}  // namespace drelkan
