// Humanoid avatars: the named body bones a humanoid model maps onto its own bones (set in the
// model's import settings), so that masks, IK and look-at speak of "LeftFoot", not of names
// that differ from model to model.
#pragma once

#include <array>
#include <string_view>

namespace engine {

enum class HumanBodyBones : int {
    Hips = 0,
    Spine,
    Chest,
    UpperChest,
    Neck,
    Head,
    LeftShoulder,
    LeftUpperArm,
    LeftLowerArm,
    LeftHand,
    RightShoulder,
    RightUpperArm,
    RightLowerArm,
    RightHand,
    LeftUpperLeg,
    LeftLowerLeg,
    LeftFoot,
    LeftToes,
    RightUpperLeg,
    RightLowerLeg,
    RightFoot,
    RightToes,
    LastBone
};
constexpr int HUMAN_BONE_COUNT = static_cast<int>(HumanBodyBones::LastBone);

// "Hips", "LeftFoot", ...
std::string_view HumanBoneName(HumanBodyBones bone);
// LastBone when the name is none of them.
HumanBodyBones HumanBoneFromName(std::string_view name);

// Skeleton bone index of each body bone, -1 where the model has none.
struct HumanBoneMap {
    std::array<int, HUMAN_BONE_COUNT> bones;
    HumanBoneMap() { bones.fill(-1); }
    int operator[](HumanBodyBones b) const {
        return b == HumanBodyBones::LastBone ? -1 : bones[static_cast<size_t>(b)];
    }
};

}  // namespace engine
