// Selects a unit direction for a scripted piece: the invoker's forward, or from the invoker
// toward the player, the camera, a transform, a fixed point or the point a variable holds.
#pragma once

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/math/vector3.h"
#include "engine/core/transform.h"
#include "framework/catalogue/target_position.h"
#include "framework/variables/variable_helpers.h"

namespace Orvane::Core {

class TargetDirection {
public:
    enum class Target {
        Player = 0,
        Camera = 1,
        CurrentDirection = 2,
        Transform = 3,
        Point = 4,
        LocalVariable = 5,
        GlobalVariable = 6,
        ListVariable = 7
    };

    Target target = Target::CurrentDirection;
    engine::Vector3 offset;
    engine::Ref<engine::Transform> targetTransform;
    engine::Vector3 targetPoint;
    Orvane::Variables::HelperLocalVariable local;
    Orvane::Variables::HelperGlobalVariable global;
    Orvane::Variables::HelperGetListVariable list;

    template <class V> void Reflect(V& v) {
        v("target", target);
        v("offset", offset);
        v("targetTransform", targetTransform);
        v("targetPoint", targetPoint);
        v("local", local);
        v("global", global);
        v("list", list);
    }

    TargetDirection() = default;
    explicit TargetDirection(Target initial) : target(initial) {}

    // A unit vector, or zero when the point is missing or coincides with the invoker. Without
    // an invoker the direction is taken from the origin (and CurrentDirection is zero).
    engine::Vector3 GetDirection(engine::GameObject* invoker, OffsetSpace offsetSpace) const;

    std::string ToString() const;
};

}  // namespace Orvane::Core
