// Speed is stated as the ratio of two benchmarks of one run, which holds on any machine. A file declares its ratios
// beside its benchmarks, and the program prints each with its bound when all have run:
//
//     BENCHMARK(saveCell)->Arg(100)->Arg(1000);
//     const Ratio growth("Saving ten times the objects", "saveCell/1000", "saveCell/100", 12);
#pragma once

#include <string>

namespace drelkan {

struct Ratio {
    // The real time of an iteration of `numerator` is at most `bound` times that of `denominator`. Both are named as
    // the report names them, without the options that it appends ("/iterations:5", "/manual_time").
    Ratio(std::string name, std::string numerator, std::string denominator, double bound);

    std::string name;
    std::string numerator;
    std::string denominator;
    double bound;
};

}  // namespace drelkan
