// The movement brain of a character: speeds, gravity, jumps and facing rules, with horizontal
// movement delegated to one interchangeable locomotion system at a time.
#pragma once

#include <functional>
#include <memory>
#include <typeinfo>

#include "engine/animation/animation_clip.h"
#include "engine/core/event.h"
#include "engine/core/math/quaternion.h"
#include "engine/core/math/ray.h"
#include "engine/core/math/vector3.h"
#include "engine/core/object.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "framework/catalogue/target_position.h"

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
    static constexpr const char* AXIS_MOUSE_X = "Mouse X";
    static constexpr const char* AXIS_MOUSE_Y = "Mouse Y";
    static inline const engine::Vector3 HORIZONTAL_PLANE{1, 0, 1};

    // The facing rule in force (the temporary one when set) and what it looks at.
    struct DirectionData {
        int direction = 0;  // a CharacterLocomotion::FACE_DIRECTION
        const Core::TargetPosition* target = nullptr;
    };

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
    engine::Vector3 rootMoveVelocity;
    engine::FloatCurve rootMoveCurveForward, rootMoveCurveSides, rootMoveCurveVertical;
    float rootMoveDeltaForward = 0, rootMoveDeltaSides = 0, rootMoveDeltaVertical = 0;
    float rootMoveStartTime = 0, rootMoveImpulse = 0, rootMoveGravity = 0, rootMoveDuration = 0;
    DirectionData cacheDirectionData;

    bool isDashing() const noexcept { return isDashing_; }
    bool isRootMoving() const noexcept { return isRootMoving_; }

    void Setup(CharacterLocomotion* locomotion) { characterLocomotion = locomotion; }
    // The timers every system runs first (dash decay).
    virtual LOCOMOTION_SYSTEM Update();
    virtual void OnDestroy() = 0;
    virtual void UpdateAnimationConstraints(engine::Vector3& targetDirection, engine::Quaternion& targetRotation);
    virtual void UpdateSliding();

    void Dash(engine::Vector3 direction, float impulse, float duration, float drag);
    void RootMovement(float impulse, float duration, float gravityInfluence, const engine::FloatCurve& forward,
                      const engine::FloatCurve& sides, const engine::FloatCurve& vertical);
    const DirectionData& GetFaceDirection();

protected:
    // Speed for a wanted direction: full, halved without running, slowed while turning.
    float CalculateSpeed(engine::Vector3 direction);
    // This frame's rotation toward the wanted facing.
    engine::Quaternion UpdateRotation(engine::Vector3 targetDirection);
    // One frame of root movement through the collider.
    void UpdateRootMovement();
    // The collider moves this frame: the agent must neither move nor hold the object.
    void ReleaseAgent();
    // Gravity only, facing by the rule in force (a target or follow system at rest).
    LOCOMOTION_SYSTEM StandStill();
    // One frame of a straight walk with the collider toward a point (target and follow systems).
    void WalkStraightToward(engine::Vector3 point);
    // The collider move shared by the directional and tank systems: slide, gravity, root
    // movement or dash, then the move. False when a dash keeps the current rotation.
    bool MoveCollider(engine::Vector3 move);

    bool isDashing_ = false;
    bool isRootMoving_ = false;
};

class LocomotionSystemDirectional : public ILocomotionSystem {
public:
    engine::Vector3 desiredDirection;

    LOCOMOTION_SYSTEM Update() override;
    void OnDestroy() override {}
    void SetDirection(engine::Vector3 direction) { desiredDirection = direction; }
};

// Forward and back along the character's own axis, turning about world up.
class LocomotionSystemTank : public ILocomotionSystem {
public:
    engine::Vector3 desiredDirection;
    float rotationY = 0;

    LOCOMOTION_SYSTEM Update() override;
    void OnDestroy() override {}
};

class LocomotionSystemRotation : public ILocomotionSystem {
public:
    static constexpr float ERROR_MARGIN = 0.1f;
    engine::Vector3 desiredDirection;

    LOCOMOTION_SYSTEM Update() override;
    void OnDestroy() override {}
};

// Walks to a point: along a navigation-mesh path when the character may use one and a complete
// path exists, else in a straight line.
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
    engine::NavMeshPath path;

    void SetTarget(engine::Vector3 position, TargetRotation rotation, float threshold, std::function<void()> callback);
    // The nearest hit of the ray on `layerMask` (trigger volumes ignored); nothing when it hits nothing.
    void SetTarget(const engine::Ray& ray, int layerMask, TargetRotation rotation, float threshold,
                   std::function<void()> callback);
    LOCOMOTION_SYSTEM Update() override;
    void OnDestroy() override {}

private:
    LOCOMOTION_SYSTEM UpdateNavmesh();
    void Stopping();
    void Slowing(float distance);
};

// Keeps within a distance band of a moving object: starts at `maxRadius`, stops at `minRadius`.
class LocomotionSystemFollow : public ILocomotionSystem {
public:
    bool isFollowing = false;
    bool usingNavmesh = false;
    engine::NavMeshPath path;
    engine::Ref<engine::Transform> targetTransform;
    float minRadius = 0, maxRadius = 0;

    void SetFollow(engine::Transform* target, float min, float max);
    LOCOMOTION_SYSTEM Update() override;
    void OnDestroy() override {}

private:
    engine::Vector3 lastDestination_;
    bool hasDestination_ = false;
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
    Core::TargetPosition overrideFaceDirectionTarget;
    FACE_DIRECTION faceDirection = FACE_DIRECTION::MovementDirection;
    Core::TargetPosition faceDirectionTarget;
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
        v("faceDirection", faceDirection);
        v("faceDirectionTarget", faceDirectionTarget);
        v("overrideFaceDirection", overrideFaceDirection);
        v("overrideFaceDirectionTarget", overrideFaceDirectionTarget);
        v("canUseNavigationMesh", canUseNavigationMesh);
    }

    CharacterLocomotion() = default;
    CharacterLocomotion(const CharacterLocomotion& o);
    CharacterLocomotion& operator=(const CharacterLocomotion& o);

    void Setup(Character* owner);
    void Update();

    void SetDirectionalDirection(engine::Vector3 direction);
    void SetTankDirection(engine::Vector3 direction, float rotationY);
    void SetRotation(engine::Vector3 direction);
    void SetTarget(engine::Vector3 position, LocomotionSystemTarget::TargetRotation rotation = {},
                   float stopThreshold = 0, std::function<void()> callback = {});
    void SetTarget(const engine::Ray& ray, int layerMask, LocomotionSystemTarget::TargetRotation rotation = {},
                   float stopThreshold = 0, std::function<void()> callback = {});
    void FollowTarget(engine::Transform* target, float minRadius, float maxRadius);
    void Stop(LocomotionSystemTarget::TargetRotation rotation = {}, std::function<void()> callback = {});
    int Jump() { return Jump(jumpForce); }
    int Jump(float force);
    void Dash(engine::Vector3 direction, float impulse, float duration, float drag);
    // Curve-driven movement: the curves give the local displacement per unit impulse over
    // normalised time (sides, vertical, forward).
    void RootMovement(float impulse, float duration, float gravityInfluence, const engine::FloatCurve& acForward,
                      const engine::FloatCurve& acSides, const engine::FloatCurve& acVertical);
    void Teleport(engine::Vector3 position);
    void Teleport(engine::Vector3 position, engine::Quaternion rotation);
    void SetIsControllable(bool value);
    void ChangeHeight(float height);
    void SetAnimatorConstraint(ANIM_CONSTRAINT constraint) { animatorConstraint = constraint; }
    engine::Vector3 GetAimDirection() const;
    engine::Vector3 GetMovementDirection() const;
    // Uses (or adds) the object's navigation agent when allowed; it never moves or turns the
    // object by itself until a system hands it a path.
    void GenerateNavmeshAgent();
    engine::NavMeshAgent* navmeshAgent() const;

    LOCOMOTION_SYSTEM currentLocomotionType() const noexcept { return currentLocomotionType_; }
    ILocomotionSystem* currentLocomotionSystem() const noexcept { return system_.get(); }

    // Kept when the current system is exactly T; otherwise a new T replaces it.
    template <class T> T* ChangeLocomotionSystem() {
        if (auto* same = dynamic_cast<T*>(system_.get()); same && typeid(*same) == typeid(T)) return same;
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
    engine::Ref<engine::NavMeshAgent> navmeshAgent_;
};

}  // namespace Orvane::Characters
