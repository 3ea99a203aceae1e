// The character actions: what each does to the character its selector yields.
#include "framework/character_actions/character_actions.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/game_object.h"
#include "engine/core/routine.h"
#include "engine/core/scheduler.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/physics/character_controller.h"
#include "framework/characters/animation/character_animator.h"
#include "framework/characters/animation/character_state.h"
#include "framework/characters/character_head_track.h"
#include "framework/core/hooks.h"

namespace Orvane::Characters {

using engine::Vector3;

// Each class marked ENGINE_OBJECT in the matching header has a line here with its dotted name.
ENGINE_DEFINE_TYPE(ActionCharacterDash, "Orvane.Characters.ActionCharacterDash") {}
ENGINE_DEFINE_TYPE(ActionCharacterDirection, "Orvane.Characters.ActionCharacterDirection") {}
ENGINE_DEFINE_TYPE(ActionCharacterFollow, "Orvane.Characters.ActionCharacterFollow") {}
ENGINE_DEFINE_TYPE(ActionCharacterMoveTo, "Orvane.Characters.ActionCharacterMoveTo") {}
ENGINE_DEFINE_TYPE(ActionCharacterProperies, "Orvane.Characters.ActionCharacterProperies") {}
ENGINE_DEFINE_TYPE(ActionCharacterRagdoll, "Orvane.Characters.ActionCharacterRagdoll") {}
ENGINE_DEFINE_TYPE(ActionCharacterRotateTowards, "Orvane.Characters.ActionCharacterRotateTowards") {}
ENGINE_DEFINE_TYPE(ActionCharacterTeleport, "Orvane.Characters.ActionCharacterTeleport") {}
ENGINE_DEFINE_TYPE(ActionCharacterMount, "Orvane.Characters.ActionCharacterMount") {}
ENGINE_DEFINE_TYPE(ActionPlayerMovementInput, "Orvane.Characters.ActionPlayerMovementInput") {}
ENGINE_DEFINE_TYPE(ActionHeadTrack, "Orvane.Characters.ActionHeadTrack") {}

Character* ResolveCharacter(Core::TargetCharacter& selector, engine::GameObject* invoker) {
    // The selector may yield another type or nothing at all; the cast turns both into null, which
    // each caller checks.
    return dynamic_cast<Character*>(selector.GetCharacter(invoker));
}

// ---- dash ----

ActionCharacterDash::Clip ActionCharacterDash::ChooseClip(Vector3 dash, Vector3 forward) {
    // Both vectors are flattened first, so slopes and jumps do not affect the choice. The angle
    // runs from the dash to the facing; swapping the arguments would flip its sign and exchange
    // Left and Right.
    const float a = Vector3::SignedAngle(Vector3::Scale(dash, PLANE), Vector3::Scale(forward, PLANE), Vector3::up);
    // The edges belong to Forward and Backward: 45 and -45 give Forward, 135 and -135 give
    // Backward, while 90 gives Left and -90 gives Right.
    if (a >= -45 && a <= 45) return Clip::Forward;
    if (a > 45 && a < 135) return Clip::Left;
    if (a > -135 && a < -45) return Clip::Right;
    return Clip::Backward;
}

bool ActionCharacterDash::InstantExecute(engine::GameObject* invoker, const Core::ActionArray&, int) {
    Character* c = ResolveCharacter(character, invoker);
    if (!c) return true;
    Vector3 d;
    ILocomotionSystem* system = c->characterLocomotion.currentLocomotionSystem();
    // Without an active locomotion system there is no movement to follow, so the movement modes
    // get a zero direction.
    const Vector3 movement = system ? system->movementDirection : Vector3::zero;
    const Vector3 here = c->transform()->position();
    switch (direction) {
        // Keeps the vertical part of the movement, which the two target modes remove.
        case Direction::CharacterMovement3D: d = movement; break;
        case Direction::TowardsTarget:
            // Dropping the height keeps the dash level: a target 3 across, 2 up and 4 ahead gives
            // (3, 0, 4), normalized below to (0.6, 0, 0.8).
            if (engine::Transform* t = target.GetTransform(invoker)) d = Vector3::Scale(t->position() - here, PLANE);
            break;
        case Direction::TowardsPosition:
            d = Vector3::Scale(position.GetPosition(invoker, Core::OffsetSpace::World) - here, PLANE);
            break;
        // The sidescroll modes keep height and one horizontal axis: XY removes z, and ZY below
        // removes x.
        case Direction::MovementSidescrollXY: d = Vector3::Scale(movement, {1, 1, 0}); break;
        case Direction::MovementSidescrollZY: d = Vector3::Scale(movement, {0, 1, 1}); break;
    }
    // Taken before the dash starts, so it reflects the facing at the moment of the request. The
    // direction is not yet normalized, which an angle does not need.
    const Clip clip = ChooseClip(d, c->transform()->forward());
    // A refused dash ends here: lastClip keeps its value from the last accepted one, and no
    // gesture plays.
    if (!c->Dash(d.normalized(), impulse.GetValue(invoker), duration.GetValue(invoker), drag)) return true;
    lastClip = clip;
    const std::string& path = clip == Clip::Forward    ? dashClipForward
                              : clip == Clip::Backward ? dashClipBackward
                              : clip == Clip::Right    ? dashClipRight
                                                       : dashClipLeft;
    // The gesture is an extra. With no animator or no clip for this side, the character still
    // dashes, only without the animation.
    if (CharacterAnimator* a = c->GetCharacterAnimator())
        if (engine::AnimationClip* played = LoadCharacterClip(path, "ActionCharacterDash"))
            a->CrossFadeGesture(played, 1, nullptr, 0.05f, 0.5f);
    return true;
}

// ---- facing ----

bool ActionCharacterDirection::InstantExecute(engine::GameObject* invoker, const Core::ActionArray&, int) {
    Character* c = ResolveCharacter(character, invoker);
    if (!c) return true;
    // Set for every mode, while faceDirectionTarget is touched only for Target, so other modes
    // leave the former target in place.
    c->characterLocomotion.faceDirection = direction;
    if (direction == CharacterLocomotion::FACE_DIRECTION::Target) {
        // A fresh selector per run: the authored one keeps naming the invoker, so each run
        // faces its own invoker rather than the first one's.
        lastSelector = directionTarget;
        // Invoker is the only choice rewritten, into a plain Transform one, because the locomotion
        // is given the selector without the invoker. Any other choice is passed on as authored.
        if (directionTarget.target == Core::TargetPosition::Target::Invoker) {
            lastSelector.target = Core::TargetPosition::Target::Transform;
            lastSelector.targetTransform = invoker ? invoker->transform() : nullptr;
        }
        c->characterLocomotion.faceDirectionTarget = lastSelector;
    }
    return true;
}

// ---- follow ----

bool ActionCharacterFollow::InstantExecute(engine::GameObject* invoker, const Core::ActionArray&, int) {
    Character* c = ResolveCharacter(character, invoker);
    if (!c) return true;
    // StopFollow sends a null transform. A Follow whose target resolves to nothing therefore makes
    // the same call as StopFollow.
    engine::Transform* t = actionType == ActionType::Follow ? followTarget.GetTransform(invoker) : nullptr;
    c->characterLocomotion.FollowTarget(t, followMinRadius, followMaxRadius);
    return true;
}

// ---- move to ----

ActionCharacterMoveTo::Destination ActionCharacterMoveTo::GetTarget(Character& c, engine::GameObject* invoker) const {
    // Each branch below fills in a point. Only a marker also supplies a rotation, so other
    // destinations leave the rotation as constructed.
    Destination d;
    // Shared by the Marker setting and by a variable whose object carries a marker, so both arrive
    // facing the marker's forward and with its threshold.
    const auto useMarker = [&d](const NavigationMarker& m) {
        d.point = m.transform()->position();
        d.rotation = LocomotionSystemTarget::TargetRotation(true, m.transform()->forward());
        d.stopThreshold = m.stopThreshold;
    };
    switch (moveTo) {
        case MOVE_TO::Position: d.point = position; break;
        // An empty setting stays where the character is.
        case MOVE_TO::Transform: d.point = transform ? transform->position() : c.transform()->position(); break;
        case MOVE_TO::Marker:
            if (const NavigationMarker* m = marker.Get())
                useMarker(*m);
            else
                d.point = c.transform()->position();
            break;
        case MOVE_TO::Variable: {
            const engine::Value value = variable.Get(invoker);
            // A vector is taken as the point itself; an object is reduced to a game object, and a
            // marker on it wins over its bare position.
            if (value.Is(engine::Value::Kind::Vector3)) {
                d.point = value.Get<Vector3>();
            } else if (value.Is(engine::Value::Kind::Object) || value.IsNone()) {
                auto* go = dynamic_cast<engine::GameObject*>(value.GetObject());
                // A variable may hold a component instead of a game object; its owner is used
                // then, so either works as a destination.
                if (!go && value.Is(engine::Value::Kind::Object) && !value.IsNone())
                    if (auto* comp = dynamic_cast<engine::Component*>(value.GetObject())) go = comp->gameObject();
                // An empty variable, or an object that is neither kind, makes the character's own
                // position the destination.
                if (!go)
                    d.point = c.transform()->position();
                else if (const auto* m = go->GetComponent<NavigationMarker>())
                    useMarker(*m);
                else
                    d.point = go->transform()->position();
            }
            break;
        }
    }
    // The larger threshold wins. A marker at 0.5 with an action at 2 stops within 2; with a marker
    // at 3 the action's 2 has no effect.
    d.stopThreshold = std::max(d.stopThreshold, stopThreshold);
    return d;
}

bool ActionCharacterMoveTo::InstantExecute(engine::GameObject* invoker, const Core::ActionArray&, int) {
    // Leaves before anything is resolved, since Execute picks the character and destination
    // itself; going on would give the order twice.
    if (waitUntilArrives) return false;
    Character* c = ResolveCharacter(target, invoker);
    if (!c) return true;
    const Destination d = GetTarget(*c, invoker);
    // No arrival callback and no change of control here: nothing stays behind to react to the
    // first or undo the second.
    c->characterLocomotion.SetTarget(d.point, d.rotation, d.stopThreshold);
    return true;
}

engine::Routine ActionCharacterMoveTo::Execute(engine::GameObject* invoker, const Core::ActionArray&, int) {
    // Clears a Stop left from an earlier run, which would otherwise end the loop before its first
    // step.
    forceStop_ = false;
    bool cancelled = false;
    if (Character* c = ResolveCharacter(target, invoker)) {
        // Kept in a member so that Stop can reach the same character, and so that the loop can
        // tell when it is gone.
        character_ = c;
        const Destination d = GetTarget(*c, invoker);
        // Must be read before control is taken away on the next line, or false would be saved and
        // the character would stay uncontrollable afterwards.
        wasControllable_ = c->characterLocomotion.isControllable;
        c->characterLocomotion.SetIsControllable(false);
        // Raised before SetTarget, so that a callback that ran during that call would not have its
        // false overwritten.
        isCharacterMoving_ = true;
        c->characterLocomotion.SetTarget(d.point, d.rotation, d.stopThreshold,
                                         [this] { isCharacterMoving_ = false; });
        const double start = engine::Time::timeAsDouble();
        // Three ways out besides a cancel: arrival through the callback, a Stop, or the character
        // no longer existing.
        while (isCharacterMoving_ && !forceStop_ && character_) {
            // Input counts only once cancelDelay has passed. With a delay of 1 and a start at
            // 20.0, a key held at 20.5 is ignored, but still ends the move if it is down at 21.0.
            if (cancelable && engine::Time::timeAsDouble() - start >= cancelDelay &&
                (engine::Input::anyKey() || engine::Input::GetMouseButton(0) || engine::Input::GetMouseButton(1) ||
                 engine::Input::GetMouseButton(2))) {
                cancelled = true;
                break;
            }
            // Gives up the turn for one step, then the conditions are looked at again.
            co_yield nullptr;
        }
        // Looked up again, as the character may have gone while the routine was suspended. The
        // local pointer c is not used past the wait for that reason.
        if (Character* alive = character_.Get()) {
            alive->characterLocomotion.SetIsControllable(wasControllable_);
            // A cancelled move stops where it is instead of walking on without the action.
            if (cancelled) alive->characterLocomotion.Stop();
        }
    }
    // The largest index ends the list.
    co_yield cancelled ? std::numeric_limits<int>::max() : 0;
}

// Gives control back and halts the character at once instead of waiting for the routine to resume.
// If the routine does resume, forceStop_ ends its loop, and it writes the same saved control value
// again.
void ActionCharacterMoveTo::Stop() {
    forceStop_ = true;
    if (Character* c = character_.Get()) {
        c->characterLocomotion.SetIsControllable(wasControllable_);
        c->characterLocomotion.Stop();
    }
}

// ---- properties ----

bool ActionCharacterProperies::InstantExecute(engine::GameObject* invoker, const Core::ActionArray&, int) {
    Character* c = ResolveCharacter(target, invoker);
    if (!c) return true;
    CharacterLocomotion& l = c->characterLocomotion;
    // One property per run, and only the value that property needs is evaluated. IsControllable
    // and Height go through methods of the locomotion; the rest are written directly to its
    // fields.
    switch (changeProperty) {
        case CHANGE_PROPERTY::IsControllable: l.SetIsControllable(valueBool.GetValue(invoker)); break;
        case CHANGE_PROPERTY::CanRun: l.canRun = valueBool.GetValue(invoker); break;
        case CHANGE_PROPERTY::SetRunSpeed: l.runSpeed = valueNumber.GetValue(invoker); break;
        case CHANGE_PROPERTY::Height: l.ChangeHeight(valueNumber.GetValue(invoker)); break;
        case CHANGE_PROPERTY::JumpForce: l.jumpForce = valueNumber.GetValue(invoker); break;
        // The one number read as an integer, being a count of jumps.
        case CHANGE_PROPERTY::JumpTimes: l.jumpTimes = valueNumber.GetInt(invoker); break;
        case CHANGE_PROPERTY::Gravity: l.gravity = valueNumber.GetValue(invoker); break;
        case CHANGE_PROPERTY::MaxFallSpeed: l.maxFallSpeed = valueNumber.GetValue(invoker); break;
        case CHANGE_PROPERTY::CanJump: l.canJump = valueBool.GetValue(invoker); break;
    }
    return true;
}

// ---- ragdoll ----

bool ActionCharacterRagdoll::InstantExecute(engine::GameObject* invoker, const Core::ActionArray&, int) {
    Character* c = ResolveCharacter(character, invoker);
    if (!c) return true;
    // autoRecover has a meaning only on the way into the ragdoll; recovering passes false for
    // both.
    if (turnTo == Operation::Ragdoll)
        c->SetRagdoll(true, autoRecover);
    else
        c->SetRagdoll(false, false);
    return true;
}

// ---- rotate towards ----

bool ActionCharacterRotateTowards::InstantExecute(engine::GameObject* invoker, const Core::ActionArray&, int) {
    Character* c = ResolveCharacter(character, invoker);
    // Stored even when null, and the duration zeroed with it, so that Execute does not act on the
    // character or the wait of a previous run.
    cacheCharacter = c;
    duration = 0;
    if (!c) return false;  // the routine ends at once
    CharacterLocomotion& l = c->characterLocomotion;
    // Saved ahead of the call below, which would otherwise make it false for good. Execute puts it
    // back after the turn.
    wasControllable = l.isControllable;
    l.SetIsControllable(false);
    // Height is removed so that the character turns about the vertical only, and does not tilt
    // towards a higher or lower target.
    const Vector3 d = Vector3::Scale(target.GetPosition(invoker, Core::OffsetSpace::World) - c->transform()->position(),
                                     PLANE)
                          .normalized();
    // An estimate of how long the turn takes: 90 degrees at an angular speed of 180 gives 0.5
    // seconds. A speed of zero or less leaves 0 and avoids the division.
    if (l.angularSpeed > 0) duration = Vector3::Angle(c->transform()->forward(), d) / l.angularSpeed;
    l.SetRotation(d);
    // Also false after a successful start, as Execute must follow to wait out the turn and restore
    // control.
    return false;
}

engine::Routine ActionCharacterRotateTowards::Execute(engine::GameObject*, const Core::ActionArray&, int) {
    // Counted from the moment the routine starts, using the duration worked out by InstantExecute.
    const double stopTime = engine::Time::timeAsDouble() + duration;
    if (duration > 0)
        co_yield engine::WaitUntil{[stopTime] {
            return engine::Time::timeAsDouble() > stopTime + engine::Scheduler::TIME_EPSILON;
        }};
    // Reached with no wait too, so control returns even when the duration was 0. A character that
    // went away meanwhile is skipped.
    if (Character* c = cacheCharacter.Get()) c->characterLocomotion.SetIsControllable(wasControllable);
    co_yield 0;
}

// ---- teleport, mount, player input ----

bool ActionCharacterTeleport::InstantExecute(engine::GameObject* invoker, const Core::ActionArray&, int) {
    Character* c = ResolveCharacter(character, invoker);
    if (!c) return true;
    // Asked for in world space, as Teleport is given no transform that an offset could be relative
    // to.
    const Vector3 p = position.GetPosition(invoker, Core::OffsetSpace::World);
    if (rotate)
        c->characterLocomotion.Teleport(p, position.GetRotation(invoker));
    else
        c->characterLocomotion.Teleport(p);
    return true;
}

bool ActionCharacterMount::InstantExecute(engine::GameObject* invoker, const Core::ActionArray&, int) {
    Character* c = ResolveCharacter(character, invoker);
    if (!c) return true;
    auto* controller = c->GetComponent<engine::CharacterController>();
    // A character may have no controller; it is then only disabled or enabled below.
    if (controller) controller->detectCollisions = !mounted;
    // Mounting turns the Character component off along with its collisions, and running the action
    // with mounted false turns both on again.
    c->SetEnabled(!mounted);
    return true;
}

bool ActionPlayerMovementInput::InstantExecute(engine::GameObject*, const Core::ActionArray&, int) {
    // The player is found through the hook, not through a selector, so the invoker plays no part.
    // No hook, or a hook without a PlayerCharacter, ends the action.
    Core::HookPlayer* hook = Core::HookPlayer::Instance();
    auto* player = hook ? hook->GetComponent<PlayerCharacter>() : nullptr;
    if (!player) return true;
    player->inputType = inputType;
    using T = PlayerCharacter::INPUT_TYPE;
    // The button is copied only for the two pointer modes and the axis only for the two
    // side-scroll modes; otherwise the player keeps its former values.
    if (inputType == T::PointAndClick || inputType == T::FollowPointer) player->mouseButtonMove = mouseButton;
    if (inputType == T::SideScrollX || inputType == T::SideScrollZ) player->invertAxis = invertAxis;
    return true;
}

// ---- head tracking ----

bool ActionHeadTrack::InstantExecute(engine::GameObject* invoker, const Core::ActionArray&, int) {
    Character* c = ResolveCharacter(character, invoker);
    // A missing character and a missing tracker are handled alike, by the check below.
    CharacterHeadTrack* tracker = c ? c->GetHeadTracker() : nullptr;
    if (!tracker) return true;
    if (trackState == TRACK_STATE::TrackTarget)
        tracker->Track(trackTarget.GetTransform(invoker), speed);
    else
        tracker->Untrack(CharacterHeadTrack::MOVE_HEAD_SPEED);
    return true;
}

}  // namespace Orvane::Characters
