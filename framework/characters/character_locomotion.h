// The movement brain of a character: speeds, gravity, jumps and facing rules, with horizontal
// movement delegated to one interchangeable locomotion system at a time.
#pragma once

#include <functional>
#include <memory>
#include <typeinfo>

#include "engine/core/event.h"
#include "engine/core/math/quaternion.h"
#include "engine/core/math/vector3.h"

namespace engine {
class CharacterController;
}

namespace Orvane::Characters {

class Character;
class CharacterLocomotion;

class ILocomotionSystem {
public:
    enum class LOCOMOTION_SYSTEM { CharacterController = 0, NavigationMeshAgent = 1 };

    static constexpr float SLOW_THRESHOLD = 1;
    static constexpr float STOP_THRESHOLD = 0.05f;
    static constexpr float SLIDING_SMOOTH = 0.35f;
    static inline const engine::Vector3 HORIZONTAL_PLANE{1, 0, 1};

    virtual ~ILocomotionSystem() = default;

    CharacterLocomotion* characterLocomotion = nullptr;
    engine::Vector3 aimDirection;
    engine::Vector3 movementDirection;
    float pivotSpeed = 0;
    bool isSliding = false;
    engine::Vector3 slideDirection;
    engine::Vector3 dashVelocity;
    float dashStartTime = 0, dashDuration = 0, dashDrag = 0;
    float slidingValue = 0, slidingSpeed = 0;

    bool isDashing() const noexcept { return isDashing_; }

    void Setup(CharacterLocomotion* locomotion) { characterLocomotion = locomotion; }
    // The timers every system runs first (dash decay).
    virtual LOCOMOTION_SYSTEM Update();
    virtual void OnDestroy() = 0;
    virtual void UpdateAnimationConstraints(engine::Vector3& targetDirection, engine::Quaternion& targetRotation);
    virtual void UpdateSliding();

    void Dash(engine::Vector3 direction, float impulse, float duration, float drag);

protected:
    // Speed for a wanted direction: full, halved without running, slowed while turning.
    float CalculateSpeed(engine::Vector3 direction) const;
    // This frame's rotation toward the wanted facing.
    engine::Quaternion UpdateRotation(engine::Vector3 targetDirection);

    bool isDashing_ = false;
};

class LocomotionSystemDirectional : public ILocomotionSystem {
public:
    engine::Vector3 desiredDirection;

    LOCOMOTION_SYSTEM Update() override;
    void OnDestroy() override {}
    void SetDirection(engine::Vector3 direction) { desiredDirection = direction; }
};

class LocomotionSystemRotation : public ILocomotionSystem {
public:
    static constexpr float ERROR_MARGIN = 0.1f;
    engine::Vector3 desiredDirection;

    LOCOMOTION_SYSTEM Update() override;
    void OnDestroy() override {}
};

// Walks in a straight line to a point (the navigation-mesh path is not built yet).
class LocomotionSystemTarget : public ILocomotionSystem {
public:
    struct TargetRotation {
        bool hasRotation = false;
        engine::Quaternion rotation;
        TargetRotation() = default;
        TargetRotation(bool has, engine::Vector3 direction);
    };

    bool move = false;
    bool usingNavmesh = false;
    engine::Vector3 targetPosition;
    TargetRotation targetRotation;
    float stopThreshold = STOP_THRESHOLD;
    std::function<void()> onFinishCallback;

    void SetTarget(engine::Vector3 position, TargetRotation rotation, float threshold, std::function<void()> callback);
    LOCOMOTION_SYSTEM Update() override;
    void OnDestroy() override {}

private:
    void Stopping();
    void Slowing(float distance);
};

class CharacterLocomotion {
public:
    enum class ANIM_CONSTRAINT { NONE = 0, KEEP_MOVEMENT = 1, KEEP_POSITION = 2 };
    enum class OVERRIDE_FACE_DIRECTION {
        None = -1,
        MovementDirection = 0,
        CameraDirection = 1,
        Target = 2,
        GroundPlaneCursor = 3,
        GroundPlaneCursorDelta = 4
    };
    enum class FACE_DIRECTION {
        MovementDirection = 0,
        CameraDirection = 1,
        Target = 2,
        GroundPlaneCursor = 3,
        GroundPlaneCursorDelta = 4
    };
    enum class STEP { Any = 0, Left = 1, Right = 2 };
    using LOCOMOTION_SYSTEM = ILocomotionSystem::LOCOMOTION_SYSTEM;

    static constexpr float JUMP_COYOTE_TIME = 0.3f;
    static constexpr float MAX_GROUND_VSPEED = -9.8f;
    static constexpr float GROUND_TIME_OFFSET = 0.1f;

    bool isControllable = true;
    bool isBusy = false;
    float runSpeed = 4;
    float angularSpeed = 540;
    float gravity = -9.81f;
    float maxFallSpeed = -100;
    bool canRun = true;
    bool canJump = true;
    float jumpForce = 6;
    int jumpTimes = 1;
    float timeBetweenJumps = 0.5f;
    float pushForce = 1;
    engine::Vector3 terrainNormal = engine::Vector3::up;
    float verticalSpeed = 0;
    OVERRIDE_FACE_DIRECTION overrideFaceDirection = OVERRIDE_FACE_DIRECTION::None;
    FACE_DIRECTION faceDirection = FACE_DIRECTION::MovementDirection;
    bool canUseNavigationMesh = false;
    float lastGroundTime = 0, lastJumpTime = 0;
    int jumpChain = 0;
    Character* character = nullptr;
    ANIM_CONSTRAINT animatorConstraint = ANIM_CONSTRAINT::NONE;
    engine::CharacterController* characterController = nullptr;

    template <class V> void Reflect(V& v) {
        v("isControllable", isControllable);
        v("runSpeed", runSpeed);
        v("angularSpeed", angularSpeed);
        v("gravity", gravity);
        v("maxFallSpeed", maxFallSpeed);
        v("canRun", canRun);
        v("canJump", canJump);
        v("jumpForce", jumpForce);
        v("jumpTimes", jumpTimes);
        v("timeBetweenJumps", timeBetweenJumps);
        v("pushForce", pushForce);
        v("canUseNavigationMesh", canUseNavigationMesh);
    }

    CharacterLocomotion() = default;
    CharacterLocomotion(const CharacterLocomotion& o);
    CharacterLocomotion& operator=(const CharacterLocomotion& o);

    void Setup(Character* owner);
    void Update();

    void SetDirectionalDirection(engine::Vector3 direction);
    void SetRotation(engine::Vector3 direction);
    void SetTarget(engine::Vector3 position, LocomotionSystemTarget::TargetRotation rotation = {},
                   float stopThreshold = 0, std::function<void()> callback = {});
    void Stop(LocomotionSystemTarget::TargetRotation rotation = {}, std::function<void()> callback = {});
    int Jump() { return Jump(jumpForce); }
    int Jump(float force);
    void Dash(engine::Vector3 direction, float impulse, float duration, float drag);
    void Teleport(engine::Vector3 position);
    void Teleport(engine::Vector3 position, engine::Quaternion rotation);
    void SetIsControllable(bool value);
    void ChangeHeight(float height);
    void SetAnimatorConstraint(ANIM_CONSTRAINT constraint) { animatorConstraint = constraint; }
    engine::Vector3 GetAimDirection() const;
    engine::Vector3 GetMovementDirection() const;

    LOCOMOTION_SYSTEM currentLocomotionType() const noexcept { return currentLocomotionType_; }
    ILocomotionSystem* currentLocomotionSystem() const noexcept { return system_.get(); }

    // Kept when the current system is exactly T; otherwise a new T replaces it.
    template <class T> T* ChangeLocomotionSystem() {
        if (auto* same = dynamic_cast<T*>(system_.get()); same && typeid(*system_) == typeid(T)) return same;
        if (system_) system_->OnDestroy();
        auto made = std::make_unique<T>();
        T* raw = made.get();
        raw->Setup(this);
        system_ = std::move(made);
        return raw;
    }

    void UpdateVerticalSpeed(bool isGrounded);

private:
    void UpdateCharacterState(LOCOMOTION_SYSTEM type);

    LOCOMOTION_SYSTEM currentLocomotionType_ = LOCOMOTION_SYSTEM::CharacterController;
    std::unique_ptr<ILocomotionSystem> system_;
};

}  // namespace Orvane::Characters
