// Actions that place and turn objects: at once (ActionTransform, ActionLookAt) or eased over
// time on the game clock (move, rotate, rotate towards), each stoppable where it stands.
#pragma once

#include "engine/core/math/vector3.h"
#include "engine/core/transform.h"
#include "framework/catalogue/target_game_object.h"
#include "framework/catalogue/target_position.h"
#include "framework/core/easing.h"
#include "framework/core/iaction.h"
#include "framework/variables/properties.h"

namespace Orvane::Core {

// Declares actions that act on a transform chosen by a selector field. The instant ones do their
// work in InstantExecute; the eased ones derive from ActionTransformTimed, which owns the loop and
// the stop flag and leaves just the start and end states to Plan. Selectors are resolved against
// the invoker when an action runs, so one action can serve several invokers. Reflect hands the
// configured fields to a visitor under fixed key names.
class ActionTransform : public IAction {
    ENGINE_OBJECT(ActionTransform, IAction)
public:
    using IAction::InstantExecute;
    // newParent is read for ChangeParent alone.
    enum class PARENT { DontChange = 0, ChangeParent = 1, ClearParent = 2 };
    // Local means measured against the parent, after any parent change made by the same action.
    enum class RELATIVE { Local = 0, Global = 1 };

    TargetGameObject target{TargetGameObject::Target::Player};
    PARENT changeParent = PARENT::DontChange;
    TargetGameObject newParent{TargetGameObject::Target::GameObject};
    // Each change flag gates its own group of fields; values behind a flag that is off are
    // ignored.
    bool changePosition = false;
    RELATIVE positionRelativity = RELATIVE::Global;
    TargetPosition position;
    bool changeRotation = false;
    RELATIVE rotationRelativity = RELATIVE::Global;
    // Euler angles, turned into a quaternion when the action runs.
    engine::Vector3 rotation;
    bool changeScale = false;
    // Applied as the local scale; there is no global choice for it.
    engine::Vector3 scale = engine::Vector3::one;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("target", target);
        v("changeParent", changeParent);
        v("newParent", newParent);
        v("changePosition", changePosition);
        v("positionRelativity", positionRelativity);
        v("position", position);
        v("changeRotation", changeRotation);
        v("rotationRelativity", rotationRelativity);
        v("rotation", rotation);
        v("changeScale", changeScale);
        v("scale", scale);
    }

    // The parameter named target is the invoker. The object acted on comes from the field of the
    // same name.
    bool InstantExecute(engine::GameObject* target, const ActionArray& actions, int index) override;
};

// The shared fields and loop of the eased transform routines.
class ActionTransformTimed : public IAction {
    ENGINE_OBJECT(ActionTransformTimed, IAction)
public:
    using IAction::Execute;

    // This class has no Reflect of its own, so each subclass must visit target, duration and
    // easing itself, or the visitor does not see them.
    TargetGameObject target;
    // Evaluated once per run, for the invoker. A value of 0 or less jumps straight to the end
    // state.
    Variables::NumberProperty duration;
    Easing::EaseType easing = Easing::EaseType::Linear;
    // State of the current run, not a setting, which is why no Reflect here visits it.
    bool forceStop = false;

    // Only raises the flag. The loop sees it when it next resumes, and leaves the object in the
    // pose it last set.
    void Stop() override { forceStop = true; }
    // Resolves the target, plans the motion and runs it on the game clock.
    engine::Routine Execute(engine::GameObject* target, const ActionArray& actions, int index) override;

protected:
    ActionTransformTimed() = default;

    // The two flags say which start and end pairs count. A Plan that fills in an end rotation
    // without setting rotation turns nothing.
    struct Motion {
        bool position = false;
        bool rotation = false;
        engine::Vector3 startPosition, endPosition;
        engine::Quaternion startRotation, endRotation;
    };
    // The start and end state of this action's motion for the resolved transform.
    virtual Motion Plan(engine::Transform* transform, engine::GameObject* invoker) = 0;
    // Runs one motion to its end, or until stopped or the transform is gone.
    engine::Routine Animate(engine::Ref<engine::Transform> transform, Motion motion, float vDuration);
};

// Moves to a point and, when rotate is set, turns over the same time and curve.
class ActionTransformMove : public ActionTransformTimed {
    ENGINE_OBJECT(ActionTransformMove, ActionTransformTimed)
public:
    using IAction::Execute;

    TargetPosition moveTo;
    bool rotate = false;
    // Used only with rotate. The Invoker choice stands for the destination instead of the
    // invoker's position.
    TargetPosition lookAt;
    // Matters only when moveTo is a fixed point; other choices already give a world position.
    engine::Space space = engine::Space::World;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("target", target);
        v("moveTo", moveTo);
        v("rotate", rotate);
        v("lookAt", lookAt);
        v("space", space);
        v("duration", duration);
        v("easing", easing);
    }

protected:
    Motion Plan(engine::Transform* transform, engine::GameObject* invoker) override;
};

// Turns by an angle or to an angle, depending on space.
class ActionTransformRotate : public ActionTransformTimed {
    ENGINE_OBJECT(ActionTransformRotate, ActionTransformTimed)
public:
    using IAction::Execute;

    // Self adds the rotation to the one the object has at the start; World makes it the final
    // rotation.
    engine::Space space = engine::Space::Self;
    engine::Vector3 rotation;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("target", target);
        v("space", space);
        v("rotation", rotation);
        v("duration", duration);
        v("easing", easing);
    }

protected:
    Motion Plan(engine::Transform* transform, engine::GameObject* invoker) override;
};

// Turns in place until it faces a point.
class ActionTransformRotateTowards : public ActionTransformTimed {
    ENGINE_OBJECT(ActionTransformRotateTowards, ActionTransformTimed)
public:
    using IAction::Execute;

    // Resolved once at the start, so the turn does not track a point that moves.
    TargetPosition lookAt;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("target", target);
        v("lookAt", lookAt);
        v("duration", duration);
        v("easing", easing);
    }

protected:
    Motion Plan(engine::Transform* transform, engine::GameObject* invoker) override;
};

// Faces a point at once, then flattens the chosen local angles.
class ActionLookAt : public IAction {
    ENGINE_OBJECT(ActionLookAt, IAction)
public:
    using IAction::InstantExecute;

    TargetGameObject target{TargetGameObject::Target::GameObject};
    TargetPosition lookAtPosition;
    // Non-zero components clear that angle. The default leaves only the turn about y, which keeps
    // an object upright under an upright parent.
    engine::Vector3 freezeRotation{1, 0, 1};

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("target", target);
        v("lookAtPosition", lookAtPosition);
        v("freezeRotation", freezeRotation);
    }

    bool InstantExecute(engine::GameObject* target, const ActionArray& actions, int index) override;
};

}  // namespace Orvane::Core
