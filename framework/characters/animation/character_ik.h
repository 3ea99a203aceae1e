// Inverse kinematics of a humanoid character: feet planted on the ground under them (and the
// model lowered to the lower foot), and hands that reach for targets.
#pragma once

#include <array>

#include "engine/animation/animator.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/transform.h"

namespace Orvane::Characters {

class CharacterAnimator;

class CharacterFootIK : public engine::Behaviour, public engine::IAnimatorIK {
    ENGINE_OBJECT(CharacterFootIK, engine::Behaviour)
public:
    static constexpr float FOOT_OFFSET_Y = 0.1f;
    static constexpr float SMOOTH_POSITION = 0.1f;
    static constexpr float SMOOTH_ROTATION = 0.1f;
    static constexpr float SMOOTH_WEIGHT = 0.2f;
    static constexpr float BODY_MAX_INCLINE = 10;
    // The model is never lowered more than this share of the collider's height.
    static constexpr float MAX_LOWER = 0.075f;

    struct Foot {
        engine::AvatarIKGoal goal = engine::AvatarIKGoal::LeftFoot;
        engine::HumanBodyBones bone = engine::HumanBodyBones::LeftFoot;
        const char* curve = "LeftFootWeight";
        bool grounded = false;
        engine::Vector3 point, normal = engine::Vector3::up;
        float weight = 0, weightVelocity = 0;
    };

    engine::Ref<CharacterAnimator> characterAnimator;
    engine::Event<> eventBeforeIK;
    engine::Event<> eventAfterIK;
    std::array<Foot, 2> feet;
    float bodyOffset = 0, bodyVelocity = 0;

    CharacterFootIK();
    void Setup(CharacterAnimator* owner) { characterAnimator = owner; }
    void OnAnimatorIK(int layerIndex) override;
    void LateUpdate() override;

private:
    bool GroundBelow(engine::Vector3 from, float distance, engine::Vector3& point, engine::Vector3& normal) const;
};

class CharacterHandIK : public engine::Behaviour, public engine::IAnimatorIK {
    ENGINE_OBJECT(CharacterHandIK, engine::Behaviour)
public:
    enum class Limb { LeftHand = 0, RightHand = 1, NearestHand = 2, BothHands = 3 };

    struct Hand {
        engine::AvatarIKGoal goal = engine::AvatarIKGoal::LeftHand;
        engine::HumanBodyBones bone = engine::HumanBodyBones::LeftHand;
        engine::Ref<engine::Transform> target;
        float from = 0, to = 0, start = 0, duration = 0;
        float Weight(float now) const;
    };

    engine::Ref<CharacterAnimator> characterAnimator;
    engine::Event<> eventBeforeIK;
    engine::Event<> eventAfterIK;
    std::array<Hand, 2> hands;

    CharacterHandIK();
    void Setup(CharacterAnimator* owner) { characterAnimator = owner; }
    // Blends the hand (or hands) to the target over `duration` seconds, and back with LetGo.
    void Reach(Limb limb, engine::Transform* target, float duration);
    void LetGo(Limb limb, float duration);
    void OnAnimatorIK(int layerIndex) override;

private:
    template <class F> void ForLimb(Limb limb, engine::Transform* target, F&& f);
};

}  // namespace Orvane::Characters
