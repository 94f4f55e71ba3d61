// The identities that the host and the server share.
#pragma once

#include <fmt/core.h>

#include <compare>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace drelkan {

// The slot of a connected player. The host hands it to the next client after a disconnection.
enum class Pid : int {};
constexpr int format_as(Pid pid) {
    return static_cast<int>(pid);
}

enum class TimerId : int {};

// A getter that answers the description of a cell, or the name of a region, says so by its result type, so that the
// list of host functions tells which fields of a packet name a cell or a region (see host/getters.h).
using CellName = std::string;
using RegionName = std::string;

// The identity of an object or actor: `refNum` counts those of the content files, `mpNum` those made at run time.
struct UniqueIndex {
    std::int64_t refNum = 0;
    std::int64_t mpNum = 0;

    // Reads the form that `text` writes, "120-0".
    static std::optional<UniqueIndex> parse(std::string_view text);
    std::string text() const;

    auto operator<=>(const UniqueIndex&) const = default;
};

}  // namespace drelkan

template <>
struct std::hash<drelkan::UniqueIndex> {
    std::size_t operator()(const drelkan::UniqueIndex& index) const noexcept {
        return static_cast<std::size_t>(index.refNum) * 0x9E3779B97F4A7C15U + static_cast<std::size_t>(index.mpNum);
    }
};

template <>
struct fmt::formatter<drelkan::UniqueIndex> : fmt::formatter<fmt::string_view> {
    auto format(const drelkan::UniqueIndex& index, fmt::format_context& context) const {
        return fmt::formatter<fmt::string_view>::format(index.text(), context);
    }
};
