// Scripted blocks that drive characters: moving, turning, dashing, jumping, reconfiguring,
// head tracking and ragdolls. Each resolves its character for the run's invoker; with none it
// does nothing (a waiting one ends at once).
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/math/vector3.h"
#include "engine/core/transform.h"
#include "framework/catalogue/target_character.h"
#include "framework/catalogue/target_game_object.h"
#include "framework/catalogue/target_position.h"
#include "framework/character_actions/navigation_marker.h"
#include "framework/characters/character.h"
#include "framework/characters/character_actions.h"  // the jump, kept with the characters
#include "framework/core/iaction.h"
#include "framework/variables/properties.h"
#include "framework/variables/variable_property.h"

namespace Orvane::Characters {

// The Character the selector yields for the invoker, or none.
Character* ResolveCharacter(Core::TargetCharacter& selector, engine::GameObject* invoker);

// Works out a direction, asks the character to dash along it and, if that is accepted, plays the
// clip for that side. The action does not wait for the dash to end.
class ActionCharacterDash : public Core::IAction {
    ENGINE_OBJECT(ActionCharacterDash, Core::IAction)
public:
    using IAction::InstantExecute;
    // The movement modes use the current movement direction, the Towards modes the way to an
    // object or a point. The explicit numbers fix the value of each choice regardless of its order
    // here.
    enum class Direction {
        CharacterMovement3D = 0,
        TowardsTarget = 1,
        TowardsPosition = 2,
        MovementSidescrollXY = 3,
        MovementSidescrollZY = 4
    };
    enum class Clip { Forward, Backward, Right, Left };
    // Multiplying by it clears y and keeps x and z.
    static inline const engine::Vector3 PLANE{1, 0, 1};

    Core::TargetCharacter character{Core::TargetCharacter::Target::Player};
    Direction direction = Direction::CharacterMovement3D;
    // Read only for TowardsTarget, as position below is only for TowardsPosition.
    Core::TargetGameObject target{Core::TargetGameObject::Target::GameObject};
    Core::TargetPosition position;
    // Impulse and duration are properties evaluated for each dash, whereas drag is a fixed number.
    Variables::NumberProperty impulse{5.f};
    Variables::NumberProperty duration{0.f};
    float drag = 10;
    // Clips as "models/x.model.json#Clip", played as a gesture by the character's animator.
    std::string dashClipForward, dashClipBackward, dashClipRight, dashClipLeft;

    // Covers the authored settings. lastClip is left out, being a result of running and not a
    // setting.
    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("character", character);
        v("direction", direction);
        v("target", target);
        v("position", position);
        v("impulse", impulse);
        v("duration", duration);
        v("drag", drag);
        v("dashClipForward", dashClipForward);
        v("dashClipBackward", dashClipBackward);
        v("dashClipRight", dashClipRight);
        v("dashClipLeft", dashClipLeft);
    }

    // The clip for a dash along `dash` by a character facing `forward` (signed angle about up).
    static Clip ChooseClip(engine::Vector3 dash, engine::Vector3 forward);
    // The clip of the last dash that was accepted.
    Clip lastClip = Clip::Forward;

    bool InstantExecute(engine::GameObject* invoker, const Core::ActionArray& actions, int index) override;
};

// Changes how the character faces from now on. The setting lives in the locomotion and stays after
// the action is done.
class ActionCharacterDirection : public Core::IAction {
    ENGINE_OBJECT(ActionCharacterDirection, Core::IAction)
public:
    using IAction::InstantExecute;
    Core::TargetCharacter character{Core::TargetCharacter::Target::Player};
    CharacterLocomotion::FACE_DIRECTION direction = CharacterLocomotion::FACE_DIRECTION::MovementDirection;
    // Matters only when direction is Target; the other modes never read it.
    Core::TargetPosition directionTarget{Core::TargetPosition::Target::Transform};

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("character", character);
        v("direction", direction);
        v("directionTarget", directionTarget);
    }
    // The selector handed to the locomotion on the last run (the authored one stays as it is).
    Core::TargetPosition lastSelector;
    bool InstantExecute(engine::GameObject* invoker, const Core::ActionArray& actions, int index) override;
};

// Starts or ends following in a single call and does not wait for the character to catch up.
class ActionCharacterFollow : public Core::IAction {
    ENGINE_OBJECT(ActionCharacterFollow, Core::IAction)
public:
    using IAction::InstantExecute;
    enum class ActionType { Follow = 0, StopFollow = 1 };
    Core::TargetCharacter character{Core::TargetCharacter::Target::Player};
    ActionType actionType = ActionType::Follow;
    Core::TargetGameObject followTarget{Core::TargetGameObject::Target::GameObject};
    // Both radii go to the locomotion unchecked, so the minimum should not exceed the maximum.
    float followMinRadius = 2;
    float followMaxRadius = 4;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("character", character);
        v("actionType", actionType);
        v("followTarget", followTarget);
        v("followMinRadius", followMinRadius);
        v("followMaxRadius", followMaxRadius);
    }
    bool InstantExecute(engine::GameObject* invoker, const Core::ActionArray& actions, int index) override;
};

// Walks a character to a destination. Without waiting, InstantExecute gives the order and is done.
// With waiting, Execute takes control away, gives the order, waits for arrival, a cancel or a
// Stop, and then restores control.
class ActionCharacterMoveTo : public Core::IAction {
    ENGINE_OBJECT(ActionCharacterMoveTo, Core::IAction)
public:
    using IAction::Execute;
    using IAction::InstantExecute;
    enum class MOVE_TO { Position = 0, Transform = 1, Marker = 2, Variable = 3 };

    Core::TargetCharacter target{Core::TargetCharacter::Target::Player};
    // Selects one of position, transform, marker and variable; the three not chosen are ignored.
    MOVE_TO moveTo = MOVE_TO::Position;
    bool waitUntilArrives = true;
    engine::Vector3 position;
    engine::Ref<engine::Transform> transform;
    engine::Ref<NavigationMarker> marker;
    Variables::VariableProperty variable{Variables::VariableProperty::GetVarType::LocalVariable};
    // Has an effect only when waiting, because input is watched by the loop in Execute.
    bool cancelable = false;
    // Seconds from the start of the move before input can cancel it. It keeps the click or key
    // that began the move from ending it straight away.
    float cancelDelay = 1;
    // A lower bound, not the final value: a marker with a larger threshold overrides it.
    float stopThreshold = 0;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("target", target);
        v("moveTo", moveTo);
        v("waitUntilArrives", waitUntilArrives);
        v("position", position);
        v("transform", transform);
        v("marker", marker);
        v("variable", variable);
        v("cancelable", cancelable);
        v("cancelDelay", cancelDelay);
        v("stopThreshold", stopThreshold);
    }

    // What GetTarget hands back, ready for SetTarget. The threshold starts at 0, so without a
    // marker the action's own setting decides, unless it is negative.
    struct Destination {
        engine::Vector3 point;
        LocomotionSystemTarget::TargetRotation rotation;
        float stopThreshold = 0;
    };
    // Takes the character because an empty setting resolves to where that character stands. It
    // changes nothing on the action or the character.
    Destination GetTarget(Character& character, engine::GameObject* invoker) const;

    bool InstantExecute(engine::GameObject* invoker, const Core::ActionArray& actions, int index) override;
    engine::Routine Execute(engine::GameObject* invoker, const Core::ActionArray& actions, int index) override;
    void Stop() override;

private:
    // Set only by Execute, so Stop does nothing until a waiting run has found a character.
    engine::Ref<Character> character_;
    bool forceStop_ = false;
    // Holds the control state from before the move, for whichever of Execute and Stop gives it
    // back.
    bool wasControllable_ = true;
    // Lowered by the arrival callback, which captures this; the action must therefore outlive the
    // move it ordered.
    bool isCharacterMoving_ = false;
};

// Sets one locomotion property of a character, and the new value stays after the action. Changing
// several takes several actions.
class ActionCharacterProperies : public Core::IAction {
    ENGINE_OBJECT(ActionCharacterProperies, Core::IAction)
public:
    using IAction::InstantExecute;
    enum class CHANGE_PROPERTY {
        IsControllable = 0,
        CanRun = 1,
        SetRunSpeed = 2,
        Height = 3,
        JumpForce = 4,
        JumpTimes = 5,
        Gravity = 6,
        MaxFallSpeed = 7,
        CanJump = 8
    };
    Core::TargetCharacter target{Core::TargetCharacter::Target::Player};
    CHANGE_PROPERTY changeProperty = CHANGE_PROPERTY::IsControllable;
    // For IsControllable, CanRun and CanJump; every other choice reads valueNumber.
    Variables::BoolProperty valueBool{true};
    Variables::NumberProperty valueNumber{5.f};

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("target", target);
        v("changeProperty", changeProperty);
        v("valueBool", valueBool);
        v("valueNumber", valueNumber);
    }
    bool InstantExecute(engine::GameObject* invoker, const Core::ActionArray& actions, int index) override;
};

// Switches the ragdoll on or off. It returns at once and does not wait for a recovery.
class ActionCharacterRagdoll : public Core::IAction {
    ENGINE_OBJECT(ActionCharacterRagdoll, Core::IAction)
public:
    using IAction::InstantExecute;
    enum class Operation { Ragdoll = 0, Recover = 1 };
    Core::TargetCharacter character{Core::TargetCharacter::Target::Player};
    Operation turnTo = Operation::Ragdoll;
    bool autoRecover = false;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("character", character);
        v("turnTo", turnTo);
        v("autoRecover", autoRecover);
    }
    bool InstantExecute(engine::GameObject* invoker, const Core::ActionArray& actions, int index) override;
};

// Turns a character towards a point and holds the list until the turn should be over.
// InstantExecute must run first: it starts the turn and fills in the three members that Execute
// relies on.
class ActionCharacterRotateTowards : public Core::IAction {
    ENGINE_OBJECT(ActionCharacterRotateTowards, Core::IAction)
public:
    using IAction::Execute;
    using IAction::InstantExecute;
    static inline const engine::Vector3 PLANE{1, 0, 1};
    Core::TargetCharacter character{Core::TargetCharacter::Target::Player};
    Core::TargetPosition target;
    // Seconds to wait, worked out anew on each run. Like the two members below, it is not visited
    // by Reflect.
    float duration = 0;
    bool wasControllable = false;
    engine::Ref<Character> cacheCharacter;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("character", character);
        v("target", target);
    }
    bool InstantExecute(engine::GameObject* invoker, const Core::ActionArray& actions, int index) override;
    engine::Routine Execute(engine::GameObject* invoker, const Core::ActionArray& actions, int index) override;
};

// Moves a character to a position at once, keeping any rotation change optional.
class ActionCharacterTeleport : public Core::IAction {
    ENGINE_OBJECT(ActionCharacterTeleport, Core::IAction)
public:
    using IAction::InstantExecute;
    Core::TargetCharacter character{Core::TargetCharacter::Target::Player};
    Core::TargetPosition position{Core::TargetPosition::Target::Position};
    bool rotate = false;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("character", character);
        v("position", position);
        v("rotate", rotate);
    }
    bool InstantExecute(engine::GameObject* invoker, const Core::ActionArray& actions, int index) override;
};

// Puts a character into or out of a mounted state by switching its collisions and its component.
// Placing it on the mount is left to other actions.
class ActionCharacterMount : public Core::IAction {
    ENGINE_OBJECT(ActionCharacterMount, Core::IAction)
public:
    using IAction::InstantExecute;
    Core::TargetCharacter character{Core::TargetCharacter::Target::Player};
    bool mounted = true;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("character", character);
        v("mounted", mounted);
    }
    bool InstantExecute(engine::GameObject* invoker, const Core::ActionArray& actions, int index) override;
};

// Reconfigures how the player is steered. It has no character selector, since it always looks up
// the player.
class ActionPlayerMovementInput : public Core::IAction {
    ENGINE_OBJECT(ActionPlayerMovementInput, Core::IAction)
public:
    using IAction::InstantExecute;
    PlayerCharacter::INPUT_TYPE inputType = PlayerCharacter::INPUT_TYPE::Directional;
    // Used with PointAndClick and FollowPointer only, and invertAxis with SideScrollX and
    // SideScrollZ only.
    PlayerCharacter::MOUSE_BUTTON mouseButton = PlayerCharacter::MOUSE_BUTTON::LeftClick;
    bool invertAxis = false;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("inputType", inputType);
        v("mouseButton", mouseButton);
        v("invertAxis", invertAxis);
    }
    bool InstantExecute(engine::GameObject* invoker, const Core::ActionArray& actions, int index) override;
};

// Makes a character's head follow a target, or lets it go. Tracking carries on after the action
// has finished, until an Untrack or another change.
class ActionHeadTrack : public Core::IAction {
    ENGINE_OBJECT(ActionHeadTrack, Core::IAction)
public:
    using IAction::InstantExecute;
    enum class TRACK_STATE { TrackTarget = 0, Untrack = 1 };
    Core::TargetCharacter character{Core::TargetCharacter::Target::Player};
    TRACK_STATE trackState = TRACK_STATE::TrackTarget;
    Core::TargetGameObject trackTarget{Core::TargetGameObject::Target::GameObject};
    float speed = 0.5f;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("character", character);
        v("trackState", trackState);
        v("trackTarget", trackTarget);
        v("speed", speed);
    }
    bool InstantExecute(engine::GameObject* invoker, const Core::ActionArray& actions, int index) override;
};

}  // namespace Orvane::Characters
