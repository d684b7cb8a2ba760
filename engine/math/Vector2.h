/*
 * A small value type for 2D float math, usable in constant expressions except where a square root
 * or an arctangent is needed. The compound operators and Normalize change the vector in place,
 * while the static functions and free operators return a new value. Distance, Normalized,
 * MoveTowards and ClampMagnitude take their lengths from Magnitude, and SignedAngle adds a sign to
 * Angle.
 */
#pragma once
// Two-component float vector: screen points, joystick input, (min, max) ranges.
#include <cmath>

#include "engine/math/Mathf.h"

namespace engine {

struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

    static constexpr Vector2 zero() { return {0.0f, 0.0f}; }
    static constexpr Vector2 one() { return {1.0f, 1.0f}; }
    static constexpr Vector2 up() { return {0.0f, 1.0f}; }
    static constexpr Vector2 down() { return {0.0f, -1.0f}; }
    static constexpr Vector2 right() { return {1.0f, 0.0f}; }
    static constexpr Vector2 left() { return {-1.0f, 0.0f}; }

    // Stays in float, so it becomes infinite once a component passes about 1.8e19, where Magnitude
    // still gives a finite length.
    constexpr float SqrMagnitude() const { return x * x + y * y; }
    // In double so that lengths whose square overflows a float still come out right.
    float Magnitude() const { return static_cast<float>(std::sqrt(double(x) * x + double(y) * y)); }
    // Zero when the length is below Mathf::Epsilon.
    Vector2 Normalized() const {
        const float m = Magnitude();
        // The threshold also keeps a zero length out of the division. For (3, 4), m is 5 and the
        // result (0.6, 0.8).
        return m < Mathf::Epsilon ? zero() : Vector2(x / m, y / m);
    }
    void Normalize() { *this = Normalized(); }

    constexpr Vector2& operator+=(const Vector2& o) { x += o.x; y += o.y; return *this; }
    constexpr Vector2& operator-=(const Vector2& o) { x -= o.x; y -= o.y; return *this; }
    constexpr Vector2& operator*=(float s) { x *= s; y *= s; return *this; }
    constexpr Vector2& operator/=(float s) { x /= s; y /= s; return *this; }

    static constexpr float Dot(const Vector2& a, const Vector2& b) { return a.x * b.x + a.y * b.y; }
    static constexpr Vector2 Scale(const Vector2& a, const Vector2& b) { return {a.x * b.x, a.y * b.y}; }
    static float Distance(const Vector2& a, const Vector2& b) {
        return Vector2(a.x - b.x, a.y - b.y).Magnitude();
    }
    static constexpr Vector2 LerpUnclamped(const Vector2& a, const Vector2& b, float t) {
        // A t outside 0..1 extrapolates: from (0, 0) to (10, 0), 1.5 gives (15, 0).
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
    static constexpr Vector2 Lerp(const Vector2& a, const Vector2& b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    static Vector2 MoveTowards(const Vector2& current, const Vector2& target, float maxDistance) {
        const Vector2 d(target.x - current.x, target.y - current.y);
        const float dist = d.Magnitude();
        // Returning target itself makes arrival exact, so callers can test it with ==. The zero
        // test matters for a negative maxDistance, which would otherwise divide by zero when the
        // points coincide.
        if (dist <= maxDistance || dist == 0.0f) return target;
        const float k = maxDistance / dist;
        return {current.x + d.x * k, current.y + d.y * k};
    }
    static Vector2 ClampMagnitude(const Vector2& v, float maxLength) {
        const float m = v.Magnitude();
        if (m <= maxLength) return v;
        // With (6, 8) and a limit of 5, m is 10 and k 0.5, giving (3, 4).
        const float k = maxLength / m;
        return {v.x * k, v.y * k};
    }

    // Unsigned angle in degrees (0..180); 0 when either vector is shorter than Mathf::Epsilon.
    // Computed in double from atan2, so right angles and 45 degrees come out exact.
    static float Angle(const Vector2& from, const Vector2& to) {
        const float eps2 = Mathf::Epsilon * Mathf::Epsilon;
        if (from.SqrMagnitude() < eps2 || to.SqrMagnitude() < eps2) return 0.0f;
        const double cross = double(from.x) * to.y - double(from.y) * to.x;
        const double dot = double(from.x) * to.x + double(from.y) * to.y;
        // Cross and dot both scale with the product of the two lengths, so neither vector needs
        // normalizing. From (1, 0) to (-1, 1) they are 1 and -1, which gives 135.
        return static_cast<float>(PortableMath::Atan2(std::fabs(cross), dot) * (180.0 / 3.14159265358979323846));
    }
    // Counter-clockwise positive, in [-180, 180].
    static float SignedAngle(const Vector2& from, const Vector2& to) {
        const float cross = from.x * to.y - from.y * to.x;
        // For opposite vectors cross is zero, so the result depends on what Mathf::Sign returns
        // for zero.
        return Angle(from, to) * Mathf::Sign(cross);
    }
};

constexpr Vector2 operator+(const Vector2& a, const Vector2& b) { return {a.x + b.x, a.y + b.y}; }
constexpr Vector2 operator-(const Vector2& a, const Vector2& b) { return {a.x - b.x, a.y - b.y}; }
constexpr Vector2 operator-(const Vector2& v) { return {-v.x, -v.y}; }
constexpr Vector2 operator*(const Vector2& v, float s) { return {v.x * s, v.y * s}; }
constexpr Vector2 operator*(float s, const Vector2& v) { return {v.x * s, v.y * s}; }
constexpr Vector2 operator/(const Vector2& v, float s) { return {v.x / s, v.y / s}; }
// Exact comparison with no tolerance; a vector holding NaN is unequal even to itself.
constexpr bool operator==(const Vector2& a, const Vector2& b) { return a.x == b.x && a.y == b.y; }
constexpr bool operator!=(const Vector2& a, const Vector2& b) { return !(a == b); }

}  // namespace engine
