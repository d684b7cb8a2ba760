/*
 * Finds the shortest text for a float or double by trying one more significant digit each time
 * until the text reads back as the same value.
 */
#include "engine/util/FloatText.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace engine {

std::string ShortestFloatText(float value)
{
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value > 0.0f ? "inf" : "-inf";
    char text[32];
    for (int digits = 1; digits <= 9; ++digits) {  // 9 significant digits always read back exactly
        std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
        // Read back as a float, because 0.1f widened to double differs from 0.1. For 1.5f, one
        // digit gives "2", which fails, and two give "1.5".
        if (std::strtof(text, nullptr) == value) break;
    }
    return text;
}

std::string ShortestDoubleText(double value)
{
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value > 0.0 ? "inf" : "-inf";
    char text[32];
    for (int digits = 1; digits <= 17; ++digits) {  // 17 significant digits always read back exactly
        std::snprintf(text, sizeof text, "%.*g", digits, value);
        if (std::strtod(text, nullptr) == value) break;
    }
    return text;
}

}  // namespace engine
