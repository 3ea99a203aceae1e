// Per-engine animation state: the enabled animators and the living graphs. After every Update
// (FramePhase::AfterUpdate) each playing graph advances and each enabled animator evaluates.
// Internal to engine/animation.
#pragma once

#include <vector>

#include "engine/core/object.h"

namespace engine {

class Animator;
class Engine;
class PlayableGraph;

namespace animation_detail {

struct AnimationWorld {
    explicit AnimationWorld(Engine& engine);
    // Made on first use for the running engine; none without one.
    static AnimationWorld* Get();
    static AnimationWorld* Find();

    void Step();

    std::vector<Ref<Animator>> animators;
    std::vector<ObjectPtr<PlayableGraph>> graphs;
};

}  // namespace animation_detail
}  // namespace engine
