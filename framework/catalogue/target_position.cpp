// Resolving the point selector.
#include "framework/catalogue/target_position.h"

#include "engine/core/format.h"
#include "framework/catalogue/target_game_object.h"
#include "framework/core/hooks.h"
#include "framework/variables/value_text.h"

namespace Orvane::Core {

namespace detail {

// Resolves a selector's choice into a world point, a rotation or a label. GetPosition and
// GetRotation both switch on target; the three variable targets go through VariableValue, whose
// result is then read as a point or as a scene object. The fallbacks differ: a position that
// cannot be resolved becomes the origin, while a rotation becomes the invoker's. Nothing is kept
// between calls, so a caller that follows a moving object has to ask again.
engine::Vector3 PointInValue(const engine::Value& value) {
    switch (value.kind()) {
        case engine::Value::Kind::Vector3: return value.Get<engine::Vector3>();
        case engine::Value::Kind::Vector2: {
            engine::Vector2 v = value.Get<engine::Vector2>();
            return engine::Vector3(v.x, v.y, 0);
        }
        default: break;
    }
    if (engine::GameObject* go = ObjectInValue(value)) return go->transform()->position();
    return engine::Vector3::zero;
}

// The reference is read only for Self and must not be null there. With point (1, 0, 0) and offset
// (0, 2, 0), World gives (1, 2, 0); a reference rolled upside down about z gives (1, -2, 0) in
// Self.
engine::Vector3 WithOffset(const engine::Transform* reference, engine::Vector3 point, engine::Vector3 offset,
                           OffsetSpace space) {
    return point + (space == OffsetSpace::Self ? reference->TransformDirection(offset) : offset);
}

}  // namespace detail

namespace {
// Every value but Player is taken as the camera, so callers pass just those two. None when the
// hook does not exist.
engine::GameObject* HookObject(TargetPosition::Target target) {
    if (target == TargetPosition::Target::Player) {
        HookPlayer* hook = HookPlayer::Instance();
        return hook ? hook->gameObject() : nullptr;
    }
    HookCamera* hook = HookCamera::Instance();
    return hook ? hook->gameObject() : nullptr;
}
}  // namespace

engine::Value TargetPosition::VariableValue(engine::GameObject* invoker) const {
    switch (target) {
        case Target::LocalVariable: return local.Get(invoker);
        case Target::GlobalVariable: return global.Get(invoker);
        case Target::ListVariable: return list.Get(invoker);
        default: return engine::Value();
    }
}

// The offset counts for the object targets only: a fixed point or a variable's point is returned
// without it.
engine::Vector3 TargetPosition::GetPosition(engine::GameObject* invoker, OffsetSpace offsetSpace) const {
    switch (target) {
        case Target::Player:
        case Target::Camera: {
            engine::GameObject* go = HookObject(target);
            if (!go) return engine::Vector3::zero;
            return detail::WithOffset(go->transform(), go->transform()->position(), offset, offsetSpace);
        }
        case Target::Invoker:
            // The offset stays in world space whatever the caller asks.
            if (!engine::IsAlive(invoker)) return engine::Vector3::zero;
            return invoker->transform()->position() + offset;
        case Target::Transform: {
            engine::Transform* t = targetTransform.Get();
            if (!t) return engine::Vector3::zero;
            return detail::WithOffset(t, t->position(), offset, offsetSpace);
        }
        case Target::Position: return targetPosition;
        case Target::LocalVariable:
        case Target::GlobalVariable:
        case Target::ListVariable: return detail::PointInValue(VariableValue(invoker));
    }
    return engine::Vector3::zero;
}

// A break means the chosen source gave no rotation, and the last line decides. Camera, Invoker and
// Position go straight there.
engine::Quaternion TargetPosition::GetRotation(engine::GameObject* invoker) const {
    switch (target) {
        case Target::Player:
            if (HookPlayer* hook = HookPlayer::Instance()) return hook->transform()->rotation();
            break;
        case Target::Transform:
            if (engine::Transform* t = targetTransform.Get()) return t->rotation();
            break;
        case Target::LocalVariable:
        case Target::GlobalVariable:
        case Target::ListVariable:
            // A variable holding a plain vector has a place but no facing, so it ends at the
            // fallback too.
            if (engine::GameObject* go = detail::ObjectInValue(VariableValue(invoker)))
                return go->transform()->rotation();
            break;
        default: break;
    }
    return engine::IsAlive(invoker) ? invoker->transform()->rotation() : engine::Quaternion::identity;
}

// Describes the choice without resolving it, as there is no invoker here: a local variable named
// hp reads local[hp].
std::string TargetPosition::ToString() const {
    switch (target) {
        case Target::Player: return "Player";
        case Target::Camera: return "Camera";
        case Target::Invoker: return "Invoker";
        case Target::Transform: {
            engine::Transform* t = targetTransform.Get();
            return t ? t->gameObject()->name : "(none)";
        }
        case Target::Position: return Orvane::Variables::VectorText(targetPosition);
        case Target::LocalVariable: return engine::Format(TargetGameObject::NAME_LOCAL, local.name);
        case Target::GlobalVariable: return engine::Format(TargetGameObject::NAME_GLOBAL, global.name);
        case Target::ListVariable: return list.ToString();
    }
    // Reached only when target holds a number outside the enum.
    return "(unknown)";
}

}  // namespace Orvane::Core
