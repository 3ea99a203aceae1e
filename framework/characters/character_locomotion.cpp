// Locomotion: the frame step, vertical speed and jumps, dashes, facing, slopes, and the
// directional system.
#include "framework/characters/character_locomotion.h"

#include <algorithm>
#include <cmath>

#include "engine/core/math/mathf.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/character_controller.h"
#include "framework/characters/character.h"

namespace Orvane::Characters {

using engine::Quaternion;
using engine::Vector3;

namespace {
float Now() { return engine::Time::time(); }
float Dt() { return engine::Time::deltaTime(); }
Vector3 Flat(Vector3 v) { return Vector3::Scale(v, ILocomotionSystem::HORIZONTAL_PLANE); }
bool IsZero(Vector3 v) { return v.sqrMagnitude() < 1e-10f; }
}  // namespace

// ---- ILocomotionSystem ----

ILocomotionSystem::LOCOMOTION_SYSTEM ILocomotionSystem::Update() {
    if (isDashing_ && Now() >= dashStartTime + dashDuration) {
        dashVelocity = dashVelocity / (1 + dashDrag * Dt());
        if (dashVelocity.magnitude() < characterLocomotion->runSpeed) isDashing_ = false;
    }
    return LOCOMOTION_SYSTEM::CharacterController;
}

void ILocomotionSystem::Dash(Vector3 direction, float impulse, float duration, float drag) {
    isDashing_ = true;
    dashStartTime = Now();
    dashDuration = duration;
    dashDrag = drag;
    const float dt = Dt();
    // ln(1 + drag dt) / dt tends to drag as dt tends to 0: a dash at time scale 0 must not be 0/0.
    const float factor = dt <= 1e-6f ? drag : std::log(1 + drag * dt) / dt;
    dashVelocity = direction.normalized() * impulse * factor;
}

void ILocomotionSystem::UpdateAnimationConstraints(Vector3& targetDirection, Quaternion& targetRotation) {
    CharacterLocomotion& loc = *characterLocomotion;
    if (loc.animatorConstraint == CharacterLocomotion::ANIM_CONSTRAINT::KEEP_MOVEMENT) {
        if (IsZero(targetDirection)) targetDirection = loc.characterController->transform()->forward();
    } else if (loc.animatorConstraint == CharacterLocomotion::ANIM_CONSTRAINT::KEEP_POSITION) {
        targetDirection = Vector3::zero;
        targetRotation = loc.characterController->transform()->rotation();
    }
}

void ILocomotionSystem::UpdateSliding() {
    CharacterLocomotion& loc = *characterLocomotion;
    const float slope = Vector3::Angle(Vector3::up, loc.terrainNormal);
    const float goal = loc.characterController->isGrounded() && slope > loc.characterController->slopeLimit ? 1.f : 0.f;
    slidingValue = engine::Mathf::SmoothDamp(slidingValue, goal, slidingSpeed, SLIDING_SMOOTH, INFINITY, Dt());
    isSliding = slidingValue > 0.5f;
    slideDirection = isSliding ? Vector3::Reflect(Vector3::down, loc.terrainNormal) * loc.runSpeed : Vector3::zero;
}

float ILocomotionSystem::CalculateSpeed(Vector3 direction) const {
    const CharacterLocomotion& loc = *characterLocomotion;
    float speed = loc.canRun ? loc.runSpeed : loc.runSpeed * 0.5f;
    const bool byMovement =
        loc.overrideFaceDirection == CharacterLocomotion::OVERRIDE_FACE_DIRECTION::None
            ? loc.faceDirection == CharacterLocomotion::FACE_DIRECTION::MovementDirection
            : loc.overrideFaceDirection == CharacterLocomotion::OVERRIDE_FACE_DIRECTION::MovementDirection;
    if (byMovement && !IsZero(direction)) {
        const float angle =
            Quaternion::Angle(loc.characterController->transform()->rotation(), Quaternion::LookRotation(direction));
        speed *= engine::Mathf::Clamp(1 - angle / 180, 0.5f, 1.f);
    }
    return speed;
}

Quaternion ILocomotionSystem::UpdateRotation(Vector3 targetDirection) {
    CharacterLocomotion& loc = *characterLocomotion;
    engine::Transform* t = loc.characterController->transform();
    const Quaternion current = t->rotation();
    aimDirection = t->forward();
    movementDirection = IsZero(targetDirection) ? t->forward() : targetDirection.normalized();
    // Only the movement rule is built so far; the others keep the current rotation.
    using FD = CharacterLocomotion::FACE_DIRECTION;
    using OFD = CharacterLocomotion::OVERRIDE_FACE_DIRECTION;
    const bool byMovement = loc.overrideFaceDirection == OFD::None
                                ? loc.faceDirection == FD::MovementDirection
                                : loc.overrideFaceDirection == OFD::MovementDirection;
    const Vector3 flat = Flat(targetDirection);
    if (!byMovement || IsZero(flat)) return current;
    const Quaternion wanted = Quaternion::LookRotation(flat);
    aimDirection = wanted * Vector3::forward;
    return Quaternion::RotateTowards(current, wanted, loc.angularSpeed * Dt());
}

// ---- LocomotionSystemDirectional ----

ILocomotionSystem::LOCOMOTION_SYSTEM LocomotionSystemDirectional::Update() {
    ILocomotionSystem::Update();
    CharacterLocomotion& loc = *characterLocomotion;
    engine::CharacterController* cc = loc.characterController;
    if (!cc || !cc->enabled()) return LOCOMOTION_SYSTEM::CharacterController;

    Vector3 target = desiredDirection;
    const float speed = CalculateSpeed(target);
    Quaternion rotation = UpdateRotation(target);
    UpdateAnimationConstraints(target, rotation);
    UpdateSliding();

    Vector3 move = Vector3::ClampMagnitude(Flat(target), 1) * speed;
    if (isSliding) move = slideDirection;
    move = move + Vector3::up * loc.verticalSpeed;
    if (isDashing()) {
        move = dashVelocity;
        rotation = cc->transform()->rotation();
    }
    cc->Move(move * Dt());
    cc->transform()->SetRotation(rotation);
    return LOCOMOTION_SYSTEM::CharacterController;
}

// ---- LocomotionSystemRotation ----

ILocomotionSystem::LOCOMOTION_SYSTEM LocomotionSystemRotation::Update() {
    ILocomotionSystem::Update();
    CharacterLocomotion& loc = *characterLocomotion;
    engine::CharacterController* cc = loc.characterController;
    if (!cc) return LOCOMOTION_SYSTEM::CharacterController;
    engine::Transform* t = cc->transform();
    const float f = Vector3::Dot(t->forward(), desiredDirection);
    const float r = Vector3::Dot(t->right(), desiredDirection);
    pivotSpeed = std::abs(f) < ERROR_MARGIN ? 0 : (f < 0 ? (r >= 0 ? 1.f : -1.f) : r);
    const Quaternion rotation = UpdateRotation(desiredDirection);
    t->SetRotation(rotation);
    cc->Move(Vector3::up * loc.verticalSpeed * Dt());
    return LOCOMOTION_SYSTEM::CharacterController;
}

// ---- LocomotionSystemTarget ----

LocomotionSystemTarget::TargetRotation::TargetRotation(bool has, Vector3 direction) : hasRotation(has) {
    if (has && !IsZero(direction)) rotation = Quaternion::LookRotation(direction);
}

void LocomotionSystemTarget::SetTarget(Vector3 position, TargetRotation rotation, float threshold,
                                       std::function<void()> callback) {
    move = true;
    usingNavmesh = false;
    stopThreshold = std::max(threshold, STOP_THRESHOLD);
    onFinishCallback = std::move(callback);
    targetPosition = position;
    targetRotation = rotation;
}

ILocomotionSystem::LOCOMOTION_SYSTEM LocomotionSystemTarget::Update() {
    ILocomotionSystem::Update();
    CharacterLocomotion& loc = *characterLocomotion;
    engine::CharacterController* cc = loc.characterController;
    if (!cc) return LOCOMOTION_SYSTEM::CharacterController;
    engine::Transform* t = cc->transform();
    if (!move) {
        cc->Move(Vector3::up * loc.verticalSpeed * Dt());
        t->SetRotation(UpdateRotation(Vector3::zero));
        return LOCOMOTION_SYSTEM::CharacterController;
    }
    Vector3 direction = Flat(targetPosition - t->position()).normalized();
    const float speed = CalculateSpeed(direction);
    Quaternion rotation = UpdateRotation(direction);
    UpdateAnimationConstraints(direction, rotation);
    cc->Move((Flat(direction) * speed + Vector3::up * loc.verticalSpeed) * Dt());
    t->SetRotation(rotation);
    const float distance = Flat(targetPosition - t->position()).magnitude();
    if (distance <= stopThreshold) Stopping();
    else if (distance <= stopThreshold + SLOW_THRESHOLD) Slowing(distance);
    return LOCOMOTION_SYSTEM::CharacterController;
}

void LocomotionSystemTarget::Stopping() {
    CharacterLocomotion& loc = *characterLocomotion;
    if (onFinishCallback) {
        auto callback = std::move(onFinishCallback);
        onFinishCallback = nullptr;  // once, even if the callback sets a new target
        callback();
    }
    move = false;
    if (targetRotation.hasRotation && loc.faceDirection == CharacterLocomotion::FACE_DIRECTION::MovementDirection)
        loc.characterController->transform()->SetRotation(targetRotation.rotation);
}

void LocomotionSystemTarget::Slowing(float distance) {
    CharacterLocomotion& loc = *characterLocomotion;
    engine::Transform* t = loc.characterController->transform();
    Quaternion wanted = UpdateRotation(t->forward());
    if (targetRotation.hasRotation && loc.faceDirection == CharacterLocomotion::FACE_DIRECTION::MovementDirection)
        wanted = targetRotation.rotation;
    t->SetRotation(Quaternion::Lerp(t->rotation(), wanted, 1 - distance / (stopThreshold + SLOW_THRESHOLD)));
}

// ---- CharacterLocomotion ----

// Copies carry the settings; the running system and the owner are set up again.
CharacterLocomotion::CharacterLocomotion(const CharacterLocomotion& o) { *this = o; }

CharacterLocomotion& CharacterLocomotion::operator=(const CharacterLocomotion& o) {
    if (this == &o) return *this;
    isControllable = o.isControllable;
    isBusy = o.isBusy;
    runSpeed = o.runSpeed;
    angularSpeed = o.angularSpeed;
    gravity = o.gravity;
    maxFallSpeed = o.maxFallSpeed;
    canRun = o.canRun;
    canJump = o.canJump;
    jumpForce = o.jumpForce;
    jumpTimes = o.jumpTimes;
    timeBetweenJumps = o.timeBetweenJumps;
    pushForce = o.pushForce;
    overrideFaceDirection = o.overrideFaceDirection;
    faceDirection = o.faceDirection;
    canUseNavigationMesh = o.canUseNavigationMesh;
    return *this;
}

void CharacterLocomotion::Setup(Character* owner) {
    lastGroundTime = Now();
    lastJumpTime = Now();
    character = owner;
    characterController = owner ? owner->GetComponent<engine::CharacterController>() : nullptr;
    currentLocomotionType_ = LOCOMOTION_SYSTEM::CharacterController;
    SetDirectionalDirection(Vector3::zero);
}

void CharacterLocomotion::Update() {
    currentLocomotionType_ = LOCOMOTION_SYSTEM::CharacterController;
    if (system_) currentLocomotionType_ = system_->Update();
    UpdateVerticalSpeed(characterController && characterController->isGrounded());
    UpdateCharacterState(currentLocomotionType_);
}

void CharacterLocomotion::UpdateVerticalSpeed(bool isGrounded) {
    const float dt = Dt();
    verticalSpeed += gravity * dt;
    if (isGrounded) {
        if (Now() - lastGroundTime > dt + JUMP_COYOTE_TIME && character) character->onLand.Invoke(verticalSpeed);
        jumpChain = 0;
        lastGroundTime = Now();
        verticalSpeed = std::max(verticalSpeed, MAX_GROUND_VSPEED);
    }
    verticalSpeed = std::max(verticalSpeed, maxFallSpeed);
}

int CharacterLocomotion::Jump(float force) {
    const bool grounded = characterController && characterController->isGrounded();
    const bool pastCoyote = !grounded && Now() >= lastGroundTime + JUMP_COYOTE_TIME;
    const bool allowed = (!pastCoyote || jumpChain < jumpTimes) && lastJumpTime + timeBetweenJumps < Now() && canJump;
    if (!allowed) return -1;
    verticalSpeed = force;
    lastJumpTime = Now();
    if (character) character->onJump.Invoke(jumpChain);
    return ++jumpChain;
}

void CharacterLocomotion::SetDirectionalDirection(Vector3 direction) {
    ChangeLocomotionSystem<LocomotionSystemDirectional>()->SetDirection(direction);
}

void CharacterLocomotion::SetRotation(Vector3 direction) {
    ChangeLocomotionSystem<LocomotionSystemRotation>()->desiredDirection = direction;
}

void CharacterLocomotion::SetTarget(Vector3 position, LocomotionSystemTarget::TargetRotation rotation,
                                    float stopThreshold, std::function<void()> callback) {
    ChangeLocomotionSystem<LocomotionSystemTarget>()->SetTarget(position, rotation, stopThreshold, std::move(callback));
}

void CharacterLocomotion::Stop(LocomotionSystemTarget::TargetRotation rotation, std::function<void()> callback) {
    SetTarget(character ? character->transform()->position() : Vector3::zero, rotation, 0, std::move(callback));
}

void CharacterLocomotion::Dash(Vector3 direction, float impulse, float duration, float drag) {
    SetDirectionalDirection(Vector3::zero);
    system_->Dash(direction, impulse, duration, drag);
}

void CharacterLocomotion::Teleport(Vector3 position) {
    if (character) character->transform()->SetPosition(position);
}

void CharacterLocomotion::Teleport(Vector3 position, Quaternion rotation) {
    Teleport(position);
    if (character) character->transform()->SetRotation(rotation);
    // Only face the rotation: a standing direction made from it would walk the character off.
    SetDirectionalDirection(Vector3::zero);
    system_->movementDirection = rotation * Vector3::forward;
}

void CharacterLocomotion::SetIsControllable(bool value) {
    if (value == isControllable) return;
    isControllable = value;
    if (!value) SetDirectionalDirection(Vector3::zero);
    if (character) character->onIsControllable.Invoke(value);
}

void CharacterLocomotion::ChangeHeight(float height) {
    if (!characterController) return;
    characterController->height = height;
    characterController->center = Vector3(0, height * 0.5f, 0);
}

Vector3 CharacterLocomotion::GetAimDirection() const { return system_ ? system_->aimDirection : Vector3::zero; }
Vector3 CharacterLocomotion::GetMovementDirection() const {
    return system_ ? system_->movementDirection : Vector3::zero;
}

void CharacterLocomotion::UpdateCharacterState(LOCOMOTION_SYSTEM) {
    if (!character || !characterController) return;
    const Vector3 velocity = characterController->velocity();
    const bool grounded = characterController->isGrounded() || Now() - lastGroundTime < GROUND_TIME_OFFSET;
    Character::State& s = character->characterState;
    s.forwardSpeed = character->transform()->InverseTransformDirection(velocity);
    s.sidesSpeed = std::atan2(s.forwardSpeed.x, s.forwardSpeed.z);
    s.verticalSpeed = velocity.y;
    s.pivotSpeed = system_ ? system_->pivotSpeed : 0;
    s.isGrounded = grounded ? 1.f : 0.f;
    s.isSliding = system_ && system_->isSliding ? 1.f : 0.f;
    s.isDashing = system_ && system_->isDashing() ? 1.f : 0.f;
    s.normal = terrainNormal;
}

}  // namespace Orvane::Characters
