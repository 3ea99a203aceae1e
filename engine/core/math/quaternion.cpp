// Quaternion conversions (Euler angles, axis-angle, look and from-to rotations) and the
// interpolations, computed in double so that round trips keep float precision.
#include "engine/core/math/quaternion.h"

#include "engine/core/math/rotation_basis.h"

namespace engine {

namespace {

// Converts rotations between quaternions, 3x3 matrices, Euler angles and axis-angle form, and
// interpolates between them. Newly computed quaternions pass through ToFloat, which normalises
// them, so the steps before it need not keep unit length. eulerAngles and LookRotation work by way
// of the two math_detail functions, which the matrix code uses too. In a product Mul(a, b), b is
// applied first.
constexpr double PI_D = 3.14159265358979323846;
constexpr double DEG2RAD_D = PI_D / 180.0;
constexpr double RAD2DEG_D = 180.0 / PI_D;

struct QuatD {
    double x, y, z, w;
};

QuatD Mul(QuatD a, QuatD b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

// A zero, vanishing, infinite or NaN length gives no usable rotation and becomes identity. The
// test is written as !(n > ...) so that NaN fails it too.
Quaternion ToFloat(QuatD q) {
    double n = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    if (!(n > 1e-300) || !std::isfinite(n)) return Quaternion::identity;
    return {static_cast<float>(q.x / n), static_cast<float>(q.y / n), static_cast<float>(q.z / n),
            static_cast<float>(q.w / n)};
}

// Degrees wrapped into [0, 360); the float rounding of 359.9999999 must not give 360, nor -0.
float WrapDegrees(double radians) {
    // fmod keeps the sign of its input, so -30 stays -30 and needs a full turn added to become
    // 330.
    double deg = std::fmod(radians * RAD2DEG_D, 360.0);
    if (deg < 0) deg += 360.0;
    float f = static_cast<float>(deg);
    if (f >= 360.0f) f = 0.0f;
    return f + 0.0f;
}

Vector3 AnyPerpendicular(Vector3 v) {
    // The cross product needs an axis well away from v. For a unit v, |x| below 0.9 rules out
    // right as nearly parallel; otherwise |y| is at most about 0.44, which rules out up.
    Vector3 other = Mathf::Abs(v.x) < 0.9f ? Vector3::right : Vector3::up;
    return Vector3::Cross(v, other).normalized();
}

}  // namespace

namespace math_detail {

// Each branch finds one component from the diagonal and divides by four times its size, so that
// component must not be small. The trace is 4w*w - 1, so a positive trace means |w| > 0.5;
// otherwise the largest diagonal entry marks a component of at least 0.5. m must be a pure
// rotation, without scale or reflection.
Quaternion QuaternionFromRotation(const double m[3][3]) {
    double trace = m[0][0] + m[1][1] + m[2][2];
    QuatD q{};
    if (trace > 0) {
        // A turn of 90 degrees about Z has trace 1, so s is about 2.83, z = 2 / s = 0.707 and w =
        // 0.25 * s = 0.707.
        double s = std::sqrt(trace + 1.0) * 2.0;
        q = {(m[2][1] - m[1][2]) / s, (m[0][2] - m[2][0]) / s, (m[1][0] - m[0][1]) / s, 0.25 * s};
    } else if (m[0][0] > m[1][1] && m[0][0] > m[2][2]) {
        double s = std::sqrt(1.0 + m[0][0] - m[1][1] - m[2][2]) * 2.0;
        q = {0.25 * s, (m[0][1] + m[1][0]) / s, (m[0][2] + m[2][0]) / s, (m[2][1] - m[1][2]) / s};
    } else if (m[1][1] > m[2][2]) {
        double s = std::sqrt(1.0 + m[1][1] - m[0][0] - m[2][2]) * 2.0;
        q = {(m[0][1] + m[1][0]) / s, 0.25 * s, (m[1][2] + m[2][1]) / s, (m[0][2] - m[2][0]) / s};
    } else {
        double s = std::sqrt(1.0 + m[2][2] - m[0][0] - m[1][1]) * 2.0;
        q = {(m[0][2] + m[2][0]) / s, (m[1][2] + m[2][1]) / s, 0.25 * s, (m[1][0] - m[0][1]) / s};
    }
    return ToFloat(q);
}

void RotationFromQuaternion(Quaternion qf, double m[3][3]) {
    double x = qf.x, y = qf.y, z = qf.z, w = qf.w;
    double n = x * x + y * y + z * z + w * w;
    // Dividing by the squared length lets a non-unit quaternion give the same rotation as its
    // normalised form. A zero quaternion gets s = 0 and so the identity matrix.
    double s = n > 1e-300 ? 2.0 / n : 0.0;
    double xx = x * x * s, yy = y * y * s, zz = z * z * s;
    double xy = x * y * s, xz = x * z * s, yz = y * z * s;
    double wx = w * x * s, wy = w * y * s, wz = w * z * s;
    m[0][0] = 1 - (yy + zz);
    m[0][1] = xy - wz;
    m[0][2] = xz + wy;
    m[1][0] = xy + wz;
    m[1][1] = 1 - (xx + zz);
    m[1][2] = yz - wx;
    m[2][0] = xz - wy;
    m[2][1] = yz + wx;
    m[2][2] = 1 - (xx + yy);
}

}  // namespace math_detail

Quaternion Quaternion::Euler(float x, float y, float z) {
    double hx = x * DEG2RAD_D * 0.5, hy = y * DEG2RAD_D * 0.5, hz = z * DEG2RAD_D * 0.5;
    QuatD qx{std::sin(hx), 0, 0, std::cos(hx)};
    QuatD qy{0, std::sin(hy), 0, std::cos(hy)};
    QuatD qz{0, 0, std::sin(hz), std::cos(hz)};
    // Z is applied first, then X, then Y.
    return ToFloat(Mul(Mul(qy, qx), qz));
}

Vector3 Quaternion::eulerAngles() const {
    double m[3][3];
    math_detail::RotationFromQuaternion(*this, m);
    // For R = Ry * Rx * Rz: m12 = -sin(x), m02 = sin(y)cos(x), m22 = cos(y)cos(x),
    // m10 = cos(x)sin(z), m11 = cos(x)cos(z).
    double cosX = std::hypot(m[0][2], m[2][2]);
    // cosX is a length and never negative, so ex lies in -90..90 before wrapping. Euler(120, 0, 0)
    // therefore reads back as the equal rotation (60, 180, 180).
    double ex = std::atan2(-m[1][2], cosX);
    double ey, ez;
    if (cosX > 1e-4) {
        ey = std::atan2(m[0][2], m[2][2]);
        ez = std::atan2(m[1][0], m[1][1]);
    } else {
        // Looking straight up or down only the sum or difference of Y and Z is defined.
        ey = std::atan2(-m[2][0], m[0][0]);
        ez = 0;
    }
    return {WrapDegrees(ex), WrapDegrees(ey), WrapDegrees(ez)};
}

Quaternion Quaternion::AngleAxis(float angle, Vector3 axis) {
    double ax = axis.x, ay = axis.y, az = axis.z;
    double len = std::sqrt(ax * ax + ay * ay + az * az);
    if (!(len > 1e-20) || !std::isfinite(len)) return identity;
    double half = angle * DEG2RAD_D * 0.5;
    double s = std::sin(half) / len;
    return ToFloat({ax * s, ay * s, az * s, std::cos(half)});
}

void Quaternion::ToAngleAxis(float& angle, Vector3& axis) const {
    Quaternion q = normalized();
    double vx = q.x, vy = q.y, vz = q.z;
    double vlen = std::sqrt(vx * vx + vy * vy + vz * vz);
    // A rotation by zero has no axis of its own, so right is reported to keep the axis unit
    // length.
    if (vlen < 1e-9) {
        angle = 0;
        axis = Vector3::right;
        return;
    }
    // atan2 stays accurate for small angles, where acos of w would not. A negative w gives an
    // angle above 180.
    angle = static_cast<float>(2.0 * std::atan2(vlen, static_cast<double>(q.w)) * RAD2DEG_D);
    axis = {static_cast<float>(vx / vlen), static_cast<float>(vy / vlen), static_cast<float>(vz / vlen)};
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
    Vector3 f = from.normalized();
    Vector3 t = to.normalized();
    if (f == Vector3::zero || t == Vector3::zero) return identity;
    double dot = static_cast<double>(f.x) * t.x + static_cast<double>(f.y) * t.y + static_cast<double>(f.z) * t.z;
    // For opposite vectors the cross product and 1 + dot both vanish and leave no axis, so a
    // perpendicular one is chosen for the half turn.
    if (dot < -1.0 + 1e-7) return AngleAxis(180.0f, AnyPerpendicular(f));
    // The half-way quaternion: (from x to, 1 + from . to), normalised.
    Vector3 c = Vector3::Cross(f, t);
    // Turning right to up gives (0, 0, 1, 1), which ToFloat scales to 90 degrees about Z.
    return ToFloat({c.x, c.y, c.z, 1.0 + dot});
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 upwards) {
    Vector3 f = forward.normalized();
    if (f == Vector3::zero) return identity;
    Vector3 r = Vector3::Cross(upwards, f).normalized();
    // Here upwards is zero or parallel to forward and cannot fix the roll, so the shortest turn
    // from +Z is used.
    if (r == Vector3::zero) return FromToRotation(Vector3::forward, f);
    Vector3 u = Vector3::Cross(f, r);
    double m[3][3] = {{r.x, u.x, f.x}, {r.y, u.y, f.y}, {r.z, u.z, f.z}};
    return math_detail::QuaternionFromRotation(m);
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
    // d = conj(a) * b is the rotation between them; its angle does not depend on the norms.
    QuatD d = Mul({-static_cast<double>(a.x), -static_cast<double>(a.y), -static_cast<double>(a.z), a.w},
                  {b.x, b.y, b.z, b.w});
    double v = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    // fabs treats q and -q as the same rotation, which keeps the result in 0..180.
    return static_cast<float>(2.0 * std::atan2(v, std::fabs(d.w)) * RAD2DEG_D);
}

Quaternion Quaternion::LerpUnclamped(Quaternion a, Quaternion b, float t) {
    // The sign takes the short way round. Normalising the blend afterwards does not give an even
    // angular speed, which SlerpUnclamped does.
    double sign = Dot(a, b) < 0 ? -1.0 : 1.0;
    double u = 1.0 - t;
    return ToFloat(
        {a.x * u + sign * b.x * t, a.y * u + sign * b.y * t, a.z * u + sign * b.z * t, a.w * u + sign * b.w * t});
}

Quaternion Quaternion::SlerpUnclamped(Quaternion af, Quaternion bf, float t) {
    Quaternion an = af.normalized(), bn = bf.normalized();
    QuatD a{an.x, an.y, an.z, an.w};
    QuatD b{bn.x, bn.y, bn.z, bn.w};
    double dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    // q and -q are the same rotation: go the short way round.
    if (dot < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        dot = -dot;
    }
    double wa, wb;
    // This branch also takes a dot rounded slightly above 1, for which acos would return NaN.
    if (dot > 0.9999) {
        // Nearly equal: sin(theta) is too small to divide by, and a lerp is as good.
        wa = 1.0 - t;
        wb = t;
    } else {
        double theta = std::acos(dot);
        double s = std::sin(theta);
        wa = std::sin((1.0 - t) * theta) / s;
        wb = std::sin(t * theta) / s;
    }
    return ToFloat({a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb});
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta) {
    float angle = Angle(from, to);
    if (angle == 0.0f || maxDegreesDelta >= angle) return to;
    // An angle of 90 with a step of 30 gives t = 1/3. A negative step gives a negative t and turns
    // away from the target.
    return SlerpUnclamped(from, to, maxDegreesDelta / angle);
}

}  // namespace engine
