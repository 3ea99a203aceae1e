// Mask resolution against a skeleton.
#include "engine/animation/avatar_mask.h"

#include "engine/animation/pose.h"
#include "engine/core/component.h"

namespace engine {

ENGINE_DEFINE_TYPE(AvatarMask, "AvatarMask") {}

std::vector<float> AvatarMask::Weights(const Skeleton& skeleton, const HumanBoneMap* humans) const {
    std::vector<float> w(skeleton.bones.size(), 0.0f);
    for (const std::string& name : bones) {
        int bone = skeleton.Find(name);
        if (bone < 0 && humans) bone = (*humans)[HumanBoneFromName(name)];
        if (bone >= 0) w[static_cast<size_t>(bone)] = 1.0f;
    }
    // Parents come first, so one pass carries a parent's inclusion down its subtree.
    if (includeChildren)
        for (size_t i = 0; i < w.size(); ++i) {
            int p = skeleton.bones[i].parent;
            if (p >= 0 && w[static_cast<size_t>(p)] > 0) w[i] = 1.0f;
        }
    return w;
}

}  // namespace engine
