// Resolving the direction selector.
#include "framework/catalogue/target_direction.h"

#include <optional>

#include "engine/core/format.h"
#include "framework/catalogue/target_game_object.h"
#include "framework/core/hooks.h"
#include "framework/variables/value_text.h"

namespace Orvane::Core {

// Turns the selector's setting into a unit vector that points from the invoker to a chosen place.
// CurrentDirection is answered at once from the invoker's forward; the other targets first fill an
// optional point, and one shared ending subtracts the invoker's position and normalizes. A source
// that cannot be resolved leaves the point empty and ends in the zero vector. ToString only
// describes the setting and resolves no direction.
engine::Vector3 TargetDirection::GetDirection(engine::GameObject* invoker, OffsetSpace offsetSpace) const {
    const bool hasInvoker = engine::IsAlive(invoker);
    if (target == Target::CurrentDirection)
        return hasInvoker ? invoker->transform()->forward().normalized() : engine::Vector3::zero;

    // None: nothing to point at, which gives the zero vector rather than a direction to the origin.
    std::optional<engine::Vector3> point;
    switch (target) {
        case Target::Player:
        case Target::Camera: {
            engine::GameObject* go = nullptr;
            if (target == Target::Player) {
                if (HookPlayer* hook = HookPlayer::Instance()) go = hook->gameObject();
            } else if (HookCamera* hook = HookCamera::Instance()) {
                go = hook->gameObject();
            }
            // The offset applies to the player, camera and transform targets; a fixed point or a
            // variable's point is used as it is.
            if (go) point = detail::WithOffset(go->transform(), go->transform()->position(), offset, offsetSpace);
            break;
        }
        case Target::Transform:
            if (engine::Transform* t = targetTransform.Get())
                point = detail::WithOffset(t, t->position(), offset, offsetSpace);
            break;
        case Target::Point: point = targetPoint; break;
        case Target::LocalVariable: point = detail::PointInValue(local.Get(invoker)); break;
        case Target::GlobalVariable: point = detail::PointInValue(global.Get(invoker)); break;
        case Target::ListVariable: point = detail::PointInValue(list.Get(invoker)); break;
        // Already answered before the switch; listed so that the switch covers the whole enum.
        case Target::CurrentDirection: break;
    }
    if (!point) return engine::Vector3::zero;
    const engine::Vector3 from = hasInvoker ? invoker->transform()->position() : engine::Vector3::zero;
    // From an invoker at (1, 0, 0) to a point at (4, 0, 4) the difference is (3, 0, 4), its length
    // 5 and the result (0.6, 0, 0.8).
    return (*point - from).normalized();
}

std::string TargetDirection::ToString() const {
    switch (target) {
        case Target::Player: return "Player";
        case Target::Camera: return "Camera";
        case Target::CurrentDirection: return "Current Direction";
        case Target::Transform: {
            engine::Transform* t = targetTransform.Get();
            // A transform has no name of its own here, so its object's name is shown.
            return t ? t->gameObject()->name : "(none)";
        }
        case Target::Point: return Orvane::Variables::VectorText(targetPoint);
        case Target::LocalVariable: return engine::Format(TargetGameObject::NAME_LOCAL, local.name);
        case Target::GlobalVariable: return engine::Format(TargetGameObject::NAME_GLOBAL, global.name);
        case Target::ListVariable: return list.ToString();
    }
    return "(unknown)";
}

}  // namespace Orvane::Core
