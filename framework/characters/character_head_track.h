// Turns a humanoid character's head toward a point of interest through the animator's look-at
// step, blending smoothly whenever the target changes; with no target the head looks ahead.
#pragma once

#include <memory>

#include "engine/animation/animator.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/math/vector3.h"
#include "engine/core/transform.h"

namespace Orvane::Characters {

class Character;
class CharacterAnimator;

class CharacterHeadTrack : public engine::Behaviour, public engine::IAnimatorIK {
    ENGINE_OBJECT(CharacterHeadTrack, engine::Behaviour)
public:
    static constexpr float AIM_DISTANCE = 10;
    static constexpr float VISION_ANGLE = 220;
    static constexpr float MOVE_HEAD_SPEED = 0.15f;
    static constexpr float MIN_WEIGHT = 0;
    static constexpr float MAX_WEIGHT = 0.8f;

    class TrackInfo {
    public:
        enum class TrackState { TRACKING_POSITION = 0, NOT_TRACKING = 1 };

        TrackState currentTrackState = TrackState::NOT_TRACKING;
        engine::Vector3 currentPosition;
        float currentWeight = 0;
        float moveHeadSpeed = MOVE_HEAD_SPEED;
        engine::Vector3 _positionSpeed;
        float _weightSpeed = 0;
        engine::Ref<engine::Transform> headTransform;
        engine::Ref<Character> character;
        engine::Ref<CharacterAnimator> characterAnimator;

        TrackInfo(Character* character, engine::Transform* head);
        void ChangeTrackTarget(float moveHeadSpeed);
        void UpdateInfo(TrackState nextTrackState, engine::Vector3 targetPosition);
    };

    class Target {
    public:
        virtual ~Target() = default;
        virtual engine::Vector3 GetPosition() const { return engine::Vector3::zero; }
        virtual bool HasTarget() const { return false; }
    };
    class TargetPosition : public Target {
    public:
        engine::Vector3 position;
        explicit TargetPosition(engine::Vector3 p) : position(p) {}
        engine::Vector3 GetPosition() const override { return position; }
        bool HasTarget() const override { return true; }
    };
    class TargetTransform : public Target {
    public:
        engine::Ref<engine::Transform> transform;
        // Another character is looked at in the eyes: its head bone is kept instead.
        explicit TargetTransform(engine::Transform* t);
        engine::Vector3 GetPosition() const override;
        bool HasTarget() const override { return transform.Get() != nullptr; }

    protected:
        TargetTransform() = default;
    };
    // The player (its head bone when it has one), captured when made.
    class TargetPlayer : public TargetTransform {
    public:
        TargetPlayer();
    };
    // The camera hook's transform, captured when made.
    class TargetCamera : public TargetTransform {
    public:
        TargetCamera();
    };

    engine::Ref<engine::Animator> animator;
    std::unique_ptr<TrackInfo> trackInfo;
    std::unique_ptr<Target> headTarget;
    engine::Event<int> eventBeforeIK;
    engine::Event<int> eventAfterIK;

    void Awake() override;
    void OnAnimatorIK(int layerIndex) override;

    void Track(engine::Vector3 position, float headSpeed = MOVE_HEAD_SPEED);
    void Track(engine::Transform* target, float headSpeed = MOVE_HEAD_SPEED);
    void TrackPlayer(float headSpeed = MOVE_HEAD_SPEED);
    void TrackCamera(float headSpeed = MOVE_HEAD_SPEED);
    void Untrack(float headSpeed = MOVE_HEAD_SPEED);

    // Inert on a model that is not humanoid or that belongs to no character.
    bool isActive() const { return trackInfo != nullptr; }

    // The humanoid engine animator on the object or below it, or none.
    static engine::Animator* FindHumanoidAnimator(engine::GameObject* on);
    // The head bone of the humanoid below `on`, or none.
    static engine::Transform* HeadBoneOf(engine::GameObject* on);
    // The tracker of a character's model: the one there, else a new one on a humanoid model.
    static CharacterHeadTrack* ForCharacter(Character& character);

private:
    void SetTarget(std::unique_ptr<Target> target, float headSpeed);
};

}  // namespace Orvane::Characters
