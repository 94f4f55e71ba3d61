// Runs the benchmarks and then judges their bounds. Exits with 1 when a benchmark reports an error, or a figure is over
// its bound or could not be measured.

#include <benchmark/benchmark.h>
#include <fmt/core.h>

#include <algorithm>
#include <map>
#include <optional>
#include <vector>

#include "ratio.h"

namespace drelkan {
namespace {

struct Bound {
    std::string name;
    std::string figure;
    std::optional<std::string> against;
    double most = 0;
};

// Filled before `main` begins, like the list of the benchmarks themselves.
std::vector<Bound>& declaredBounds() {
    static std::vector<Bound> bounds;
    return bounds;
}

// Of a benchmark's repetitions only the fastest is shown and judged: other work on the machine can only slow one down.
class BoundReporter : public benchmark::ConsoleReporter {
public:
    BoundReporter() : ConsoleReporter(OO_None) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        if (runs.empty() || runs.front().run_type != Run::RT_Iteration) return;
        const auto failed = std::ranges::find(runs, true, &Run::error_occurred);
        const Run& run = failed != runs.end() ? *failed : *std::ranges::min_element(runs, {}, secondsOf);
        chosen.emplace(std::pair(run.family_index, run.per_family_instance_index), run);
    }

    // Repetitions are shuffled, so the order of the source is restored here.
    void Finalize() override {
        for (const auto& [place, run] : chosen) {
            ConsoleReporter::ReportRuns({run});
            if (!run.error_occurred) remember(run);
            anyError = anyError || run.error_occurred;
        }
    }

    bool reportBounds(bool everyBenchmarkRan) const {
        bool allHold = !anyError;
        fmt::print("\n{:>9} {:>7}\n", "measured", "bound");
        for (const Bound& bound : declaredBounds()) {
            if (const std::optional<double> measured = measure(bound)) {
                const bool holds = *measured <= bound.most;
                fmt::print("{:9.3f} {:7g}  {:7} {}\n", *measured, bound.most, holds ? "ok" : "OVER", bound.name);
                allHold = allHold && holds;
            } else if (everyBenchmarkRan) {
                fmt::print("{:>9} {:7g}  {:7} {}\n", "-", bound.most, "MISSING", bound.name);
                allHold = false;
            }
        }
        return allHold;
    }

private:
    static double secondsOf(const Run& run) { return run.real_accumulated_time / static_cast<double>(run.iterations); }

    void remember(const Run& run) {
        std::string name = run.run_name.function_name;
        if (!run.run_name.args.empty()) name += "/" + run.run_name.args;
        figures[name] = secondsOf(run);
        for (const auto& [counter, value] : run.counters) figures[name + ":" + counter] = value;
    }

    std::optional<double> measure(const Bound& bound) const {
        if (!figures.contains(bound.figure) || (bound.against && !figures.contains(*bound.against))) return {};
        return figures.at(bound.figure) / (bound.against ? figures.at(*bound.against) : 1);
    }

    std::map<std::pair<std::int64_t, std::int64_t>, Run> chosen;
    std::map<std::string, double> figures;
    bool anyError = false;
};

}  // namespace

Ratio::Ratio(std::string name, std::string numerator, std::string denominator, double bound) {
    declaredBounds().push_back({std::move(name), std::move(numerator), std::move(denominator), bound});
}

Limit::Limit(std::string name, std::string figure, double bound) {
    declaredBounds().push_back({std::move(name), std::move(figure), std::nullopt, bound});
}

}  // namespace drelkan

int main(int argc, char** argv) {
    // Many short repetitions in a shuffled order give each benchmark a quiet moment. The caller's arguments come later
    // and so overrule these.
    std::string defaults[] = {"--benchmark_repetitions=9", "--benchmark_min_time=0.05",
                              "--benchmark_enable_random_interleaving=true"};
    std::vector<char*> arguments(argv, argv + argc);
    for (std::string& option : defaults) arguments.insert(arguments.begin() + 1, option.data());
    int count = static_cast<int>(arguments.size());
    benchmark::Initialize(&count, arguments.data());
    if (benchmark::ReportUnrecognizedArguments(count, arguments.data())) return 2;

    const bool unfiltered = benchmark::GetBenchmarkFilter().empty();
    drelkan::BoundReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return reporter.reportBounds(unfiltered) ? 0 : 1;
}
