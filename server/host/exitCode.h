// What the server passes to `StopServer`. The code that asks for a relaunch is a setting.
#pragma once

namespace drelkan::exitCode {

inline constexpr int wrongHostVersion = 1;
inline constexpr int unusableData = 2;

}  // namespace drelkan::exitCode
