// Speed is stated as the ratio of two benchmarks of one run, which holds on any machine. A file declares its bounds
// beside its benchmarks, and the program prints each with what was measured when all have run:
//
//     BENCHMARK(saveCell)->Arg(100)->Arg(1000);
//     const Ratio growth("Saving ten times the objects", "saveCell/1000", "saveCell/100", 12);
//     const Limit size("Bytes in a saved cell", "saveCell/100:bytes", 20'000);
//
// A figure is the real time of a benchmark's iteration, or one of its counters after a colon. A benchmark is named as
// the report names it, without the options that it appends ("/iterations:5", "/manual_time").
#pragma once

#include <string>

namespace drelkan {

// One figure is at most `bound` times another.
struct Ratio {
    Ratio(std::string name, std::string numerator, std::string denominator, double bound);
};

// A figure that does not depend on the machine's speed is at most `bound`.
struct Limit {
    Limit(std::string name, std::string figure, double bound);
};

}  // namespace drelkan
