// A skeleton (bones in parent-first order with their bind pose) and a pose: the local
// translation, rotation and scale of every bone, as sampling and blending produce them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math/matrix4x4.h"
#include "engine/core/math/quaternion.h"
#include "engine/core/math/vector3.h"

namespace engine {

struct BonePose {
    Vector3 position{};
    Quaternion rotation = Quaternion::identity;
    Vector3 scale{1, 1, 1};
};

struct SkeletonBone {
    std::string name;
    int parent = -1;  // always before the bone itself
    BonePose bind;
};

class Skeleton {
public:
    std::vector<SkeletonBone> bones;

    int Find(std::string_view name) const;
    int size() const noexcept { return static_cast<int>(bones.size()); }
    // Model-space matrices of the bind pose (the skeleton root's parent is the model).
    std::vector<Matrix4x4> BindModelMatrices() const;
};

// Local transforms by bone index of one skeleton.
using Pose = std::vector<BonePose>;

Pose BindPose(const Skeleton& skeleton);

// a = lerp(a, b, t) on every bone whose mask weight (none: 1) is above zero; rotations take the
// short way.
void BlendPose(Pose& a, const Pose& b, float t, const std::vector<float>* mask = nullptr);
// Accumulates w * b into `sum` (rotations aligned to the first contribution's hemisphere);
// NormalizePose finishes a weighted sum of poses whose weights add to one.
void AccumulatePose(Pose& sum, const Pose& b, float w, bool first);
void NormalizePose(Pose& p);

Matrix4x4 PoseMatrix(const BonePose& p);

// A 3x4 affine transform in floats (rows of rotation-scale and translation): the bone chain
// arithmetic that runs for every bone of every character each frame, where Matrix4x4's
// double-precision products cost too much.
struct Affine {
    float m[3][4];
    static Affine TRS(Vector3 position, Quaternion rotation, Vector3 scale);
    static Affine From(const Matrix4x4& matrix);
    Affine operator*(const Affine& b) const;
    void To(Matrix4x4& out) const;
};

}  // namespace engine
