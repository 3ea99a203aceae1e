// Avatar masks: which bones a layer or a mixer input may move. Bones are named as body bones
// ("LeftUpperArm") or as the model's own bones; with includeChildren each named bone brings
// the bones below it.
#pragma once

#include <string>
#include <vector>

#include "engine/animation/avatar.h"
#include "engine/core/object.h"
#include "engine/core/type_info.h"

namespace engine {

class ModelAsset;
class Skeleton;

class AvatarMask : public Object {
    ENGINE_OBJECT(AvatarMask, Object)
public:
    std::vector<std::string> bones;
    bool includeChildren = true;

    template <class V> void Reflect(V& v) {
        v("bones", bones);
        v("includeChildren", includeChildren);
    }

    // 1 for each bone the mask lets through, else 0; body-bone names are looked up in `humans`
    // (none: only the model's own names apply). Names matching nothing are skipped.
    std::vector<float> Weights(const Skeleton& skeleton, const HumanBoneMap* humans) const;
};

}  // namespace engine
