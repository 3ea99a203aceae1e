// Frustum planes from a clip matrix (the rows of the matrix combine into the planes) and the
// box test against them.
#include "engine/render/frustum.h"

namespace engine {

namespace {
Plane PlaneFrom(Vector4 row) {
    Vector3 n(row.x, row.y, row.z);
    float length = n.magnitude();
    // A degenerate matrix gives a zero plane; it then rejects nothing rather than everything.
    if (!(length > 1e-12f)) return Plane(Vector3::zero, 1.0f);
    return Plane(n / length, row.w / length);
}
}  // namespace

Frustum Frustum::FromMatrix(const Matrix4x4& m) {
    Vector4 r0 = m.GetRow(0), r1 = m.GetRow(1), r2 = m.GetRow(2), r3 = m.GetRow(3);
    Frustum f;
    f.planes[0] = PlaneFrom(r3 + r0);
    f.planes[1] = PlaneFrom(r3 - r0);
    f.planes[2] = PlaneFrom(r3 + r1);
    f.planes[3] = PlaneFrom(r3 - r1);
    f.planes[4] = PlaneFrom(r3 + r2);
    f.planes[5] = PlaneFrom(r3 - r2);
    return f;
}

bool Frustum::Contains(Vector3 point) const {
    for (const Plane& p : planes)
        if (p.GetDistanceToPoint(point) < 0.0f) return false;
    return true;
}

bool Frustum::Intersects(const Bounds& bounds) const {
    for (const Plane& p : planes) {
        // The box's reach towards the plane's inside: if even that is outside, the box is.
        Vector3 e = bounds.extents;
        float reach = Mathf::Abs(p.normal.x) * e.x + Mathf::Abs(p.normal.y) * e.y + Mathf::Abs(p.normal.z) * e.z;
        if (p.GetDistanceToPoint(bounds.center) + reach < 0.0f) return false;
    }
    return true;
}

}  // namespace engine
