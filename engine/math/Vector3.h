#pragma once
// Three-component float vector: positions in metres, directions, scales, Euler angles in degrees.
// y is up, +z is forward and +x is right.
#include <cmath>

#include "engine/math/Mathf.h"

namespace engine {

struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    static constexpr Vector3 zero() { return {0.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 one() { return {1.0f, 1.0f, 1.0f}; }
    static constexpr Vector3 up() { return {0.0f, 1.0f, 0.0f}; }
    static constexpr Vector3 down() { return {0.0f, -1.0f, 0.0f}; }
    static constexpr Vector3 forward() { return {0.0f, 0.0f, 1.0f}; }
    static constexpr Vector3 back() { return {0.0f, 0.0f, -1.0f}; }
    static constexpr Vector3 right() { return {1.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 left() { return {-1.0f, 0.0f, 0.0f}; }

    constexpr float SqrMagnitude() const { return x * x + y * y + z * z; }
    // In double so that lengths whose square overflows a float still come out right.
    float Magnitude() const {
        return static_cast<float>(std::sqrt(double(x) * x + double(y) * y + double(z) * z));
    }
    // Zero when the length is below Mathf::Epsilon.
    Vector3 Normalized() const {
        const float m = Magnitude();
        return m < Mathf::Epsilon ? zero() : Vector3(x / m, y / m, z / m);
    }
    void Normalize() { *this = Normalized(); }

    constexpr Vector3& operator+=(const Vector3& o) { x += o.x; y += o.y; z += o.z; return *this; }
    constexpr Vector3& operator-=(const Vector3& o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    constexpr Vector3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    constexpr Vector3& operator/=(float s) { x /= s; y /= s; z /= s; return *this; }

    static constexpr float Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    static constexpr Vector3 Cross(const Vector3& a, const Vector3& b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static constexpr Vector3 Scale(const Vector3& a, const Vector3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static constexpr Vector3 Min(const Vector3& a, const Vector3& b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z)};
    }
    static constexpr Vector3 Max(const Vector3& a, const Vector3& b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z)};
    }
    static float Distance(const Vector3& a, const Vector3& b) {
        return Vector3(a.x - b.x, a.y - b.y, a.z - b.z).Magnitude();
    }
    static constexpr Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
    }
    static constexpr Vector3 Lerp(const Vector3& a, const Vector3& b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    static Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistance) {
        const Vector3 d(target.x - current.x, target.y - current.y, target.z - current.z);
        const float dist = d.Magnitude();
        if (dist <= maxDistance || dist == 0.0f) return target;
        const float k = maxDistance / dist;
        return {current.x + d.x * k, current.y + d.y * k, current.z + d.z * k};
    }
    static Vector3 ClampMagnitude(const Vector3& v, float maxLength) {
        const float m = v.Magnitude();
        if (m <= maxLength) return v;
        const float k = maxLength / m;
        return {v.x * k, v.y * k, v.z * k};
    }
    // Zero when onNormal is shorter than Mathf::Epsilon.
    static Vector3 Project(const Vector3& v, const Vector3& onNormal) {
        const double sqr = double(onNormal.x) * onNormal.x + double(onNormal.y) * onNormal.y +
                           double(onNormal.z) * onNormal.z;
        if (sqr < double(Mathf::Epsilon) * Mathf::Epsilon) return zero();
        const double k = (double(v.x) * onNormal.x + double(v.y) * onNormal.y + double(v.z) * onNormal.z) / sqr;
        return {float(onNormal.x * k), float(onNormal.y * k), float(onNormal.z * k)};
    }
    static Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal) {
        const Vector3 p = Project(v, planeNormal);
        return {v.x - p.x, v.y - p.y, v.z - p.z};
    }

    // Unsigned angle in degrees (0..180); 0 when either vector is shorter than Mathf::Epsilon.
    // Computed in double from atan2, which stays accurate for tiny and near-straight angles.
    static float Angle(const Vector3& from, const Vector3& to) {
        const float eps2 = Mathf::Epsilon * Mathf::Epsilon;
        if (from.SqrMagnitude() < eps2 || to.SqrMagnitude() < eps2) return 0.0f;
        const double cx = double(from.y) * to.z - double(from.z) * to.y;
        const double cy = double(from.z) * to.x - double(from.x) * to.z;
        const double cz = double(from.x) * to.y - double(from.y) * to.x;
        const double dot = double(from.x) * to.x + double(from.y) * to.y + double(from.z) * to.z;
        const double cross = std::sqrt(cx * cx + cy * cy + cz * cz);
        return static_cast<float>(PortableMath::Atan2(cross, dot) * (180.0 / 3.14159265358979323846));
    }
    // Positive when turning from `from` to `to` is a positive rotation about axis
    // (about up: forward to right is +90, matching Yaw).
    static float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
        return Angle(from, to) * Mathf::Sign(Dot(axis, Cross(from, to)));
    }
};

constexpr Vector3 operator+(const Vector3& a, const Vector3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
constexpr Vector3 operator-(const Vector3& a, const Vector3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
constexpr Vector3 operator-(const Vector3& v) { return {-v.x, -v.y, -v.z}; }
constexpr Vector3 operator*(const Vector3& v, float s) { return {v.x * s, v.y * s, v.z * s}; }
constexpr Vector3 operator*(float s, const Vector3& v) { return {v.x * s, v.y * s, v.z * s}; }
constexpr Vector3 operator/(const Vector3& v, float s) { return {v.x / s, v.y / s, v.z / s}; }
constexpr bool operator==(const Vector3& a, const Vector3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
constexpr bool operator!=(const Vector3& a, const Vector3& b) { return !(a == b); }

// Turn about world up by `degrees`: (x, y, z) -> (x cos + z sin, y, z cos - x sin), so a positive
// angle turns forward toward right. Exact at multiples of 90 degrees.
inline Vector3 Yaw(const Vector3& v, float degrees) {
    const float s = Mathf::SinDeg(degrees);
    const float c = Mathf::CosDeg(degrees);
    return {v.x * c + v.z * s, v.y, v.z * c - v.x * s};
}

}  // namespace engine
