#pragma once
// Scalar helpers for gameplay code. Angles are in degrees unless a function says radians.
#include <cmath>

#include "engine/math/PortableMath.h"

namespace engine {

struct Mathf {
    static constexpr float PI = 3.14159265358979323846f;
    static constexpr float Deg2Rad = PI / 180.0f;
    static constexpr float Rad2Deg = 180.0f / PI;
    // Lengths below this count as zero (normalising, angles between vectors, projections).
    static constexpr float Epsilon = 1e-5f;

    static constexpr float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
    static constexpr int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
    static constexpr float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }

    static constexpr float Abs(float f) { return f < 0.0f ? -f : f; }
    static constexpr int Abs(int i) { return i < 0 ? -i : i; }
    static constexpr float Min(float a, float b) { return a < b ? a : b; }
    static constexpr int Min(int a, int b) { return a < b ? a : b; }
    static constexpr float Max(float a, float b) { return a > b ? a : b; }
    static constexpr int Max(int a, int b) { return a > b ? a : b; }
    // 1 for zero and positive values (including -0), -1 otherwise.
    static constexpr float Sign(float f) { return f >= 0.0f ? 1.0f : -1.0f; }

    static constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    static constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
    // Where v lies between a and b, clamped to 0..1; 0 when a == b.
    static constexpr float InverseLerp(float a, float b, float v) {
        return a == b ? 0.0f : Clamp01((v - a) / (b - a));
    }
    static constexpr float MoveTowards(float current, float target, float maxDelta) {
        return Abs(target - current) <= maxDelta ? target : current + Sign(target - current) * maxDelta;
    }
    // Equal within a relative 1e-6, or an absolute 1e-6 near zero.
    static constexpr bool Approximately(float a, float b) {
        return Abs(b - a) < Max(1e-6f * Max(Abs(a), Abs(b)), 1e-6f);
    }

    // t wrapped into [0, length); 0 when length <= 0.
    static float Repeat(float t, float length);
    static float PingPong(float t, float length);
    static float SmoothStep(float from, float to, float t);
    // Shortest signed difference from a to b, in (-180, 180].
    static float DeltaAngle(float a, float b);
    static float LerpAngle(float a, float b, float t);
    static float MoveTowardsAngle(float current, float target, float maxDelta);

    // Round to nearest with halves going to the even neighbour (0.5 -> 0, 1.5 -> 2, -0.5 -> -0).
    // Independent of the floating-point rounding mode.
    static float RoundHalfEven(float f);
    // Integer conversions saturate at the int range; NaN gives 0.
    static int RoundToInt(float f);
    static int TruncToInt(float f);
    static int FloorToInt(float f);
    static int CeilToInt(float f);

    // Sine and cosine of an angle in degrees, exact at multiples of 90.
    static float SinDeg(float degrees);
    static float CosDeg(float degrees);

    static float Floor(float f) { return std::floor(f); }
    static float Ceil(float f) { return std::ceil(f); }
    static float Sqrt(float f) { return std::sqrt(f); }
    static float Pow(float f, float p) { return PortableMath::Pow(f, p); }
    static float Sin(float radians) { return PortableMath::Sin(radians); }
    static float Cos(float radians) { return PortableMath::Cos(radians); }
    static float Tan(float radians) { return PortableMath::Tan(radians); }
    static float Atan(float f) { return PortableMath::Atan(f); }
    static float Atan2(float y, float x) { return PortableMath::Atan2(y, x); }
    // Inputs are clamped to [-1, 1] first, so a dot product of unit vectors that rounds
    // slightly past 1 still yields an angle instead of NaN.
    static float Acos(float f) { return PortableMath::Acos(Clamp(f, -1.0f, 1.0f)); }
    static float Asin(float f) { return PortableMath::Asin(Clamp(f, -1.0f, 1.0f)); }
};

}  // namespace engine
