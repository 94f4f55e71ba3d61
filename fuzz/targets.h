// What the fuzzer feeds: each target hands arbitrary bytes to a whole server, as one kind of client text or of file.
// It throws when the server breaks a promise, such as by letting an error escape or by writing what it cannot read.
#pragma once

#include <span>
#include <string_view>

namespace drelkan::fuzz {

class Stage;

struct Target {
    // Also that of its folder in fuzz/cases.
    std::string_view name;
    void (*feed)(Stage& stage, std::string_view input);
};

std::span<const Target> targets();

}  // namespace drelkan::fuzz
