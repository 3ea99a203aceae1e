// A reusable character state (sitting, aiming...): the controller it plays over the default
// animation, and the clips played as gestures when it starts and when it ends.
#pragma once

#include <string>
#include <string_view>

#include "engine/animation/animator_controller.h"
#include "engine/animation/avatar_mask.h"
#include "engine/core/object.h"

namespace engine {
class AnimationClip;
}

namespace Orvane::Characters {

class CharacterAnimation;

class CharacterState : public engine::Object {
    ENGINE_OBJECT(CharacterState, engine::Object)
public:
    enum class StateType { Simple = 0, Locomotion = 1, Other = 2 };

    StateType type = StateType::Simple;
    // Our controllers are whole assets: an "override" is a controller authored over the same
    // parameters with other clips.
    engine::Ref<engine::AnimatorController> rtcSimple;
    engine::Ref<engine::AnimatorController> rtcLocomotion;
    engine::Ref<engine::AnimatorController> rtcOther;
    std::string enterClip;  // "models/x.model.json#Clip", or empty
    engine::Ref<engine::AvatarMask> enterAvatarMask;
    std::string exitClip;
    engine::Ref<engine::AvatarMask> exitAvatarMask;

    template <class V> void Reflect(V& v) {
        v("type", type);
        v("rtcSimple", rtcSimple);
        v("rtcLocomotion", rtcLocomotion);
        v("rtcOther", rtcOther);
        v("enterClip", enterClip);
        v("enterAvatarMask", enterAvatarMask);
        v("exitClip", exitClip);
        v("exitAvatarMask", exitAvatarMask);
    }

    engine::AnimatorController* GetRuntimeAnimatorController() const;
    // Cross-fade the enter (exit) clip as a gesture, when there is one.
    void StartState(CharacterAnimation& animation) const;
    void ExitState(CharacterAnimation& animation) const;
};

// A clip named "models/x.model.json#Clip"; none for an empty name, and none with an error that
// names `owner` and the clip when it cannot be loaded.
engine::AnimationClip* LoadCharacterClip(std::string_view path, std::string_view owner);

}  // namespace Orvane::Characters
