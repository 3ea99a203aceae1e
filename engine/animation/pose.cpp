// Skeleton lookups and pose blending.
#include "engine/animation/pose.h"

#include <cmath>

namespace engine {

// Linear scan comparing whole names. With duplicate names the lowest index wins, and -1 means the
// bone is absent.
int Skeleton::Find(std::string_view name) const {
    for (size_t i = 0; i < bones.size(); ++i)
        if (bones[i].name == name) return static_cast<int>(i);
    return -1;
}

// Turns parent-relative bind transforms into model space in one forward pass, which works only
// because a parent's index is always lower than its child's. Reordering the bones would multiply
// by matrices not yet computed.
std::vector<Matrix4x4> Skeleton::BindModelMatrices() const {
    std::vector<Matrix4x4> out(bones.size());
    for (size_t i = 0; i < bones.size(); ++i) {
        Matrix4x4 local = PoseMatrix(bones[i].bind);
        out[i] = bones[i].parent >= 0 ? out[static_cast<size_t>(bones[i].parent)] * local : local;
    }
    return out;
}

Pose BindPose(const Skeleton& skeleton) {
    Pose p(skeleton.bones.size());
    for (size_t i = 0; i < p.size(); ++i) p[i] = skeleton.bones[i].bind;
    return p;
}

namespace {

Quaternion Nlerp(Quaternion a, Quaternion b, float t) {
    // q and -q are the same rotation, so a negative dot product means b is on the far side.
    // Flipping it makes the blend take the shorter arc.
    if (Quaternion::Dot(a, b) < 0) b = Quaternion(-b.x, -b.y, -b.z, -b.w);
    Quaternion q(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t);
    return Quaternion::Normalize(q);
}

}  // namespace

void BlendPose(Pose& a, const Pose& b, float t, const std::vector<float>* mask) {
    size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        float w = t;
        // Bones past the end of a short mask get weight 0 and so keep a's transform.
        if (mask) w *= i < mask->size() ? (*mask)[i] : 0.0f;
        if (w <= 0.0f) continue;
        // Full weight copies b outright, which avoids the rounding of a lerp and a normalize.
        if (w >= 1.0f) {
            a[i] = b[i];
            continue;
        }
        a[i].position = a[i].position + (b[i].position - a[i].position) * w;
        a[i].scale = a[i].scale + (b[i].scale - a[i].scale) * w;
        a[i].rotation = Nlerp(a[i].rotation, b[i].rotation, w);
    }
}

// The call with first set overwrites and resizes sum, so its old contents don't matter. Later
// calls add only the bones both poses have.
void AccumulatePose(Pose& sum, const Pose& b, float w, bool first) {
    if (first) {
        sum.resize(b.size());
        for (size_t i = 0; i < b.size(); ++i) {
            sum[i].position = b[i].position * w;
            sum[i].scale = b[i].scale * w;
            const Quaternion& q = b[i].rotation;
            sum[i].rotation = Quaternion(q.x * w, q.y * w, q.z * w, q.w * w);
        }
        return;
    }
    size_t n = std::min(sum.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        sum[i].position = sum[i].position + b[i].position * w;
        sum[i].scale = sum[i].scale + b[i].scale * w;
        Quaternion q = b[i].rotation;
        // The sign is tested against the running sum. For example, a sum of (0, 0, 0, 0.5) plus q
        // = (0, 0, 0, -1) at w = 0.5 uses s = -0.5 and gives (0, 0, 0, 1), where a plain addition
        // would cancel to zero.
        float s = Quaternion::Dot(sum[i].rotation, q) < 0 ? -w : w;
        Quaternion& r = sum[i].rotation;
        r = Quaternion(r.x + q.x * s, r.y + q.y * s, r.z + q.z * s, r.w + q.w * s);
    }
}

// Only rotations are rescaled. Positions and scales stay plain weighted sums, so weights that add
// to 0.5 leave them halved.
void NormalizePose(Pose& p) {
    for (BonePose& b : p) b.rotation = Quaternion::Normalize(b.rotation);
}

Matrix4x4 PoseMatrix(const BonePose& p) { return Matrix4x4::TRS(p.position, p.rotation, p.scale); }

Affine Affine::TRS(Vector3 t, Quaternion q, Vector3 s) {
    float x = q.x, y = q.y, z = q.z, w = q.w;
    float n = x * x + y * y + z * z + w * w;
    // Dividing by the squared length lets q be of any non-zero length: (0, 0, 2, 0) gives n = 4, k
    // = 0.5 and zz = 2, a half turn about z. A zero quaternion gives k = 0, hence no rotation.
    float k = n > 0 ? 2.0f / n : 0.0f;
    float xx = x * x * k, yy = y * y * k, zz = z * z * k, xy = x * y * k, xz = x * z * k, yz = y * z * k;
    float wx = w * x * k, wy = w * y * k, wz = w * z * k;
    Affine a;
    a.m[0][0] = (1 - yy - zz) * s.x, a.m[0][1] = (xy - wz) * s.y, a.m[0][2] = (xz + wy) * s.z, a.m[0][3] = t.x;
    a.m[1][0] = (xy + wz) * s.x, a.m[1][1] = (1 - xx - zz) * s.y, a.m[1][2] = (yz - wx) * s.z, a.m[1][3] = t.y;
    a.m[2][0] = (xz - wy) * s.x, a.m[2][1] = (yz + wx) * s.y, a.m[2][2] = (1 - xx - yy) * s.z, a.m[2][3] = t.z;
    return a;
}

// The bottom row is dropped, so the matrix must have 0, 0, 0, 1 there.
Affine Affine::From(const Matrix4x4& x) {
    Affine a;
    const float rows[3][4] = {{x.m00, x.m01, x.m02, x.m03}, {x.m10, x.m11, x.m12, x.m13}, {x.m20, x.m21, x.m22, x.m23}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c) a.m[r][c] = rows[r][c];
    return a;
}

Affine Affine::operator*(const Affine& b) const {
    Affine r;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 4; ++j) r.m[i][j] = m[i][0] * b.m[0][j] + m[i][1] * b.m[1][j] + m[i][2] * b.m[2][j];
        // b's implied fourth row is 0, 0, 0, 1, so this translation reaches only the last column.
        r.m[i][3] += m[i][3];
    }
    return r;
}

void Affine::To(Matrix4x4& o) const {
    o.m00 = m[0][0], o.m01 = m[0][1], o.m02 = m[0][2], o.m03 = m[0][3];
    o.m10 = m[1][0], o.m11 = m[1][1], o.m12 = m[1][2], o.m13 = m[1][3];
    o.m20 = m[2][0], o.m21 = m[2][1], o.m22 = m[2][2], o.m23 = m[2][3];
    o.m30 = 0, o.m31 = 0, o.m32 = 0, o.m33 = 1;
}

}  // namespace engine
