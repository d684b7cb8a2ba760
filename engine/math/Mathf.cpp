#include "engine/math/Mathf.h"

#include <climits>

namespace engine {

namespace {

// Wrapping and rounding work in double: a float converts exactly, fmod and floor are exact,
// and the result only rounds once on the way back.
double RepeatExact(double t, double length) {
    double r = std::fmod(t, length);
    if (r < 0.0) r += length;
    return r;
}

float ToWrappedFloat(double r, float length) {
    float out = static_cast<float>(r);
    return out >= length ? 0.0f : out;  // a value just below length can round up to it
}

int SaturateToInt(double d) {
    if (std::isnan(d)) return 0;
    if (d >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (d <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(d);
}

}  // namespace

float Mathf::Repeat(float t, float length) {
    if (!(length > 0.0f)) return 0.0f;
    return ToWrappedFloat(RepeatExact(t, length), length);
}

float Mathf::PingPong(float t, float length) {
    if (!(length > 0.0f)) return 0.0f;
    const float wrapped = Repeat(t, length * 2.0f);
    return length - Abs(wrapped - length);
}

float Mathf::SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    t = t * t * (3.0f - 2.0f * t);
    return to * t + from * (1.0f - t);
}

float Mathf::DeltaAngle(float a, float b) {
    double d = RepeatExact(static_cast<double>(b) - static_cast<double>(a), 360.0);
    if (d > 180.0) d -= 360.0;
    return static_cast<float>(d);
}

float Mathf::LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

float Mathf::MoveTowardsAngle(float current, float target, float maxDelta) {
    const float delta = DeltaAngle(current, target);
    if (-maxDelta < delta && delta < maxDelta) return target;
    return MoveTowards(current, current + delta, maxDelta);
}

float Mathf::RoundHalfEven(float f) {
    // From 2^23 up every float is already a whole number (this also passes inf and NaN through).
    if (!(Abs(f) < 8388608.0f)) return f;
    const double d = f;
    double r = std::floor(d);
    const double frac = d - r;
    if (frac > 0.5 || (frac == 0.5 && std::fmod(r, 2.0) != 0.0)) r += 1.0;
    return std::copysign(static_cast<float>(r), f);
}

int Mathf::RoundToInt(float f) { return SaturateToInt(RoundHalfEven(f)); }
int Mathf::TruncToInt(float f) { return SaturateToInt(std::trunc(static_cast<double>(f))); }
int Mathf::FloorToInt(float f) { return SaturateToInt(std::floor(static_cast<double>(f))); }
int Mathf::CeilToInt(float f) { return SaturateToInt(std::ceil(static_cast<double>(f))); }

namespace {

struct SinCos {
    double s;
    double c;
};

// Reduces to within 45 degrees of a quarter turn first, so multiples of 90 come out exact.
SinCos SinCosDegrees(float degrees) {
    if (!std::isfinite(degrees)) return {std::nan(""), std::nan("")};
    const double d = std::fmod(static_cast<double>(degrees), 360.0);
    const double quarters = std::round(d / 90.0);
    const double rest = (d - quarters * 90.0) * (3.14159265358979323846 / 180.0);
    const double s = PortableMath::Sin(rest);
    const double c = PortableMath::Cos(rest);
    switch (((static_cast<int>(quarters) % 4) + 4) % 4) {
        case 0: return {s, c};
        case 1: return {c, -s};
        case 2: return {-s, -c};
        default: return {-c, s};
    }
}

}  // namespace

float Mathf::SinDeg(float degrees) { return static_cast<float>(SinCosDegrees(degrees).s); }
float Mathf::CosDeg(float degrees) { return static_cast<float>(SinCosDegrees(degrees).c); }

}  // namespace engine
