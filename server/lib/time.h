// Conversions between units of time and the milliseconds that host timers take. Fractions stay.
#pragma once

#include <string>

#include "lib/clock.h"
#include "lib/utils.h"

namespace drelkan::time {

constexpr double seconds(double count) {
    return count * 1000;
}
constexpr double minutes(double count) {
    return count * 60'000;
}
constexpr double hours(double count) {
    return count * 3'600'000;
}
constexpr double days(double count) {
    return count * 86'400'000;
}

constexpr double toSeconds(double milliseconds) {
    return milliseconds / seconds(1);
}
constexpr double toMinutes(double milliseconds) {
    return milliseconds / minutes(1);
}
constexpr double toHours(double milliseconds) {
    return milliseconds / hours(1);
}
constexpr double toDays(double milliseconds) {
    return milliseconds / days(1);
}

// The nearest delay that a host timer can take: from 0, which NaN also gives, to a little under 25 days.
constexpr int timerDelay(double milliseconds) {
    return std::max(0, saturate<int>(milliseconds + 0.5));
}

// "2024-03-09 17:05", in the time zone of the machine. Empty for a moment that no calendar holds.
std::string formatLocal(Timestamp moment);

}  // namespace drelkan::time
