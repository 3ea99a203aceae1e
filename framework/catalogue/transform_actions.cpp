// Transform actions: instant placement, looking at a point, and the eased routines.
#include "framework/catalogue/transform_actions.h"

#include <string>

#include "engine/core/debug.h"
#include "engine/core/math/mathf.h"
#include "engine/core/time.h"

namespace Orvane::Core {

// Places and turns the transform a selector resolves to, in a single call or across frames. The
// eased actions share ActionTransformTimed::Execute, which resolves the target, asks the
// subclass's Plan for the start and end states, and yields the Animate routine that plays them.
// Plan reads the scene once, so the goal stays fixed even if the object aimed at moves during the
// run. The forceStop flag carries a Stop call into the running loop, and each Execute clears it.
ENGINE_DEFINE_TYPE(ActionTransform, "Orvane.Core.ActionTransform") {}
ENGINE_DEFINE_TYPE(ActionTransformTimed, "Orvane.Core.ActionTransformTimed") {}
ENGINE_DEFINE_TYPE(ActionTransformMove, "Orvane.Core.ActionTransformMove") {}
ENGINE_DEFINE_TYPE(ActionTransformRotate, "Orvane.Core.ActionTransformRotate") {}
ENGINE_DEFINE_TYPE(ActionTransformRotateTowards, "Orvane.Core.ActionTransformRotateTowards") {}
ENGINE_DEFINE_TYPE(ActionLookAt, "Orvane.Core.ActionLookAt") {}

namespace {

// Looking along a zero direction keeps the rotation it had.
engine::Quaternion LookFrom(engine::Vector3 from, engine::Vector3 to, engine::Quaternion otherwise) {
    const engine::Vector3 direction = to - from;
    return direction.sqrMagnitude() > 0 ? engine::Quaternion::LookRotation(direction) : otherwise;
}

}  // namespace

// ---- ActionTransform ----------------------------------------------------------------------

bool ActionTransform::InstantExecute(engine::GameObject* invoker, const ActionArray&, int) {
    engine::Transform* t = target.GetTransform(invoker);
    if (!t) return true;
    // The parent changes first because the local values below are measured against it: under a new
    // unrotated, unscaled parent at (10, 0, 0), a local position of (1, 0, 0) lands at world (11,
    // 0, 0).
    if (changeParent == PARENT::ClearParent) {
        t->SetParent(nullptr);
    } else if (changeParent == PARENT::ChangeParent) {
        // When the new parent cannot be resolved the old one stays; the object is not detached.
        if (engine::Transform* parent = newParent.GetTransform(invoker)) t->SetParent(parent);
    }
    if (changePosition) {
        // The point is not converted between spaces: in Local mode the same three numbers are
        // simply read in the parent's space.
        const engine::Vector3 p = position.GetPosition(invoker, OffsetSpace::World);
        if (positionRelativity == RELATIVE::Global) t->SetPosition(p);
        else t->SetLocalPosition(p);
    }
    if (changeRotation) {
        const engine::Quaternion q = engine::Quaternion::Euler(rotation);
        if (rotationRelativity == RELATIVE::Global) t->SetRotation(q);
        else t->SetLocalRotation(q);
    }
    if (changeScale) t->SetLocalScale(scale);
    return true;
}

// ---- eased routines -----------------------------------------------------------------------

engine::Routine ActionTransformTimed::Animate(engine::Ref<engine::Transform> transform, Motion motion,
                                              float vDuration) {
    // An ease type from data outside the known ones would hold the object still and then jump.
    Easing::EaseType curve = easing;
    // Compared as a number because an enum filled from data can hold any value; 0 to
    // EASE_TYPE_COUNT - 1 are known.
    const int code = static_cast<int>(easing);
    if (code < 0 || code >= Easing::EASE_TYPE_COUNT) {
        engine::Debug::LogWarning(GetType().Name() + ": unknown easing " + std::to_string(code) + ", moving linearly",
                                  this);
        curve = Easing::EaseType::Linear;
    }
    const float initTime = engine::Time::time();
    // The transform is tested on every pass since it can be destroyed while the routine is
    // suspended. A duration of 0 or less skips the loop, and the end state is set at once.
    while (engine::Time::time() - initTime < vDuration && !forceStop && transform) {
        // With a duration of 2, half a second in passes 0.25 to the curve. The interpolation is
        // unclamped so that a curve may overshoot: an e of 1.1 on a move from x = 0 to x = 10
        // gives 11.
        const float e = Easing::GetEase(curve, 0, 1, (engine::Time::time() - initTime) / vDuration);
        if (motion.position)
            transform->SetPosition(engine::Vector3::LerpUnclamped(motion.startPosition, motion.endPosition, e));
        if (motion.rotation)
            transform->SetRotation(engine::Quaternion::LerpUnclamped(motion.startRotation, motion.endRotation, e));
        co_yield nullptr;
    }
    // The last pass of the loop falls short of the end, so the exact end state is written here. A
    // stopped run skips this and stays where it was.
    if (!forceStop && transform) {
        if (motion.position) transform->SetPosition(motion.endPosition);
        if (motion.rotation) transform->SetRotation(motion.endRotation);
    }
}

engine::Routine ActionTransformTimed::Execute(engine::GameObject* invoker, const ActionArray&, int) {
    // Without this reset, a Stop during an earlier run would end this one before its first step.
    forceStop = false;
    engine::Transform* t = target.GetTransform(invoker);
    if (!t) {
        co_yield 0;
        co_return;
    }
    // The motion and the duration are both fixed before the first frame; later changes to their
    // sources do not affect this run.
    const Motion motion = Plan(t, invoker);
    const float vDuration = duration.GetValue(invoker);
    // From here on the transform is held through a Ref, so Animate can notice its destruction; the
    // raw pointer is not used again.
    co_yield Animate(engine::Ref<engine::Transform>(t), motion, vDuration);
    co_yield 0;
}

ActionTransformTimed::Motion ActionTransformMove::Plan(engine::Transform* t, engine::GameObject* invoker) {
    Motion motion;
    motion.position = true;
    motion.startPosition = t->position();
    motion.startRotation = t->rotation();
    motion.endPosition = moveTo.GetPosition(invoker, OffsetSpace::World);
    // Only a fixed point can be relative to the moving object. It is converted once, from the
    // starting pose: an unrotated, unscaled object at (5, 0, 0) with the point (0, 0, 2) goes to
    // (5, 0, 2).
    if (moveTo.target == TargetPosition::Target::Position && space == engine::Space::Self)
        motion.endPosition = t->TransformPoint(moveTo.targetPosition);
    if (rotate) {
        // Invoker as the look target means facing the way of travel: the object looks at its own
        // destination.
        const engine::Vector3 lookPoint = lookAt.target == TargetPosition::Target::Invoker
                                              ? motion.endPosition
                                              : lookAt.GetPosition(invoker, OffsetSpace::World);
        motion.rotation = true;
        // The direction is taken from the start position, so the final facing is the one that was
        // right before the move.
        motion.endRotation = LookFrom(motion.startPosition, lookPoint, motion.startRotation);
    }
    return motion;
}

ActionTransformTimed::Motion ActionTransformRotate::Plan(engine::Transform* t, engine::GameObject*) {
    Motion motion;
    motion.rotation = true;
    motion.startRotation = t->rotation();
    const engine::Quaternion euler = engine::Quaternion::Euler(rotation);
    // Multiplying on the right turns about the object's own axes, on top of its present rotation.
    // Starting at Euler (0, 30, 0), a rotation of (0, 90, 0) ends at 120 about y in Self space and
    // at 90 otherwise.
    motion.endRotation = space == engine::Space::Self ? motion.startRotation * euler : euler;
    return motion;
}

ActionTransformTimed::Motion ActionTransformRotateTowards::Plan(engine::Transform* t, engine::GameObject* invoker) {
    Motion motion;
    motion.rotation = true;
    motion.startRotation = t->rotation();
    // If the object already stands on the point there is no direction, and the start rotation is
    // also the end.
    motion.endRotation = LookFrom(t->position(), lookAt.GetPosition(invoker, OffsetSpace::World), motion.startRotation);
    return motion;
}

// ---- ActionLookAt -------------------------------------------------------------------------

bool ActionLookAt::InstantExecute(engine::GameObject* invoker, const ActionArray&, int) {
    engine::Transform* t = target.GetTransform(invoker);
    if (!t) return true;
    t->LookAt(lookAtPosition.GetPosition(invoker, OffsetSpace::World), engine::Vector3::up);
    engine::Vector3 euler = t->localEulerAngles();
    // Each component works as a flag: anything but 0 sets that local angle to 0 after the look,
    // rather than keeping the earlier angle. With (1, 0, 1), local angles of (20, 75, 0) become
    // (0, 75, 0).
    if (!engine::Mathf::Approximately(freezeRotation.x, 0)) euler.x = 0;
    if (!engine::Mathf::Approximately(freezeRotation.y, 0)) euler.y = 0;
    if (!engine::Mathf::Approximately(freezeRotation.z, 0)) euler.z = 0;
    t->SetLocalEulerAngles(euler);
    return true;
}

}  // namespace Orvane::Core
