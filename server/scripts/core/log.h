// The server log, kept by the host. `info` and its kin open an entry; the `append` ones add a line to it.
#pragma once

#include <fmt/core.h>

#include <string_view>

#include "host/enumerations.h"

namespace drelkan {

class Vantor;

// The public methods are templates so that fmt can check each format string against its argument
// types at compile time. They then pass type-erased arguments to the one `write`, which keeps the
// host's own header out of this one.
class Log {
public:
    // Only a reference is kept, so the host object must outlive the log.
    explicit Log(Vantor& vantor) : vantor(vantor) {}

    // `make_format_args` may refer to the arguments instead of copying them, so its result must be
    // used up within this call, as `write` does.
    template <typename... Args>
    void verbose(fmt::format_string<const Args&...> format, const Args&... args) const {
        write(LogLevel::VERBOSE, Opens::Entry, format, fmt::make_format_args(args...));
    }
    template <typename... Args>
    void info(fmt::format_string<const Args&...> format, const Args&... args) const {
        write(LogLevel::INFO, Opens::Entry, format, fmt::make_format_args(args...));
    }
    template <typename... Args>
    void warn(fmt::format_string<const Args&...> format, const Args&... args) const {
        write(LogLevel::WARN, Opens::Entry, format, fmt::make_format_args(args...));
    }
    template <typename... Args>
    void error(fmt::format_string<const Args&...> format, const Args&... args) const {
        write(LogLevel::ERROR, Opens::Entry, format, fmt::make_format_args(args...));
    }

    // The same path with `Opens::Line`; the level still goes to the host with the appended text.
    template <typename... Args>
    void appendVerbose(fmt::format_string<const Args&...> format, const Args&... args) const {
        write(LogLevel::VERBOSE, Opens::Line, format, fmt::make_format_args(args...));
    }
    template <typename... Args>
    void appendInfo(fmt::format_string<const Args&...> format, const Args&... args) const {
        write(LogLevel::INFO, Opens::Line, format, fmt::make_format_args(args...));
    }
    template <typename... Args>
    void appendWarn(fmt::format_string<const Args&...> format, const Args&... args) const {
        write(LogLevel::WARN, Opens::Line, format, fmt::make_format_args(args...));
    }
    template <typename... Args>
    void appendError(fmt::format_string<const Args&...> format, const Args&... args) const {
        write(LogLevel::ERROR, Opens::Line, format, fmt::make_format_args(args...));
    }

private:
    // Picks the host call in `write`: `LogMessage` for Entry, `LogAppend` for Line.
    enum class Opens { Entry, Line };

    void write(LogLevel level, Opens opens, fmt::string_view format, fmt::format_args args) const;

    // As a reference it cannot be reseated, so a log can be copied but not assigned.
    Vantor& vantor;
};

}  // namespace drelkan
