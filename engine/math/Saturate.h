#pragma once
// Float-to-int conversions that never overflow. A plain cast of a float beyond the int range is
// undefined; these saturate instead, so a huge or non-finite number read from a save or computed
// from one still gives a usable int.
//   NaN                      -> 0
//   at or beyond INT_MAX     -> INT_MAX
//   at or below INT_MIN      -> INT_MIN
#include <climits>
#include <cmath>

namespace engine {

// Truncates toward zero like static_cast<int>.
inline int SaturatingInt(double d) {
    if (std::isnan(d)) return 0;
    if (d >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (d <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(d);
}

inline int SaturatingInt(float f) { return SaturatingInt(static_cast<double>(f)); }

// Rounds to the nearest int with halves away from zero, like std::lround (2.5 -> 3, -2.5 -> -3).
inline int RoundSaturating(float f) { return SaturatingInt(std::round(static_cast<double>(f))); }

}  // namespace engine
