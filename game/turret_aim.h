// What both turret kinds do alike: the target search, the yaw-only aim and the fire countdown.
#pragma once

#include <string_view>

#include "engine/core/math/vector3.h"
#include "engine/core/transform.h"

namespace turret_aim {

// The nearest active object tagged `tag` within `range` of `from` (the first of equally near ones
// in the tag index), or none.
engine::Transform* SearchTarget(std::string_view tag, engine::Vector3 from, float range);

// Turns `part` from its rotation toward the look rotation from `from` to `to` by the factor t
// (quaternion lerp), keeping only the yaw: the part ends at Euler angles (0, yaw, 0). Nothing
// turns when `to` is at `from`: there is no way to look.
void AimYaw(engine::Transform& part, engine::Vector3 from, engine::Vector3 to, float t);

// Seconds between shots. A rate of 0 never fires again after a shot (1 / 0 without the division).
float FirePeriod(float fireRate);

}  // namespace turret_aim
