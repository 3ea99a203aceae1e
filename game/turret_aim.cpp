// The turrets' shared search and aim.
#include "game/turret_aim.h"

#include <limits>

#include "engine/core/game_object.h"
#include "engine/core/math/quaternion.h"
#include "game/target_index.h"

namespace turret_aim {

// Stateless helpers for the turrets: the grid search yields a transform or null, which the caller
// stores as its target.
engine::Transform* SearchTarget(std::string_view tag, engine::Vector3 from, float range) {
    const NearestTagged nearest = FindNearestTaggedWithin(tag, from, range);
    return nearest.object ? nearest.object->transform() : nullptr;
}

void AimYaw(engine::Transform& part, engine::Vector3 from, engine::Vector3 to, float t) {
    const engine::Vector3 direction = to - from;
    if (direction.sqrMagnitude() == 0) return;
    const engine::Quaternion look = engine::Quaternion::LookRotation(direction);
    // Blending from the current rotation each frame covers a share of the remaining turn. Pitch
    // and roll are dropped after the blend.
    const engine::Vector3 euler = engine::Quaternion::Lerp(part.rotation(), look, t).eulerAngles();
    part.SetRotation(engine::Quaternion::Euler(0, euler.y, 0));
}

float FirePeriod(float fireRate) {
    // Infinity minus any frame time stays infinity, so the caller's countdown never reaches 0.
    if (fireRate == 0) return std::numeric_limits<float>::infinity();
    return 1.0f / fireRate;
}

}  // namespace turret_aim
