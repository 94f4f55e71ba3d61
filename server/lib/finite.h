#pragma once

#include <cmath>

namespace drelkan {

// For the numbers that a client sends: no file can hold NaN or an infinity.
inline double finiteOr(double number, double fallback = 0) {
    return std::isfinite(number) ? number : fallback;
}

}  // namespace drelkan
