/*
 * Writes a moment as local calendar text through the reentrant localtime_r, so that calls share no
 * static buffer.
 */
#include "lib/time.h"

#include <ctime>

namespace drelkan::time {

std::string formatLocal(Timestamp moment) {
    const std::time_t sinceEpoch = moment;
    std::tm calendar{};
    if (!localtime_r(&sinceEpoch, &calendar)) return {};
    char text[40];
    return {text, std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &calendar)};
}

}  // namespace drelkan::time
