// A half-line: an origin and a unit direction.
#pragma once

#include <iosfwd>

#include "engine/core/math/vector3.h"

namespace engine {

struct Ray {
    Vector3 origin;
    Vector3 direction = Vector3::forward;

    constexpr Ray() = default;
    // The direction is normalised; a zero direction stays zero, and the ray then hits nothing
    // but what contains its origin.
    Ray(Vector3 origin_, Vector3 direction_) : origin(origin_), direction(direction_.normalized()) {}

    constexpr Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

std::ostream& operator<<(std::ostream& os, const Ray& r);

}  // namespace engine
