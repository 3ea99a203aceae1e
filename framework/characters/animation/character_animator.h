// Animates a character's model from the movement summary its locomotion writes every frame,
// and lets scripts lay states and gestures over it; owns the helpers that act on the model
// (animation events, attachments, foot and hand IK, the extra model rotation).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/animation/avatar.h"
#include "engine/core/component.h"
#include "engine/core/math/quaternion.h"
#include "framework/characters/animation/character_animation.h"
#include "framework/characters/animation/character_animator_rotation.h"
#include "framework/characters/animation/character_state.h"

namespace engine {
class Animator;
class GameObject;
class Transform;
}  // namespace engine

namespace Orvane::Characters {

class Character;
class CharacterAnimatorEvents;
class CharacterAttachments;
class CharacterFootIK;
class CharacterHandIK;
class CharacterHeadTrack;

class CharacterAnimator : public engine::Behaviour {
    ENGINE_OBJECT(CharacterAnimator, engine::Behaviour)
public:
    static constexpr float NORMAL_SMOOTH = 0.1f;
    static constexpr float MAX_LAND_FORCE_SPEED = -10;
    static constexpr float FLOAT_ERROR_MARGIN = 0.01f;
    static constexpr const char* LAYER_BASE = "Base";
    static constexpr const char* EXC_NO_CHARACTER = "No CharacterNavigatorController found on gameObject";
    static constexpr const char* EXC_NO_ANIMATOR = "No Animator attached to CharacterNavigationAnimator";

    // A smoothed parameter value.
    struct AnimFloat {
        bool setup = false;
        float value = 0;
        float velocity = 0;
        float Get(float target, float smooth);
        void Set(float v) {
            setup = true;
            value = v;
        }
    };

    // The parameters the animator's controller is given (hashed once per process).
    struct Parameters {
        int moveForward, moveSides, turnSpeed, movement, isGrounded, isSliding, isDashing, verticalSpeed;
        int normalX, normalY, normalZ, jump, jumpChain, land, landForce, timeScale;
    };
    static const Parameters& HASH();

    engine::Ref<engine::Animator> animator;  // the model's; found below the object when not authored
    engine::Ref<Character> character;
    engine::Ref<CharacterState> defaultState;
    engine::Ref<CharacterAnimatorEvents> animEvents;
    std::unique_ptr<CharacterAnimation> characterAnimation;
    engine::Ref<CharacterAttachments> characterAttachments;
    CharacterAnimatorRotation characterRotation;
    engine::Ref<CharacterFootIK> footIK;
    engine::Ref<CharacterHandIK> handIK;
    engine::Ref<CharacterHeadTrack> headTrack;  // found or made by GetHeadTracker
    bool stiffBody = false;
    std::unordered_map<int, AnimFloat> paramValues;
    float rotationVelocity = 0;
    bool useFootIK = false;
    bool useHandIK = false;
    bool useSmartHeadIK = false;
    bool useProceduralLanding = true;
    int footLayerMask = 1;  // the Default layer
    bool autoInitializeRagdoll = false;
    float ragdollMass = 80;
    std::string standFaceDown;  // "models/x.model.json#Clip"
    std::string standFaceUp;
    std::function<void()> overrideLateUpdate;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("animator", animator);
        v("defaultState", defaultState);
        v("stiffBody", stiffBody);
        v("useFootIK", useFootIK);
        v("useHandIK", useHandIK);
        v("useSmartHeadIK", useSmartHeadIK);
        v("useProceduralLanding", useProceduralLanding);
        v("footLayerMask", footLayerMask);
        v("autoInitializeRagdoll", autoInitializeRagdoll);
        v("ragdollMass", ragdollMass);
        v("standFaceDown", standFaceDown);
        v("standFaceUp", standFaceUp);
    }

    CharacterAnimator();
    ~CharacterAnimator() override;

    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

    // Gestures: one-shot clips over everything else.
    void PlayGesture(engine::AnimationClip* clip, float speed = 1, engine::AvatarMask* mask = nullptr,
                     float transitionIn = 0.1f, float transitionOut = 0.1f);
    void CrossFadeGesture(engine::AnimationClip* clip, float speed = 1, engine::AvatarMask* mask = nullptr,
                          float transitionIn = 0.1f, float transitionOut = 0.1f);
    void StopGesture(float transitionOut = 0.1f);

    // States: long-lived poses or controllers on three layers.
    void SetState(CharacterState* state, engine::AvatarMask* mask, float weight, float time, float speed,
                  CharacterAnimation::Layer layer);
    void SetState(engine::AnimatorController* rtc, engine::AvatarMask* mask, float weight, float time, float speed,
                  CharacterAnimation::Layer layer, bool syncTime = false);
    void SetState(engine::AnimationClip* clip, engine::AvatarMask* mask, float weight, float time, float speed,
                  CharacterAnimation::Layer layer);
    void ResetState(float time, CharacterAnimation::Layer layer);
    void ChangeStateWeight(CharacterAnimation::Layer layer, float weight);
    CharacterState* GetState(CharacterAnimation::Layer layer) const;

    void Jump(int jumpChain = 0);
    void Dash();
    void OnLand(float verticalSpeed);

    engine::Transform* GetHeadTransform() const;
    // The known head tracker, else the first below this object or the model, else a new one on a
    // humanoid model; none for a model that is not humanoid.
    CharacterHeadTrack* GetHeadTracker();
    CharacterAttachments* GetCharacterAttachments();
    void SetCharacterAttachments(CharacterAttachments* attachments);
    CharacterHandIK* GetCharacterHandIK();

    void SetRotation(engine::Quaternion rotation) { characterRotation.SetQuaternion(rotation); }
    void SetRotationPitch(float v) { characterRotation.SetPitch(v); }
    void SetRotationYaw(float v) { characterRotation.SetYaw(v); }
    void SetRotationRoll(float v) { characterRotation.SetRoll(v); }
    engine::Quaternion GetCurrentRotation() const { return characterRotation.GetCurrentRotation(); }
    engine::Quaternion GetTargetRotation() const { return characterRotation.GetTargetRotation(); }

    void SetVisibility(bool visible);
    void SetStiffBody(bool value) { stiffBody = value; }

    // Replaces the model by a copy of `model` (a template or a scene object), keeping what is
    // attached to its bones and the controller.
    void ChangeModel(engine::GameObject* model);
    void ResetControllerTopology(engine::AnimatorController* controller);

    // The model's object (the animator's), none without an animator.
    engine::GameObject* model() const;

private:
    void GenerateHelpers();
    void UpdateParameters();
    void SetSmoothed(int id, float target, float smooth);
    bool HasParameter(int id) const;

    bool reportedCharacter_ = false;
    bool reportedAnimator_ = false;
};

}  // namespace Orvane::Characters
