/*
 * `Log::write` formats the type-erased arguments once, then `opens` decides which host call
 * receives the text and its level.
 */
#include "core/log.h"

#include <string>

#include "host/vantor.h"

namespace drelkan {

void Log::write(LogLevel level, Opens opens, fmt::string_view format, fmt::format_args args) const {
    const std::string text = fmt::vformat(format, args);
    if (opens == Opens::Entry) {
        vantor.LogMessage(level, text);
    } else {
        vantor.LogAppend(level, text);
    }
}

}  // namespace drelkan
