// Creating and finding bone objects.
#include "engine/animation/skeleton_objects.h"

#include "engine/animation/pose.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"

namespace engine {

// Each child is tested before its own subtree, and that subtree before the next sibling, so the
// first match in that order wins when names repeat.
Transform* FindBoneBelow(Transform& root, std::string_view name) {
    for (Transform* c : root.children()) {
        if (c->gameObject()->name == name) return c;
        if (Transform* found = FindBoneBelow(*c, name)) return found;
    }
    return nullptr;
}

std::vector<Transform*> EnsureSkeletonObjects(const Skeleton& skeleton, Transform& root) {
    std::vector<Transform*> out(skeleton.bones.size(), nullptr);
    for (size_t i = 0; i < skeleton.bones.size(); ++i) {
        const SkeletonBone& b = skeleton.bones[i];
        // The search covers everything below root, not just the bone's expected parent, so an
        // existing object is used wherever it sits and keeps its own transform.
        if (Transform* found = FindBoneBelow(root, b.name)) {
            out[i] = found;
            continue;
        }
        // Parents precede their children in the skeleton, so the parent's entry is already filled
        // in here.
        Transform* parent =
            b.parent >= 0 && out[static_cast<size_t>(b.parent)] ? out[static_cast<size_t>(b.parent)] : &root;
        GameObject* go = GameObject::CreateIn(root.gameObject()->scene(), b.name, true);
        go->layer = root.gameObject()->layer;
        go->transform()->SetParent(parent, false);
        go->transform()->SetLocalPosition(b.bind.position);
        go->transform()->SetLocalRotation(b.bind.rotation);
        go->transform()->SetLocalScale(b.bind.scale);
        out[i] = go->transform();
    }
    return out;
}

}  // namespace engine
