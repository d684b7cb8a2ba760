/*
 * Gives the math tests readable failure output and comparisons that allow for rounding. The
 * comparisons return an AssertionResult, so a failed EXPECT_TRUE shows the values involved. The
 * PrintTo overloads live in namespace engine because gtest looks them up by argument type, and Str
 * builds the messages through them. The functions are inline so that several test files can
 * include this header.
 */
#pragma once
// Printers and tolerant comparisons shared by the math tests.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

inline void PrintTo(const Vector2& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ")"; }
inline void PrintTo(const Vector3& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ", " << v.z << ")"; }
inline void PrintTo(const Quaternion& q, std::ostream* os) {
    *os << "(" << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ")";
}

}  // namespace engine

namespace mathtest {

inline std::string Str(const engine::Vector3& v) { return ::testing::PrintToString(v); }
inline std::string Str(const engine::Quaternion& q) { return ::testing::PrintToString(q); }

// The tolerance applies to x, y and z separately and is absolute, not a distance. A NaN component
// fails, since its comparison is false.
inline ::testing::AssertionResult VecNear(const engine::Vector3& actual, const engine::Vector3& expected,
                                          float tol = 1e-5f) {
    const bool ok = std::fabs(actual.x - expected.x) <= tol && std::fabs(actual.y - expected.y) <= tol &&
                    std::fabs(actual.z - expected.z) <= tol;
    if (ok) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << Str(actual) << " is not within " << tol << " of " << Str(expected);
}

inline bool IsFinite(const engine::Quaternion& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

inline ::testing::AssertionResult IsUnit(const engine::Quaternion& q) {
    const float n = std::sqrt(engine::Quaternion::Dot(q, q));
    if (IsFinite(q) && std::fabs(n - 1.0f) < 1e-5f) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << Str(q) << " is not a finite unit quaternion";
}

// Same rotation within tolDegrees, judged by what it does to three axes (so q and -q agree).
inline ::testing::AssertionResult SameRotation(const engine::Quaternion& actual, const engine::Quaternion& expected,
                                               float tolDegrees = 1e-3f) {
    using engine::Vector3;
    // A unit axis turned by a small angle moves by about that angle in radians, so the converted
    // tolerance serves as a distance: 1e-3 degrees is about 1.75e-5.
    const float tol = tolDegrees * engine::Mathf::Deg2Rad;
    for (const Vector3& axis : {Vector3::right(), Vector3::up(), Vector3::forward()}) {
        const auto r = VecNear(actual * axis, expected * axis, tol);
        if (!r) return ::testing::AssertionFailure() << Str(actual) << " vs " << Str(expected) << ": " << r.message();
    }
    return ::testing::AssertionSuccess();
}

// Angles equal modulo 360.
inline ::testing::AssertionResult AnglesNear(const engine::Vector3& actual, const engine::Vector3& expected,
                                             float tolDegrees = 1e-3f) {
    using engine::Mathf;
    // DeltaAngle takes the short way round, so 359.9995 and 0 differ by 0.0005 and pass. Unlike
    // SameRotation, this rejects two different angle triples that describe the same rotation.
    const bool ok = std::fabs(Mathf::DeltaAngle(actual.x, expected.x)) <= tolDegrees &&
                    std::fabs(Mathf::DeltaAngle(actual.y, expected.y)) <= tolDegrees &&
                    std::fabs(Mathf::DeltaAngle(actual.z, expected.z)) <= tolDegrees;
    if (ok) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << Str(actual) << " differs from angles " << Str(expected);
}

}  // namespace mathtest
