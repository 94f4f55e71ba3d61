// Time and chance are handed to the server, so that a test moves the clock and fixes the dice.
#pragma once

#include <cstdint>

namespace drelkan {

// Wall-clock seconds since the epoch, as every stored time stamp counts them.
using Timestamp = std::int64_t;

class Clock {
public:
    virtual ~Clock() = default;

    virtual std::int64_t milliseconds() const = 0;
    Timestamp now() const { return milliseconds() / 1000; }
};

class Chance {
public:
    virtual ~Chance() = default;

    // A whole number from `lowest` to `highest`, both included.
    virtual int between(int lowest, int highest) = 0;
};

}  // namespace drelkan
