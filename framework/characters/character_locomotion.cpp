// Locomotion: the frame step, vertical speed and jumps, dashes and root movement, facing rules,
// slopes, and the directional, tank, rotation, target and follow systems.
#include "framework/characters/character_locomotion.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/math/mathf.h"
#include "engine/core/math/plane.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "framework/characters/character.h"
#include "framework/core/hooks.h"

namespace Orvane::Characters {

using engine::Quaternion;
using engine::Vector3;

namespace {
float Now() { return engine::Time::time(); }
float Dt() { return engine::Time::deltaTime(); }
Vector3 Flat(Vector3 v) { return Vector3::Scale(v, ILocomotionSystem::HORIZONTAL_PLANE); }
// The test is on squared length, so anything shorter than 0.00001 counts as zero. LookRotation
// needs a real direction, which is why callers test with this before building a rotation.
bool IsZero(Vector3 v) { return v.sqrMagnitude() < 1e-10f; }
using FD = CharacterLocomotion::FACE_DIRECTION;
using OFD = CharacterLocomotion::OVERRIDE_FACE_DIRECTION;

engine::Camera* HookedCamera() {
    Core::HookCamera* hook = Core::HookCamera::Instance();
    return hook ? hook->GetComponent<engine::Camera>() : nullptr;
}
// The cursor rules can fall back to the main camera, while the camera facing rule uses
// HookedCamera alone and keeps the current rotation when there is none.
engine::Camera* AnyCamera() {
    engine::Camera* camera = HookedCamera();
    return camera ? camera : engine::Camera::main();
}
}  // namespace

// ---- ILocomotionSystem ----

ILocomotionSystem::LOCOMOTION_SYSTEM ILocomotionSystem::Update() {
    // Systems call this base step before they move, so a root movement or dash that has just run
    // out no longer takes over the frame's move in MoveCollider.
    if (isRootMoving_ && Now() >= rootMoveStartTime + rootMoveDuration) isRootMoving_ = false;
    // The dash holds its starting velocity for the whole duration and only then decays, ending
    // once it is slower than a normal run. With drag 5 and a 0.02 s frame, each frame divides the
    // speed by 1.1, so a dash at 20 with runSpeed 4 needs 17 more frames to end.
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
    // With drag 5 and a 0.02 s frame the factor is ln(1.1) / 0.02, about 4.77, so an impulse of 3
    // starts the dash at about 14.3 units per second.
    dashVelocity = direction.normalized() * impulse * factor;
}

void ILocomotionSystem::RootMovement(float impulse, float duration, float gravityInfluence,
                                     const engine::FloatCurve& forward, const engine::FloatCurve& sides,
                                     const engine::FloatCurve& vertical) {
    isRootMoving_ = true;
    rootMoveImpulse = impulse;
    rootMoveDuration = duration;
    rootMoveGravity = gravityInfluence;
    rootMoveCurveForward = forward;
    rootMoveCurveSides = sides;
    rootMoveCurveVertical = vertical;
    rootMoveStartTime = Now();
    rootMoveDeltaForward = rootMoveDeltaSides = rootMoveDeltaVertical = 0;
}

void ILocomotionSystem::UpdateRootMovement() {
    CharacterLocomotion& loc = *characterLocomotion;
    engine::CharacterController* cc = loc.characterController;
    // The floor on the duration only prevents a division by zero. Time is normalised, so the same
    // curves can be stretched over any duration.
    const float t = (Now() - rootMoveStartTime) / std::max(rootMoveDuration, 1e-6f);
    const Vector3 wanted =
        Vector3(rootMoveCurveSides.Evaluate(t), rootMoveCurveVertical.Evaluate(t), rootMoveCurveForward.Evaluate(t)) *
        rootMoveImpulse;
    // The curves give the total displacement since the start, so each frame moves only by what was
    // added since the last one. With impulse 2 and a forward curve going from 0.25 to 0.30, the
    // totals are 0.5 and 0.6 and the step is 0.1.
    Vector3 step(wanted.x - rootMoveDeltaSides, wanted.y - rootMoveDeltaVertical, wanted.z - rootMoveDeltaForward);
    step = step + Vector3::up * loc.verticalSpeed * rootMoveGravity * Dt();
    // The step is in the character's own axes and is turned by its present rotation, so turning
    // during a root movement bends the path.
    const Vector3 world = cc->transform()->rotation() * step;
    rootMoveVelocity = Dt() > 0 ? world / Dt() : Vector3::zero;
    // This is already a displacement for the frame and must not be multiplied by the frame time
    // again. The totals stored below are the baseline for the next frame's difference.
    cc->Move(world);
    rootMoveDeltaSides = wanted.x;
    rootMoveDeltaVertical = wanted.y;
    rootMoveDeltaForward = wanted.z;
}

// Called by the code paths that move the collider themselves. An agent left enabled would compete
// for the same transform, so its position and up-axis control go off and then the component
// itself. A character without an agent is accepted.
void ILocomotionSystem::ReleaseAgent() {
    engine::NavMeshAgent* agent = characterLocomotion->navmeshAgent();
    if (!agent) return;
    agent->updatePosition = false;
    agent->updateUpAxis = false;
    if (agent->enabled()) agent->SetEnabled(false);
}

// The argument is a velocity, not a displacement. A slide replaces the requested move, but root
// movement overrides both slide and dash, and a dash overrides the slide. Gravity is added to
// ordinary moves and slides; a dash ignores it, and root movement applies its own share through
// rootMoveGravity.
bool ILocomotionSystem::MoveCollider(Vector3 move) {
    CharacterLocomotion& loc = *characterLocomotion;
    if (isSliding) move = slideDirection;
    move = move + Vector3::up * loc.verticalSpeed;
    if (isRootMoving_) {
        UpdateRootMovement();
        return true;
    }
    if (isDashing_) {
        loc.characterController->Move(dashVelocity * Dt());
        return false;
    }
    loc.characterController->Move(move * Dt());
    return true;
}

ILocomotionSystem::LOCOMOTION_SYSTEM ILocomotionSystem::StandStill() {
    CharacterLocomotion& loc = *characterLocomotion;
    ReleaseAgent();
    loc.characterController->Move(Vector3::up * loc.verticalSpeed * Dt());
    // With a zero direction the MovementDirection rule keeps the current rotation, while the
    // camera, target and cursor rules still turn the character on the spot.
    loc.characterController->transform()->SetRotation(UpdateRotation(Vector3::zero));
    return LOCOMOTION_SYSTEM::CharacterController;
}

void ILocomotionSystem::WalkStraightToward(Vector3 point) {
    CharacterLocomotion& loc = *characterLocomotion;
    ReleaseAgent();
    engine::Transform* t = loc.characterController->transform();
    // Height is dropped, so a point above or below does not shorten the horizontal step. Gravity
    // and the collider deal with the ground.
    Vector3 direction = Flat(point - t->position()).normalized();
    // Speed is taken before the rotation changes, so it reflects how far the character still has
    // to turn at the start of the frame. The constraints come afterwards because they may replace
    // both the direction and the rotation.
    const float speed = CalculateSpeed(direction);
    Quaternion rotation = UpdateRotation(direction);
    UpdateAnimationConstraints(direction, rotation);
    loc.characterController->Move((Flat(direction) * speed + Vector3::up * loc.verticalSpeed) * Dt());
    t->SetRotation(rotation);
}

// The result refers to one cached struct that the next call overwrites, and its target points into
// the CharacterLocomotion, so use it at once and do not keep it. The casts depend on both enums
// giving the same number to the same rule; a rule added to one must be added to the other.
const ILocomotionSystem::DirectionData& ILocomotionSystem::GetFaceDirection() {
    CharacterLocomotion& loc = *characterLocomotion;
    if (loc.overrideFaceDirection != OFD::None) {
        cacheDirectionData.direction = static_cast<int>(loc.overrideFaceDirection);
        cacheDirectionData.target = &loc.overrideFaceDirectionTarget;
    } else {
        cacheDirectionData.direction = static_cast<int>(loc.faceDirection);
        cacheDirectionData.target = &loc.faceDirectionTarget;
    }
    return cacheDirectionData;
}

// Both arguments are changed in place. KEEP_MOVEMENT turns a missing direction into a step
// forward, so the character keeps walking without input. KEEP_POSITION removes the horizontal move
// and the turn, but vertical speed is added later and still applies.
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
    // slidingSpeed holds the smoothing velocity between frames and belongs to this call alone.
    // Since isSliding flips at 0.5, a brief touch of a steep face does not start a slide, and a
    // brief loss of contact does not end one.
    slidingValue = engine::Mathf::SmoothDamp(slidingValue, goal, slidingSpeed, SLIDING_SMOOTH, INFINITY, Dt());
    isSliding = slidingValue > 0.5f;
    // Reflecting straight down off the ground gives a push away from the slope. For a 60 degree
    // slope the normal is (0.87, 0.5) and the result (0.87, -0.5), which at runSpeed 4 is about
    // 3.5 outward and 2 down.
    slideDirection = isSliding ? Vector3::Reflect(Vector3::down, loc.terrainNormal) * loc.runSpeed : Vector3::zero;
}

float ILocomotionSystem::CalculateSpeed(Vector3 direction) {
    const CharacterLocomotion& loc = *characterLocomotion;
    float speed = loc.canRun ? loc.runSpeed : loc.runSpeed * 0.5f;
    // The turning slowdown applies only when the character faces where it walks; under the other
    // rules strafing and backing up keep full speed. With runSpeed 4, a direction 45 degrees off
    // gives 4 * 0.75 = 3, and from 90 degrees on the factor stays at 0.5, giving 2.
    if (GetFaceDirection().direction == static_cast<int>(FD::MovementDirection) && !IsZero(direction)) {
        const float angle =
            Quaternion::Angle(loc.characterController->transform()->rotation(), Quaternion::LookRotation(direction));
        speed *= engine::Mathf::Clamp(1 - angle / 180, 0.5f, 1.f);
    }
    return speed;
}

// Returns this frame's rotation without applying it, so callers can still alter or drop it. It
// also refreshes aimDirection and movementDirection, which GetAimDirection and
// GetMovementDirection report, so the call matters even when its result is not used.
Quaternion ILocomotionSystem::UpdateRotation(Vector3 targetDirection) {
    CharacterLocomotion& loc = *characterLocomotion;
    engine::Transform* t = loc.characterController->transform();
    const Quaternion current = t->rotation();
    aimDirection = t->forward();
    movementDirection = IsZero(targetDirection) ? t->forward() : targetDirection.normalized();

    const DirectionData& face = GetFaceDirection();
    Vector3 look;  // stays zero when the rule keeps the current rotation
    switch (static_cast<FD>(face.direction)) {
        case FD::MovementDirection: look = Flat(targetDirection); break;
        case FD::CameraDirection:
            if (engine::Camera* camera = HookedCamera()) {
                aimDirection = camera->transform()->forward();
                look = Flat(aimDirection);
            }
            break;
        case FD::Target: {
            engine::GameObject* invoker = loc.character ? loc.character->gameObject() : nullptr;
            // The target pointer was filled by GetFaceDirection just above, so it is set here.
            // Only the flat part of the offset turns the character, which keeps it upright when
            // the target is higher or lower.
            aimDirection = face.target->GetPosition(invoker, Core::OffsetSpace::World) - t->position();
            look = Flat(aimDirection);
            break;
        }
        case FD::GroundPlaneCursor:
            if (engine::Camera* camera = AnyCamera()) {
                const engine::Ray ray = camera->ScreenPointToRay(engine::Input::mousePosition());
                // The cursor is projected onto a level plane at the character's own height, not
                // onto the scene. If the ray never meets that plane, for example when it points
                // above the horizon, look stays zero and the rotation is kept.
                const engine::Plane ground(Vector3::up, t->position());
                float enter = 0;
                if (ground.Raycast(ray, enter)) look = Flat(ray.GetPoint(enter) - t->position());
            }
            break;
        case FD::GroundPlaneCursorDelta: {
            Vector3 axes(engine::Input::GetAxisRaw(AXIS_MOUSE_X), 0, engine::Input::GetAxisRaw(AXIS_MOUSE_Y));
            // Small mouse movements are ignored, so a resting mouse keeps the last facing instead
            // of turning the character on noise.
            if (axes.magnitude() > 0.05f) {
                // The mouse axes are read relative to the camera, and the camera's tilt is
                // flattened out afterwards. With no camera they are taken as world axes.
                if (engine::Camera* camera = AnyCamera()) axes = camera->transform()->TransformDirection(axes);
                look = Flat(axes).normalized();
            }
            break;
        }
    }
    if (IsZero(look)) return current;
    const Quaternion wanted = Quaternion::LookRotation(look);
    // The aim is the facing the rule asks for, reached at once, while the body turns toward it at
    // a limited rate.
    aimDirection = wanted * Vector3::forward;
    // At 540 degrees per second and a 0.02 s frame the limit is 10.8 degrees, so a 90 degree turn
    // takes nine frames.
    return Quaternion::RotateTowards(current, wanted, loc.angularSpeed * Dt());
}

// ---- LocomotionSystemDirectional ----

ILocomotionSystem::LOCOMOTION_SYSTEM LocomotionSystemDirectional::Update() {
    ILocomotionSystem::Update();
    CharacterLocomotion& loc = *characterLocomotion;
    engine::CharacterController* cc = loc.characterController;
    // The dash and root movement timers have already advanced, so they keep running out while the
    // collider is disabled.
    if (!cc || !cc->enabled()) return LOCOMOTION_SYSTEM::CharacterController;
    ReleaseAgent();

    Vector3 target = desiredDirection;
    const float speed = CalculateSpeed(target);
    Quaternion rotation = UpdateRotation(target);
    UpdateAnimationConstraints(target, rotation);
    // This must come before MoveCollider, which reads isSliding and slideDirection for the same
    // frame.
    UpdateSliding();

    // Clamping keeps a partial input partial and cuts a diagonal of (1, 0, 1), length 1.41, back
    // to 1, so diagonals are not faster. During a dash the computed rotation is thrown away and
    // the present one written back.
    if (!MoveCollider(Vector3::ClampMagnitude(Flat(target), 1) * speed)) rotation = cc->transform()->rotation();
    cc->transform()->SetRotation(rotation);
    return LOCOMOTION_SYSTEM::CharacterController;
}

// ---- LocomotionSystemTank ----

ILocomotionSystem::LOCOMOTION_SYSTEM LocomotionSystemTank::Update() {
    ILocomotionSystem::Update();
    CharacterLocomotion& loc = *characterLocomotion;
    engine::CharacterController* cc = loc.characterController;
    if (!cc || !cc->enabled()) return LOCOMOTION_SYSTEM::CharacterController;
    ReleaseAgent();
    engine::Transform* t = cc->transform();

    Vector3 target = desiredDirection;
    const float speed = CalculateSpeed(target);
    // The constraints need a rotation to write to, but only the adjusted target is used here. The
    // turn comes from rotationY alone, so KEEP_POSITION stops the walking and not the turning.
    Quaternion unused = t->rotation();
    UpdateAnimationConstraints(target, unused);
    // This is the turn in degrees for this frame, and it also goes to the character state. A
    // rotationY of 1 at 540 degrees per second over 0.02 s gives 10.8.
    pivotSpeed = rotationY * loc.angularSpeed * Dt();
    const Quaternion turn = Quaternion::AngleAxis(pivotSpeed, Vector3::up);
    UpdateSliding();
    aimDirection = t->forward();
    movementDirection = IsZero(target) ? t->forward() : target.normalized();

    // Multiplying the turn on the left rotates about world up rather than the character's own
    // axis. MoveCollider returns false during a dash, which leaves the heading as it was.
    if (MoveCollider(target * speed)) t->SetRotation(turn * t->rotation());
    return LOCOMOTION_SYSTEM::CharacterController;
}

// ---- LocomotionSystemRotation ----

ILocomotionSystem::LOCOMOTION_SYSTEM LocomotionSystemRotation::Update() {
    ILocomotionSystem::Update();
    CharacterLocomotion& loc = *characterLocomotion;
    engine::CharacterController* cc = loc.characterController;
    if (!cc) return LOCOMOTION_SYSTEM::CharacterController;
    ReleaseAgent();
    engine::Transform* t = cc->transform();
    const float f = Vector3::Dot(t->forward(), desiredDirection);
    const float r = Vector3::Dot(t->right(), desiredDirection);
    // For a direction 30 degrees to the right, f is 0.87 and the value is r, 0.5. For one 120
    // degrees to the right, f is negative and the value is a full 1; to the left the sign flips.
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

// A new target replaces the old one together with its callback, which is dropped without being
// called. The straight line is the default, and usingNavmesh turns true only when the agent
// accepts a complete path.
void LocomotionSystemTarget::SetTarget(Vector3 position, TargetRotation rotation, float threshold,
                                       std::function<void()> callback) {
    move = true;
    usingNavmesh = false;
    // The floor lets callers pass 0: an exact hit on a point is unlikely in discrete steps, so
    // arrival needs some width.
    stopThreshold = std::max(threshold, STOP_THRESHOLD);
    onFinishCallback = std::move(callback);
    CharacterLocomotion& loc = *characterLocomotion;
    engine::NavMeshAgent* agent = loc.navmeshAgent();
    if (loc.canUseNavigationMesh && agent && loc.character) {
        engine::NavMeshHit hit;
        // The point moves to the mesh when one lies within 1 unit. The moved point is also what
        // the straight walk uses if no complete path is found.
        if (engine::NavMesh::SamplePosition(position, hit, 1, engine::NavMesh::AllAreas)) position = hit.position;
        const Vector3 from = loc.character->transform()->position();
        if (engine::NavMesh::CalculatePath(from, position, engine::NavMesh::AllAreas, path) &&
            path.status == engine::NavMeshPathStatus::PathComplete) {
            agent->updatePosition = true;
            agent->updateUpAxis = true;
            if (!agent->enabled()) agent->SetEnabled(true);
            agent->isStopped = false;
            // An agent that is not on the mesh cannot take the path: the straight line is left.
            usingNavmesh = agent->SetPath(path);
        }
    }
    targetPosition = position;
    targetRotation = rotation;
}

void LocomotionSystemTarget::SetTarget(const engine::Ray& ray, int layerMask, TargetRotation rotation, float threshold,
                                       std::function<void()> callback) {
    // Nearest first, so the first hit is the surface the ray meets.
    const auto hits =
        engine::Physics::RaycastAll(ray, engine::Mathf::Infinity, layerMask, engine::QueryTriggerInteraction::Ignore);
    // On a miss nothing changes and the callback is not called: a walk already under way in this
    // system continues, and a new system stays at rest because move is still false.
    if (hits.empty()) return;
    SetTarget(hits.front().point, rotation, threshold, std::move(callback));
}

ILocomotionSystem::LOCOMOTION_SYSTEM LocomotionSystemTarget::Update() {
    ILocomotionSystem::Update();
    CharacterLocomotion& loc = *characterLocomotion;
    engine::CharacterController* cc = loc.characterController;
    if (!cc) return LOCOMOTION_SYSTEM::CharacterController;
    engine::Transform* t = cc->transform();
    if (!move) {
        usingNavmesh = false;
        return StandStill();
    }
    if (usingNavmesh && loc.navmeshAgent()) return UpdateNavmesh();
    // The agent can vanish during a walk. The rest of the way is then walked in a straight line to
    // the same target.
    usingNavmesh = false;
    WalkStraightToward(targetPosition);
    // Measured after the move and without height, so a target point above or below the feet can
    // still be reached. With the smallest threshold, slowing starts at 1.05 and the walk ends at
    // 0.05.
    const float distance = Flat(targetPosition - t->position()).magnitude();
    if (distance <= stopThreshold) Stopping();
    else if (distance <= stopThreshold + SLOW_THRESHOLD) Slowing(distance);
    return LOCOMOTION_SYSTEM::CharacterController;
}

ILocomotionSystem::LOCOMOTION_SYSTEM LocomotionSystemTarget::UpdateNavmesh() {
    CharacterLocomotion& loc = *characterLocomotion;
    engine::NavMeshAgent* agent = loc.navmeshAgent();
    engine::Transform* t = loc.characterController->transform();
    if (agent->pathPending()) return LOCOMOTION_SYSTEM::NavigationMeshAgent;
    // An agent may drop its path once it has arrived. Being within STOP_THRESHOLD of the last
    // planned corner, or having that little distance remaining, then counts as arrival; otherwise
    // the agent is left alone this frame.
    if (!agent->hasPath() || agent->pathStatus() != engine::NavMeshPathStatus::PathComplete) {
        const Vector3 end = path.corners.empty() ? targetPosition : path.corners.back();
        const float distance = std::min(agent->remainingDistance(), Vector3::Distance(t->position(), end));
        if (distance < STOP_THRESHOLD && !agent->hasPath()) Stopping();
        return LOCOMOTION_SYSTEM::NavigationMeshAgent;
    }
    const float distance = agent->remainingDistance();
    // Passing the current forward makes the turning angle zero for an upright character, so the
    // agent gets the plain run or half speed without the turning slowdown.
    agent->speed = CalculateSpeed(t->forward());
    agent->angularSpeed = loc.angularSpeed;
    // KEEP_POSITION may have stopped the agent on the previous frame, so it is released again
    // before this frame's decision.
    agent->isStopped = false;
    // The agent turns the character while it walks; slowing and stopping turn it to the final
    // rotation, which the agent would otherwise turn back toward its velocity.
    agent->updateRotation = distance > stopThreshold + SLOW_THRESHOLD;
    if (distance <= stopThreshold) {
        Stopping();
    } else if (distance <= stopThreshold + SLOW_THRESHOLD) {
        Slowing(distance);
    } else {
        t->SetRotation(UpdateRotation(agent->desiredVelocity()));
        if (loc.animatorConstraint == CharacterLocomotion::ANIM_CONSTRAINT::KEEP_MOVEMENT) {
            // With KEEP_MOVEMENT an agent standing still is pushed one frame's walk forward, so
            // the body does not stay in place while the constraint asks for movement.
            if (IsZero(agent->velocity())) agent->Warp(t->position() + t->forward() * agent->speed * Dt());
        } else if (loc.animatorConstraint == CharacterLocomotion::ANIM_CONSTRAINT::KEEP_POSITION) {
            agent->isStopped = true;
        }
    }
    return LOCOMOTION_SYSTEM::NavigationMeshAgent;
}

void LocomotionSystemTarget::Stopping() {
    CharacterLocomotion& loc = *characterLocomotion;
    if (engine::NavMeshAgent* agent = loc.navmeshAgent(); agent && agent->enabled()) agent->isStopped = true;
    // The callback may switch the character to another system, which destroys this one. The local
    // variable keeps the function alive while it runs, and neither this method nor its callers may
    // touch members after the call.
    auto callback = std::move(onFinishCallback);
    onFinishCallback = nullptr;  // once, even if the callback sets a new target
    move = false;
    // The final rotation is set outright, finishing whatever turn Slowing left over. Under another
    // facing rule it is ignored, since that rule would turn the character away again next frame.
    if (targetRotation.hasRotation && loc.faceDirection == CharacterLocomotion::FACE_DIRECTION::MovementDirection)
        loc.characterController->transform()->SetRotation(targetRotation.rotation);
    // Last, so that a callback that sends the character on to a new target is not undone here.
    if (callback) callback();
}

void LocomotionSystemTarget::Slowing(float distance) {
    CharacterLocomotion& loc = *characterLocomotion;
    engine::Transform* t = loc.characterController->transform();
    Quaternion wanted = UpdateRotation(t->forward());
    if (targetRotation.hasRotation && loc.faceDirection == CharacterLocomotion::FACE_DIRECTION::MovementDirection)
        wanted = targetRotation.rotation;
    // The weight grows as the character closes in. With a threshold of 0.05 it is 0 at distance
    // 1.05 and 0.5 at 0.525. It is applied to the current rotation every frame, so the turn builds
    // up.
    t->SetRotation(Quaternion::Lerp(t->rotation(), wanted, 1 - distance / (stopThreshold + SLOW_THRESHOLD)));
}

// ---- LocomotionSystemFollow ----

void LocomotionSystemFollow::SetFollow(engine::Transform* target, float min, float max) {
    targetTransform = target;
    minRadius = min;
    maxRadius = max;
    // Following starts again from rest, so a target inside the outer radius causes no movement
    // yet. With radii 2 and 5 the character sets off at 5, walks until 2, then waits until the gap
    // is 5 again. Keep min below max, or it would start and stop on alternate frames.
    isFollowing = false;
    usingNavmesh = characterLocomotion->canUseNavigationMesh && characterLocomotion->navmeshAgent();
    hasDestination_ = false;
}

ILocomotionSystem::LOCOMOTION_SYSTEM LocomotionSystemFollow::Update() {
    ILocomotionSystem::Update();
    CharacterLocomotion& loc = *characterLocomotion;
    engine::CharacterController* cc = loc.characterController;
    if (!cc) return LOCOMOTION_SYSTEM::CharacterController;
    engine::Transform* t = cc->transform();
    engine::Transform* target = targetTransform.Get();
    // The -1 stands for a missing target and is never compared as a distance, because both tests
    // below check the target first.
    const float distance = target ? Vector3::Distance(t->position(), target->position()) : -1;
    if (isFollowing && (!target || distance <= minRadius)) {
        isFollowing = false;
    } else if (!isFollowing && target && distance >= maxRadius) {
        isFollowing = true;
        hasDestination_ = false;
    }

    engine::NavMeshAgent* agent = usingNavmesh ? loc.navmeshAgent() : nullptr;
    // Past this return the target is known to exist: a lost target has cleared isFollowing above,
    // and following can only begin with one.
    if (!isFollowing) {
        if (agent && agent->enabled()) agent->isStopped = true;
        return StandStill();
    }
    if (agent) {
        Vector3 goal = target->position();
        engine::NavMeshHit hit;
        if (engine::NavMesh::SamplePosition(goal, hit, 1, engine::NavMesh::AllAreas)) goal = hit.position;
        agent->updatePosition = true;
        agent->updateUpAxis = true;
        if (!agent->enabled()) agent->SetEnabled(true);
        agent->speed = CalculateSpeed(t->forward());
        agent->angularSpeed = loc.angularSpeed;
        agent->isStopped = false;
        agent->updateRotation = true;
        // Replanned only when the target has moved on, not every frame.
        if (!hasDestination_ || Vector3::Distance(goal, lastDestination_) > 0.1f) {
            // A refused destination leaves hasDestination_ false, so the request is repeated next
            // frame. Starting to follow clears it too, because the agent was disabled while the
            // character stood still.
            hasDestination_ = agent->SetDestination(goal);
            lastDestination_ = goal;
        }
        t->SetRotation(UpdateRotation(agent->desiredVelocity()));
        return LOCOMOTION_SYSTEM::NavigationMeshAgent;
    }
    WalkStraightToward(target->position());
    return LOCOMOTION_SYSTEM::CharacterController;
}

// ---- CharacterLocomotion ----

// Copies carry the settings; the running system and the owner are set up again.
CharacterLocomotion::CharacterLocomotion(const CharacterLocomotion& o) { *this = o; }

// Vertical speed, timers, the jump chain, terrain normal and animator constraint are not copied,
// so the receiver keeps its own. The list is written by hand, and a new setting is lost in copies
// unless it is added here.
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
    overrideFaceDirectionTarget = o.overrideFaceDirectionTarget;
    faceDirection = o.faceDirection;
    faceDirectionTarget = o.faceDirectionTarget;
    canUseNavigationMesh = o.canUseNavigationMesh;
    return *this;
}

void CharacterLocomotion::Setup(Character* owner) {
    // Starting both clocks now means that the first contact with the ground is not reported as a
    // landing, and that the first jump has to wait for timeBetweenJumps.
    lastGroundTime = Now();
    lastJumpTime = Now();
    character = owner;
    characterController = owner ? owner->GetComponent<engine::CharacterController>() : nullptr;
    currentLocomotionType_ = LOCOMOTION_SYSTEM::CharacterController;
    // The owner and the collider must be set before this, because the agent is looked up on the
    // one and sized from the other. The next call installs the directional system, so system_ is
    // set once Setup returns.
    GenerateNavmeshAgent();
    SetDirectionalDirection(Vector3::zero);
}

// The system moves with the vertical speed left by the previous frame or by Jump, and gravity is
// added afterwards. The ground test therefore sees the result of this frame's move, and a jump
// gets its full force on its first step.
void CharacterLocomotion::Update() {
    currentLocomotionType_ = LOCOMOTION_SYSTEM::CharacterController;
    if (system_) currentLocomotionType_ = system_->Update();
    // The engine's navigation mesh has no off-mesh links: an agent's character is always on the mesh.
    if (currentLocomotionType_ == LOCOMOTION_SYSTEM::NavigationMeshAgent) UpdateVerticalSpeed(true);
    else UpdateVerticalSpeed(characterController && characterController->isGrounded());
    UpdateCharacterState(currentLocomotionType_);
}

void CharacterLocomotion::GenerateNavmeshAgent() {
    if (!canUseNavigationMesh || !character) return;
    auto* agent = character->GetComponent<engine::NavMeshAgent>();
    if (!agent) agent = character->gameObject()->AddComponent<engine::NavMeshAgent>();
    agent->updatePosition = false;
    agent->updateRotation = false;
    agent->updateUpAxis = false;
    // Matching the agent to the collider lets planned paths respect the body's size. A later
    // change of height goes through ChangeHeight, which updates both.
    if (characterController) {
        agent->radius = characterController->radius;
        agent->height = characterController->height;
    }
    navmeshAgent_ = agent;
}

engine::NavMeshAgent* CharacterLocomotion::navmeshAgent() const { return navmeshAgent_.Get(); }

void CharacterLocomotion::UpdateVerticalSpeed(bool isGrounded) {
    const float dt = Dt();
    verticalSpeed += gravity * dt;
    if (isGrounded) {
        // Landing is reported only after more than 0.3 s plus one frame off the ground, so steps
        // and small bumps stay silent. It must run before the two resets below: they would erase
        // the time in the air and the impact speed handed to listeners.
        if (Now() - lastGroundTime > dt + JUMP_COYOTE_TIME && character) character->onLand().Invoke(verticalSpeed);
        jumpChain = 0;
        lastGroundTime = Now();
        // Speeds down are negative, so max limits the fall. On the ground gravity would otherwise
        // pile up without end; holding -9.8 still presses the collider down, and a positive jump
        // speed passes unchanged.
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
    // Listeners get the index before counting, 0 for the first jump, while the caller gets 1.
    if (character) character->onJump().Invoke(jumpChain);
    return ++jumpChain;
}

// A directional system already in place is kept, so calling this every frame does not interrupt a
// dash or slide. Coming from another system, it drops that system's target or follow state, and a
// pending arrival callback is never called.
void CharacterLocomotion::SetDirectionalDirection(Vector3 direction) {
    ChangeLocomotionSystem<LocomotionSystemDirectional>()->SetDirection(direction);
}

void CharacterLocomotion::SetTankDirection(Vector3 direction, float rotationY) {
    auto* tank = ChangeLocomotionSystem<LocomotionSystemTank>();
    tank->desiredDirection = direction;
    tank->rotationY = rotationY;
}

void CharacterLocomotion::SetRotation(Vector3 direction) {
    ChangeLocomotionSystem<LocomotionSystemRotation>()->desiredDirection = direction;
}

void CharacterLocomotion::SetTarget(Vector3 position, LocomotionSystemTarget::TargetRotation rotation,
                                    float stopThreshold, std::function<void()> callback) {
    ChangeLocomotionSystem<LocomotionSystemTarget>()->SetTarget(position, rotation, stopThreshold, std::move(callback));
}

void CharacterLocomotion::SetTarget(const engine::Ray& ray, int layerMask,
                                    LocomotionSystemTarget::TargetRotation rotation, float stopThreshold,
                                    std::function<void()> callback) {
    ChangeLocomotionSystem<LocomotionSystemTarget>()->SetTarget(ray, layerMask, rotation, stopThreshold,
                                                                std::move(callback));
}

void CharacterLocomotion::FollowTarget(engine::Transform* target, float minRadius, float maxRadius) {
    ChangeLocomotionSystem<LocomotionSystemFollow>()->SetFollow(target, minRadius, maxRadius);
}

void CharacterLocomotion::Stop(LocomotionSystemTarget::TargetRotation rotation, std::function<void()> callback) {
    // Stopping is a walk to the present position, so the final rotation and the callback go
    // through the normal arrival code in a later Update, not inside this call.
    SetTarget(character ? character->transform()->position() : Vector3::zero, rotation, 0, std::move(callback));
}

void CharacterLocomotion::Dash(Vector3 direction, float impulse, float duration, float drag) {
    // This ends any walk or follow and leaves a system that carries out dashes, with no direction
    // to resume when the dash is over. The dash state lives in that system, so switching to
    // another kind partway cuts it short.
    SetDirectionalDirection(Vector3::zero);
    system_->Dash(direction, impulse, duration, drag);
}

void CharacterLocomotion::RootMovement(float impulse, float duration, float gravityInfluence,
                                       const engine::FloatCurve& acForward, const engine::FloatCurve& acSides,
                                       const engine::FloatCurve& acVertical) {
    SetDirectionalDirection(Vector3::zero);
    system_->RootMovement(impulse, duration, gravityInfluence, acForward, acSides, acVertical);
}

void CharacterLocomotion::Teleport(Vector3 position) {
    engine::NavMeshAgent* agent = navmeshAgent();
    // While the agent drives the character it must be warped, or it would pull the transform back
    // to its own position. Otherwise the transform is set directly.
    if (agent && agent->enabled() && currentLocomotionType_ == LOCOMOTION_SYSTEM::NavigationMeshAgent) {
        agent->Warp(position);
    } else if (character) {
        character->transform()->SetPosition(position);
    }
}

void CharacterLocomotion::Teleport(Vector3 position, Quaternion rotation) {
    Teleport(position);
    if (character) character->transform()->SetRotation(rotation);
    // Only face the rotation: a standing direction made from it would walk the character off.
    SetDirectionalDirection(Vector3::zero);
    // Set by hand so that GetMovementDirection gives the new heading at once, before the next
    // Update works it out from the transform.
    system_->movementDirection = rotation * Vector3::forward;
}

void CharacterLocomotion::SetIsControllable(bool value) {
    // Setting the same value again neither stops the character nor repeats the event. When control
    // is taken away, movement is cleared before listeners are told.
    if (value == isControllable) return;
    isControllable = value;
    if (!value) SetDirectionalDirection(Vector3::zero);
    if (character) character->onIsControllable.Invoke(value);
}

void CharacterLocomotion::ChangeHeight(float height) {
    if (!characterController) return;
    characterController->height = height;
    // Half the height keeps the bottom of the capsule at the character's origin: height 2 is
    // centred at 1, height 1.2 at 0.6. Without this, a change of height would lift the feet or
    // sink them into the ground.
    characterController->center = Vector3(0, height * 0.5f, 0);
    if (engine::NavMeshAgent* agent = navmeshAgent()) agent->height = height;
}

Vector3 CharacterLocomotion::GetAimDirection() const { return system_ ? system_->aimDirection : Vector3::zero; }
Vector3 CharacterLocomotion::GetMovementDirection() const {
    return system_ ? system_->movementDirection : Vector3::zero;
}

void CharacterLocomotion::UpdateCharacterState(LOCOMOTION_SYSTEM type) {
    if (!character || !characterController) return;
    Vector3 velocity = characterController->velocity();
    // A short grace of 0.1 s hides single frames in which the collider loses contact, so the
    // reported state does not flicker on uneven ground.
    bool grounded = characterController->isGrounded() || Now() - lastGroundTime < GROUND_TIME_OFFSET;
    if (type == LOCOMOTION_SYSTEM::NavigationMeshAgent) {
        // When the agent does the moving, the collider's own velocity need not show it, so the
        // agent's is used unless it is zero.
        if (engine::NavMeshAgent* agent = navmeshAgent(); agent && !IsZero(agent->velocity())) velocity = agent->velocity();
        grounded = true;  // no off-mesh links
    }
    Character::State& s = character->characterState;
    s.forwardSpeed = character->transform()->InverseTransformDirection(velocity);
    // Despite its name this is an angle in radians between forward and the direction of travel: 0
    // straight ahead, about 1.57 for a pure step to the right and -1.57 to the left.
    s.sidesSpeed = std::atan2(s.forwardSpeed.x, s.forwardSpeed.z);
    s.verticalSpeed = velocity.y;
    s.pivotSpeed = system_ ? system_->pivotSpeed : 0;
    s.isGrounded = grounded ? 1.f : 0.f;
    s.isSliding = system_ && system_->isSliding ? 1.f : 0.f;
    s.isDashing = system_ && system_->isDashing() ? 1.f : 0.f;
    s.normal = terrainNormal;
}

}  // namespace Orvane::Characters
