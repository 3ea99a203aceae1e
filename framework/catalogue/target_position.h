// Selects a point (and a rotation) for a scripted piece: the player's or the camera's position,
// the invoker's, a transform's, a fixed point, or the point a variable holds, plus an offset.
#pragma once

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/math/quaternion.h"
#include "engine/core/math/vector3.h"
#include "engine/core/transform.h"
#include "framework/variables/variable_helpers.h"

namespace Orvane::Core {

// How an offset is added: as it is, or turned by the reference object's orientation first.
enum class OffsetSpace { World = 0, Self = 1 };

namespace detail {
// The point a variable value stands for: a 3-vector, a 2-vector as (x, y, 0), an object's
// position; the origin for anything else.
engine::Vector3 PointInValue(const engine::Value& value);
engine::Vector3 WithOffset(const engine::Transform* reference, engine::Vector3 point, engine::Vector3 offset,
                           OffsetSpace space);
}  // namespace detail

class TargetPosition {
public:
    enum class Target {
        Player = 0,
        Camera = 1,
        Invoker = 2,
        Transform = 3,
        Position = 4,
        LocalVariable = 5,
        GlobalVariable = 6,
        ListVariable = 7
    };

    Target target = Target::Player;
    engine::Vector3 offset;
    engine::Ref<engine::Transform> targetTransform;
    engine::Vector3 targetPosition;
    Orvane::Variables::HelperLocalVariable local;
    Orvane::Variables::HelperGlobalVariable global;
    Orvane::Variables::HelperGetListVariable list;

    template <class V> void Reflect(V& v) {
        v("target", target);
        v("offset", offset);
        v("targetTransform", targetTransform);
        v("targetPosition", targetPosition);
        v("local", local);
        v("global", global);
        v("list", list);
    }

    TargetPosition() = default;
    explicit TargetPosition(Target initial) : target(initial) {}

    // The origin when what the target names is missing (no hook, no transform, no invoker).
    engine::Vector3 GetPosition(engine::GameObject* invoker, OffsetSpace offsetSpace) const;
    // The invoker's rotation unless the target names an object; identity without either.
    engine::Quaternion GetRotation(engine::GameObject* invoker) const;

    std::string ToString() const;

private:
    engine::Value VariableValue(engine::GameObject* invoker) const;
};

}  // namespace Orvane::Core
