/*
 * Runs test code as an event of the server, and runs each `KickTest` under both kick timings.
 */
#include "accounts/fixture.h"

#include "core/entryPoints.h"

namespace drelkan {

void AccountTest::inEvent(std::function<void(LogicHandler&)> action) {
    game().entryPoints.add("OnTestAction", [this, action = std::move(action)] { action(game().logicHandler); });
    send("OnTestAction");
}

// The suffix shows which timing a failed run had.
INSTANTIATE_TEST_SUITE_P(Disconnection, KickTest, testing::Values(KickTiming::AfterEntryPoint, KickTiming::InsideKick),
                         [](const auto& run) { return run.param == KickTiming::InsideKick ? "Inside" : "After"; });

}  // namespace drelkan
