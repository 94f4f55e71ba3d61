// What the server passes to `StopServer`. The code that asks for a relaunch is a setting.
#pragma once

#include <stdexcept>

namespace drelkan {

// Thrown by the server's constructor when the data cannot be used as it stands: a damaged store, or a database that
// cannot be opened. Nothing has been written; a host ends with `exitCode::unusableData`.
class UnusableData : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace drelkan

namespace drelkan::exitCode {

inline constexpr int wrongHostVersion = 1;
inline constexpr int unusableData = 2;

}  // namespace drelkan::exitCode
