// Bone objects for a skeleton: a model placed in a scene gets one child object per bone, in the
// bind pose, unless objects of those names are there already (authored or made before).
#pragma once

#include <vector>

#include "engine/core/object.h"

namespace engine {

class Skeleton;
class Transform;

// Finds each bone by name below `root` and creates the missing ones under their parent bone
// (the skeleton's roots under `root`). The result is indexed like the skeleton.
std::vector<Transform*> EnsureSkeletonObjects(const Skeleton& skeleton, Transform& root);

// The object below `root` (not root itself) with that name, depth first; none when absent.
Transform* FindBoneBelow(Transform& root, std::string_view name);

}  // namespace engine
