// Skeleton lookups and pose blending.
#include "engine/animation/pose.h"

#include <cmath>

namespace engine {

int Skeleton::Find(std::string_view name) const {
    for (size_t i = 0; i < bones.size(); ++i)
        if (bones[i].name == name) return static_cast<int>(i);
    return -1;
}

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
    if (Quaternion::Dot(a, b) < 0) b = Quaternion(-b.x, -b.y, -b.z, -b.w);
    Quaternion q(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t);
    return Quaternion::Normalize(q);
}

}  // namespace

void BlendPose(Pose& a, const Pose& b, float t, const std::vector<float>* mask) {
    size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        float w = t;
        if (mask) w *= i < mask->size() ? (*mask)[i] : 0.0f;
        if (w <= 0.0f) continue;
        if (w >= 1.0f) {
            a[i] = b[i];
            continue;
        }
        a[i].position = a[i].position + (b[i].position - a[i].position) * w;
        a[i].scale = a[i].scale + (b[i].scale - a[i].scale) * w;
        a[i].rotation = Nlerp(a[i].rotation, b[i].rotation, w);
    }
}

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
        float s = Quaternion::Dot(sum[i].rotation, q) < 0 ? -w : w;
        Quaternion& r = sum[i].rotation;
        r = Quaternion(r.x + q.x * s, r.y + q.y * s, r.z + q.z * s, r.w + q.w * s);
    }
}

void NormalizePose(Pose& p) {
    for (BonePose& b : p) b.rotation = Quaternion::Normalize(b.rotation);
}

Matrix4x4 PoseMatrix(const BonePose& p) { return Matrix4x4::TRS(p.position, p.rotation, p.scale); }

}  // namespace engine
