// Character state assets and the clip names they and the animator hold.
#include "framework/characters/animation/character_state.h"

#include "engine/animation/model_asset.h"
#include "engine/core/component.h"
#include "engine/core/debug.h"
#include "framework/characters/animation/character_animation.h"

namespace Orvane::Characters {

// Selects the controller that belongs to a state's type and plays the state's enter and exit clips
// as gestures. Clips are held as path strings, which LoadCharacterClip resolves when the state
// starts or ends.
ENGINE_DEFINE_TYPE(CharacterState, "Orvane.Characters.CharacterState") {}

engine::AnimatorController* CharacterState::GetRuntimeAnimatorController() const {
    switch (type) {
        case StateType::Simple: return rtcSimple.Get();
        case StateType::Locomotion: return rtcLocomotion.Get();
        case StateType::Other: return rtcOther.Get();
    }
    // Reached only when type holds a number outside the enum.
    return nullptr;
}

// A null clip, whether unnamed or failed to load, simply means no gesture is played.
void CharacterState::StartState(CharacterAnimation& animation) const {
    if (engine::AnimationClip* clip = LoadCharacterClip(enterClip, "CharacterState " + name))
        animation.CrossFadeGesture(clip, 1, enterAvatarMask.Get(), 0.15f, 0.15f);
}

void CharacterState::ExitState(CharacterAnimation& animation) const {
    if (engine::AnimationClip* clip = LoadCharacterClip(exitClip, "CharacterState " + name))
        animation.CrossFadeGesture(clip, 1, exitAvatarMask.Get(), 0.15f, 0.15f);
}

engine::AnimationClip* LoadCharacterClip(std::string_view path, std::string_view owner) {
    // An empty path is a valid way to say there is no clip, so it logs nothing; only a named clip
    // that fails to load is an error.
    if (path.empty()) return nullptr;
    std::string error;
    engine::AnimationClip* clip = engine::LoadClipByPath(path, error);
    if (!clip) engine::Debug::LogError(std::string(owner) + ": " + error);
    return clip;
}

}  // namespace Orvane::Characters
