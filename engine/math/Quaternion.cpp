/*
 * Converts between quaternions and Euler angles, axes and directions, and measures or blends the
 * turn between two quaternions. Float inputs are widened to double, and nearly all results that
 * are quaternions go through one helper that normalises and rounds to float. The higher-level
 * calls build on the others: aiming falls back on the arc between two directions, and stepping
 * towards a target measures the angle, then slerps by a fraction of it. Inputs without a usable
 * length or direction give the identity. No state is kept between calls.
 */
#include "engine/math/Quaternion.h"

#include <cmath>

namespace engine {

namespace {

constexpr double kRadToDeg = 180.0 / 3.14159265358979323846;

// Intermediate work in double: a rotation composed from floats then rounds only once.
struct QuatD {
    double x, y, z, w;
};

QuatD ToDouble(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }

Quaternion ToUnitFloat(const QuatD& q) {
    const double n = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    // Written as a negated comparison so that a NaN length also ends in the identity.
    if (!(n > 1e-12)) return Quaternion::Identity();
    return {static_cast<float>(q.x / n), static_cast<float>(q.y / n), static_cast<float>(q.z / n),
            static_cast<float>(q.w / n)};
}

double DotD(const QuatD& a, const QuatD& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

// Degrees in [0, 360), with -0 and values that round up to 360 folded to 0.
float WrapDegrees(double degrees) {
    // fmod keeps the sign of its input, so -90 stays -90 here and becomes 270 on the next line.
    double r = std::fmod(degrees, 360.0);
    if (r < 0.0) r += 360.0;
    // Floats just below 360 are about 3e-5 apart, so -1e-9 becomes 359.999999999 and rounds to
    // 360.0f, which must be caught after the cast. Adding 0.0f turns -0 into +0.
    const float f = static_cast<float>(r);
    return f >= 360.0f ? 0.0f : f + 0.0f;
}

// The columns must be orthonormal and right-handed. Each branch takes the square root for a
// component that cannot be small, because the others are divided by it: s is four times that
// component and at least about 2.
QuatD FromRotationColumns(const Vector3& r, const Vector3& u, const Vector3& f) {
    // Matrix with columns right, up, forward; m[row][col].
    const double m00 = r.x, m01 = u.x, m02 = f.x;
    const double m10 = r.y, m11 = u.y, m12 = f.y;
    const double m20 = r.z, m21 = u.z, m22 = f.z;
    const double trace = m00 + m11 + m22;
    // The trace equals 4w^2 - 1, so a positive one means w is above 0.5. The identity has trace 3,
    // giving s = 4 and w = 1.
    if (trace > 0.0) {
        const double s = std::sqrt(trace + 1.0) * 2.0;
        return {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25 * s};
    }
    // Here w is at most 0.5, so the largest diagonal entry marks the largest of x, y and z. A half
    // turn about x has diagonal 1, -1, -1, giving s = 4 and x = 1.
    if (m00 > m11 && m00 > m22) {
        const double s = std::sqrt(1.0 + m00 - m11 - m22) * 2.0;
        return {0.25 * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    }
    if (m11 > m22) {
        const double s = std::sqrt(1.0 + m11 - m00 - m22) * 2.0;
        return {(m01 + m10) / s, 0.25 * s, (m12 + m21) / s, (m02 - m20) / s};
    }
    const double s = std::sqrt(1.0 + m22 - m00 - m11) * 2.0;
    return {(m02 + m20) / s, (m12 + m21) / s, 0.25 * s, (m10 - m01) / s};
}

}  // namespace

// EulerAngles reads the angles back assuming this same y, x, z product, so the two must change
// together.
Quaternion Quaternion::Euler(float x, float y, float z) {
    const double sx = Mathf::SinDeg(x * 0.5f), cx = Mathf::CosDeg(x * 0.5f);
    const double sy = Mathf::SinDeg(y * 0.5f), cy = Mathf::CosDeg(y * 0.5f);
    const double sz = Mathf::SinDeg(z * 0.5f), cz = Mathf::CosDeg(z * 0.5f);
    // qy * qx * qz written out.
    return ToUnitFloat({cy * sx * cz + sy * cx * sz,
                        sy * cx * cz - cy * sx * sz,
                        cy * cx * sz - sy * sx * cz,
                        cy * cx * cz + sy * sx * sz});
}

Quaternion Quaternion::AngleAxis(float degrees, const Vector3& axis) {
    const double ax = axis.x, ay = axis.y, az = axis.z;
    const double len = std::sqrt(ax * ax + ay * ay + az * az);
    if (len < Mathf::Epsilon) return Identity();
    // Dividing by the length here normalises the axis: 180 degrees about (0, 2, 0) gives s = 0.5
    // and y = 1.
    const double s = Mathf::SinDeg(degrees * 0.5f) / len;
    return ToUnitFloat({ax * s, ay * s, az * s, Mathf::CosDeg(degrees * 0.5f)});
}

Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& up) {
    const Vector3 f = forward.Normalized();
    if (f == Vector3::zero()) return Identity();
    // A zero cross product means up is parallel to forward or has no direction, so roll is
    // undefined and the plain arc from the forward axis is used.
    const Vector3 right = Vector3::Cross(up.Normalized(), f).Normalized();
    if (right == Vector3::zero()) return FromToRotation(Vector3::forward(), f);
    // The second column is recomputed from f and right, so the caller's up need not be
    // perpendicular to forward.
    return ToUnitFloat(FromRotationColumns(right, Vector3::Cross(f, right), f));
}

Quaternion Quaternion::FromToRotation(const Vector3& from, const Vector3& to) {
    const Vector3 a = from.Normalized();
    const Vector3 b = to.Normalized();
    if (a == Vector3::zero() || b == Vector3::zero()) return Identity();
    const double cx = double(a.y) * b.z - double(a.z) * b.y;
    const double cy = double(a.z) * b.x - double(a.x) * b.z;
    const double cz = double(a.x) * b.y - double(a.y) * b.x;
    const double d = double(a.x) * b.x + double(a.y) * b.y + double(a.z) * b.z;
    // Near 180 degrees both the cross product and 1 + d vanish, leaving no reliable axis. The sign
    // test keeps out parallel vectors, whose cross product also vanishes but whose 1 + d is 2, a
    // valid identity.
    if (d < 0.0 && cx * cx + cy * cy + cz * cz < 1e-12) {
        // Opposite: any axis perpendicular to `from` works; prefer the one nearest up.
        Vector3 axis = Vector3::ProjectOnPlane(Vector3::up(), a).Normalized();
        // When `from` is itself vertical, up projects to nothing, so right supplies the axis.
        if (axis == Vector3::zero()) axis = Vector3::ProjectOnPlane(Vector3::right(), a).Normalized();
        return ToUnitFloat({axis.x, axis.y, axis.z, 0.0});
    }
    // Half-way construction: (from x to, 1 + from . to) normalised is the half-angle rotation.
    return ToUnitFloat({cx, cy, cz, 1.0 + d});
}

// Conjugate over squared length, which also inverts non-unit input: w = 2 becomes 0.5. The result
// is deliberately not normalised.
Quaternion Quaternion::Inverse(const Quaternion& q) {
    const float n2 = Dot(q, q);
    if (!(n2 > 1e-12f)) return Identity();
    return {-q.x / n2, -q.y / n2, -q.z / n2, q.w / n2};
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
    // Angle of conj(a) * b from atan2, accurate for small angles too.
    const QuatD p = ToDouble(a), q = ToDouble(b);
    const double rx = p.w * q.x - p.x * q.w - p.y * q.z + p.z * q.y;
    const double ry = p.w * q.y + p.x * q.z - p.y * q.w - p.z * q.x;
    const double rz = p.w * q.z - p.x * q.y + p.y * q.x - p.z * q.w;
    const double rw = DotD(p, q);
    const double v = std::sqrt(rx * rx + ry * ry + rz * rz);
    // q and -q are the same rotation, so the absolute value keeps the result within 0 to 180. Any
    // common scale cancels in atan2, so the inputs need not be unit length.
    return static_cast<float>(2.0 * PortableMath::Atan2(v, std::fabs(rw)) * kRadToDeg);
}

Quaternion Quaternion::SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    const QuatD p = ToDouble(a);
    QuatD q = ToDouble(b);
    double d = DotD(p, q);
    // Negating one end keeps its rotation but makes the blend take the shorter way round.
    if (d < 0.0) {
        q = {-q.x, -q.y, -q.z, -q.w};
        d = -d;
    }
    double wa = 1.0 - t, wb = t;
    // The cut-off also keeps s away from zero, and sends a dot product rounded above 1 past Acos,
    // which would return NaN.
    if (d < 0.9999995) {  // below about 0.1 degree apart a normalised lerp is as exact
        const double theta = PortableMath::Acos(d);
        const double s = PortableMath::Sin(theta);
        wa = PortableMath::Sin((1.0 - t) * theta) / s;
        wb = PortableMath::Sin(t * theta) / s;
    }
    return ToUnitFloat({wa * p.x + wb * q.x, wa * p.y + wb * q.y, wa * p.z + wb * q.z, wa * p.w + wb * q.w});
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::LerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    const QuatD p = ToDouble(a);
    // Same short-way flip as in the slerp, folded into b's weight.
    const double k = DotD(p, ToDouble(b)) < 0.0 ? -1.0 : 1.0;
    const double wa = 1.0 - t, wb = k * t;
    return ToUnitFloat({wa * p.x + wb * b.x, wa * p.y + wb * b.y, wa * p.z + wb * b.z, wa * p.w + wb * b.w});
}

Quaternion Quaternion::Lerp(const Quaternion& a, const Quaternion& b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
    const float angle = Angle(from, to);
    // The zero test protects the division below when maxDegrees is negative; a negative step turns
    // away from the target. With 90 degrees to go and a limit of 30, t is 1/3.
    if (angle == 0.0f || maxDegrees >= angle) return to;
    return SlerpUnclamped(from, to, maxDegrees / angle);
}

Quaternion Quaternion::Normalize(const Quaternion& q) {
    const double n = std::sqrt(DotD(ToDouble(q), ToDouble(q)));
    // Stricter than the cut-off in ToUnitFloat: a length of 1e-6 gives the identity here instead
    // of being scaled up.
    if (n < Mathf::Epsilon) return Identity();
    return ToUnitFloat(ToDouble(q));
}

Vector3 Quaternion::EulerAngles() const {
    const QuatD q0 = ToDouble(*this);
    const double n = std::sqrt(DotD(q0, q0));
    if (n < Mathf::Epsilon) return Vector3::zero();
    const double qx = q0.x / n, qy = q0.y / n, qz = q0.z / n, qw = q0.w / n;

    // Rotation matrix entries of Ry * Rx * Rz that the three angles can be read from.
    const double m00 = 1.0 - 2.0 * (qy * qy + qz * qz);
    const double m02 = 2.0 * (qx * qz + qw * qy);
    const double m10 = 2.0 * (qx * qy + qw * qz);
    const double m11 = 1.0 - 2.0 * (qx * qx + qz * qz);
    const double m12 = 2.0 * (qy * qz - qw * qx);
    const double m20 = 2.0 * (qx * qz - qw * qy);
    const double m22 = 1.0 - 2.0 * (qx * qx + qy * qy);

    // m10 and m11 are cos x times the sine and cosine of z, so this is |cos x| and pitch always
    // lands in -90 to 90 before wrapping. Euler(120, 0, 0) therefore reads back as (60, 180, 180),
    // the same rotation.
    const double cosX = PortableMath::Hypot(m10, m11);
    const double ax = PortableMath::Atan2(-m12, cosX);
    double ay, az;
    // 5e-4 is about 0.03 degrees from vertical.
    if (cosX > 5e-4) {
        ay = PortableMath::Atan2(m02, m22);
        az = PortableMath::Atan2(m10, m11);
    } else {
        // Pitched straight up or down: y and z turn about the same axis; put it all in y.
        // The cut-off balances float noise in the entries against the error of dropping z.
        ay = PortableMath::Atan2(-m20, m00);
        // Euler(90, 30, 10) reads back as (90, 20, 0).
        az = 0.0;
    }
    return {WrapDegrees(ax * kRadToDeg), WrapDegrees(ay * kRadToDeg), WrapDegrees(az * kRadToDeg)};
}

}  // namespace engine
