// The longer Vector3 operations: spherical interpolation, rotation towards, SmoothDamp and
// OrthoNormalize.
#include "engine/core/math/vector3.h"

namespace engine {

namespace {

// A unit vector perpendicular to the unit vector v, built against the axis least aligned with it.
Vector3 AnyPerpendicular(Vector3 v) {
    Vector3 other = Mathf::Abs(v.x) < 0.9f ? Vector3::right : Vector3::up;
    return Vector3::Cross(v, other).normalized();
}

// Turns unit vector from towards unit vector to by radians, in the plane the two span.
// Opposite vectors span no plane, so any perpendicular one is used.
Vector3 RotateUnit(Vector3 from, Vector3 to, double radians) {
    // Renormalised in double so that the side vector comes out truly perpendicular.
    double fx = from.x, fy = from.y, fz = from.z;
    double fl = std::sqrt(fx * fx + fy * fy + fz * fz);
    fx /= fl;
    fy /= fl;
    fz /= fl;
    double dot = fx * to.x + fy * to.y + fz * to.z;
    double sx = to.x - fx * dot, sy = to.y - fy * dot, sz = to.z - fz * dot;
    double len = std::sqrt(sx * sx + sy * sy + sz * sz);
    if (len < 1e-7) {
        Vector3 p = AnyPerpendicular(from);
        sx = p.x;
        sy = p.y;
        sz = p.z;
    } else {
        sx /= len;
        sy /= len;
        sz /= len;
    }
    double c = std::cos(radians), s = std::sin(radians);
    return {static_cast<float>(fx * c + sx * s), static_cast<float>(fy * c + sy * s),
            static_cast<float>(fz * c + sz * s)};
}

}  // namespace

Vector3 Vector3::SlerpUnclamped(Vector3 a, Vector3 b, float t) {
    float ma = a.magnitude();
    float mb = b.magnitude();
    if (ma < 1e-6f || mb < 1e-6f) return LerpUnclamped(a, b, t);
    Vector3 da = a / ma;
    Vector3 db = b / mb;
    double theta = Angle(da, db) * (3.14159265358979323846 / 180.0);
    // Same direction: only the length changes, which a plain lerp does exactly.
    if (theta < 1e-6) return LerpUnclamped(a, b, t);
    float length = ma + (mb - ma) * t;
    return RotateUnit(da, db, theta * t) * length;
}

Vector3 Vector3::RotateTowards(Vector3 current, Vector3 target, float maxRadiansDelta, float maxMagnitudeDelta) {
    float mc = current.magnitude();
    float mt = target.magnitude();
    if (mc < 1e-6f || mt < 1e-6f) return MoveTowards(current, target, maxMagnitudeDelta);
    Vector3 dc = current / mc;
    Vector3 dt = target / mt;
    double theta = Angle(dc, dt) * (3.14159265358979323846 / 180.0);
    float length = Mathf::MoveTowards(mc, mt, maxMagnitudeDelta);
    Vector3 direction = theta <= maxRadiansDelta ? dt : RotateUnit(dc, dt, maxRadiansDelta);
    return direction * length;
}

Vector3 Vector3::SmoothDamp(Vector3 current, Vector3 target, Vector3& currentVelocity, float smoothTime, float maxSpeed,
                            float deltaTime) {
    if (!(deltaTime > 0.0f)) return current;
    smoothTime = Mathf::Max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    Vector3 change = current - target;
    Vector3 originalTo = target;
    change = ClampMagnitude(change, maxSpeed * smoothTime);
    target = current - change;
    Vector3 temp = (currentVelocity + change * omega) * deltaTime;
    currentVelocity = (currentVelocity - temp * omega) * exp;
    Vector3 output = target + (change + temp) * exp;
    // Never step past the original target: stop on it instead.
    if (Dot(originalTo - current, output - originalTo) > 0.0f) {
        output = originalTo;
        currentVelocity = zero;
    }
    return output;
}

void Vector3::OrthoNormalize(Vector3& normal, Vector3& tangent) {
    normal = normal.normalized();
    if (normal == zero) normal = forward;
    tangent = ProjectOnPlane(tangent, normal).normalized();
    if (tangent == zero) tangent = AnyPerpendicular(normal);
}

void Vector3::OrthoNormalize(Vector3& normal, Vector3& tangent, Vector3& binormal) {
    OrthoNormalize(normal, tangent);
    binormal = (binormal - Project(binormal, normal) - Project(binormal, tangent)).normalized();
    if (binormal == zero) binormal = Cross(normal, tangent);
}

}  // namespace engine
