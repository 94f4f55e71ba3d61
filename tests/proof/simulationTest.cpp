// A short stretch of the simulation. For another, name the first seed, the number of seeds and the events of each:
//
//   DRELKAN_SEED=100 DRELKAN_SEEDS=50 DRELKAN_EVENTS=10000 build-test/proof-tests --gtest_filter='Simulation.*'
//
// With DRELKAN_TRACE set, every event is written to standard error as it is sent.
#include <fmt/ranges.h>

#include <cstdlib>

#include "simulation.h"
#include "support/serverTest.h"

namespace drelkan::simulation {
namespace {

int fromEnvironment(const char* name, int usual) {
    const char* text = std::getenv(name);
    return text ? parseInteger(text).value() : usual;
}

TEST(Simulation, NoCrowdBreaksTheServer) {
    const bool isUsualStretch = !std::getenv("DRELKAN_SEED") && !std::getenv("DRELKAN_EVENTS");
    const int firstSeed = fromEnvironment("DRELKAN_SEED", 1);
    const int seeds = fromEnvironment("DRELKAN_SEEDS", std::getenv("DRELKAN_SEED") ? 1 : 2);
    const int events = fromEnvironment("DRELKAN_EVENTS", 3000);

    std::map<std::string, int> timesUncalled;
    for (int seed = firstSeed; seed < firstSeed + seeds; ++seed) {
        // First and flushed, since a sanitizer ends the process on the spot.
        std::cout << fmt::format("DRELKAN_SEED={} DRELKAN_EVENTS={}", seed, events) << std::endl;
        Simulation simulation(seed);
        try {
            simulation.run(events);
        } catch (const std::exception& error) {
            ADD_FAILURE() << "Seed " << seed << ". " << error.what();
            continue;
        }

        const Simulation::Tally& tally = simulation.tally;
        const Invariants& checked = simulation.invariants;
        std::cout << fmt::format(
            "{} events ({} from logged-in players), {} timers, {} kicks, {} reloads, {} restarts, {} rank changes, "
            "{} grants, {} records out of reach, {} moves on a failing disk\n",
            tally.events, tally.fromLoggedIn, tally.timers, tally.kicks, tally.reloads, tally.restarts,
            checked.rankChanges, checked.grantsChecked, checked.untouchedChecked, tally.failedReads);
        std::cout << fmt::format("{} packets past a bound changed nothing; the largest files {}, holders {}\n",
                                 checked.refusalsChecked, checked.largestFiles, checked.largestHolders);
        std::cout << fmt::format("{} starts on a damaged store, {} kills right after an event\n", tally.damages,
                                 tally.kills);
        if (!isUsualStretch) continue;

        // A crowd that only bounces off the guards would prove nothing.
        EXPECT_GT(tally.fromLoggedIn, tally.events * 2 / 3);
        EXPECT_GT(checked.grantsChecked, 0);
        EXPECT_GT(checked.untouchedChecked, 0);
        for (const std::string& name : simulation.uncalledEntryPoints()) ++timesUncalled[name];
    }
    for (const auto& [name, times] : timesUncalled) EXPECT_LT(times, seeds) << "The simulation never calls " << name;
}

}  // namespace
}  // namespace drelkan::simulation
