// Runs the benchmarks and then judges their ratios. Exits with 1 when a benchmark reports an error, or a ratio is over
// its bound or could not be measured.

#include <benchmark/benchmark.h>
#include <fmt/core.h>

#include <algorithm>
#include <map>
#include <vector>

#include "ratio.h"

namespace drelkan {
namespace {

// Filled before `main` begins, like the list of the benchmarks themselves.
std::vector<Ratio>& declaredRatios() {
    static std::vector<Ratio> ratios;
    return ratios;
}

class RatioReporter : public benchmark::ConsoleReporter {
public:
    RatioReporter() : ConsoleReporter(OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration && !run.error_occurred) remember(run);
            anyError = anyError || run.error_occurred;
        }
    }

    bool reportRatios(bool everyBenchmarkRan) const {
        bool allHold = !anyError;
        fmt::print("\n{:>9} {:>7}\n", "ratio", "bound");
        for (const Ratio& ratio : declaredRatios()) {
            if (seconds.contains(ratio.numerator) && seconds.contains(ratio.denominator)) {
                const double measured = seconds.at(ratio.numerator) / seconds.at(ratio.denominator);
                const bool holds = measured <= ratio.bound;
                fmt::print("{:9.3f} {:7g}  {:7} {}\n", measured, ratio.bound, holds ? "ok" : "OVER", ratio.name);
                allHold = allHold && holds;
            } else if (everyBenchmarkRan) {
                fmt::print("{:>9} {:7g}  {:7} {}\n", "-", ratio.bound, "MISSING", ratio.name);
                allHold = false;
            }
        }
        return allHold;
    }

private:
    // Of several repetitions the fastest counts: other work on the machine can only slow one down.
    void remember(const Run& run) {
        std::string name = run.run_name.function_name;
        if (!run.run_name.args.empty()) name += "/" + run.run_name.args;
        const double time = run.real_accumulated_time / static_cast<double>(run.iterations);
        double& best = seconds.try_emplace(name, time).first->second;
        best = std::min(best, time);
    }

    std::map<std::string, double> seconds;
    bool anyError = false;
};

}  // namespace

Ratio::Ratio(std::string name, std::string numerator, std::string denominator, double bound)
    : name(std::move(name)), numerator(std::move(numerator)), denominator(std::move(denominator)), bound(bound) {
    declaredRatios().push_back(*this);
}

}  // namespace drelkan

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;

    const bool unfiltered = benchmark::GetBenchmarkFilter().empty();
    drelkan::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return reporter.reportRatios(unfiltered) ? 0 : 1;
}
