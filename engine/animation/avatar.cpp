// Body bone names.
#include "engine/animation/avatar.h"

namespace engine {

namespace {
constexpr std::array<std::string_view, HUMAN_BONE_COUNT> NAMES = {
    "Hips",          "Spine",         "Chest",        "UpperChest",   "Neck",          "Head",
    "LeftShoulder",  "LeftUpperArm",  "LeftLowerArm", "LeftHand",     "RightShoulder", "RightUpperArm",
    "RightLowerArm", "RightHand",     "LeftUpperLeg", "LeftLowerLeg", "LeftFoot",      "LeftToes",
    "RightUpperLeg", "RightLowerLeg", "RightFoot",    "RightToes",
};
}  // namespace

std::string_view HumanBoneName(HumanBodyBones bone) {
    int i = static_cast<int>(bone);
    return i >= 0 && i < HUMAN_BONE_COUNT ? NAMES[static_cast<size_t>(i)] : std::string_view("LastBone");
}

HumanBodyBones HumanBoneFromName(std::string_view name) {
    for (int i = 0; i < HUMAN_BONE_COUNT; ++i)
        if (NAMES[static_cast<size_t>(i)] == name) return static_cast<HumanBodyBones>(i);
    return HumanBodyBones::LastBone;
}

}  // namespace engine
