// The nearest scene object carrying a tag, by straight-line distance. Scans the engine's tag
// index in place (no list is copied), so searches stay cheap however many objects exist.
#pragma once

#include <limits>
#include <string_view>

#include "engine/core/game_object.h"
#include "engine/core/math/vector3.h"

struct NearestTagged {
    engine::GameObject* object = nullptr;
    float distance = std::numeric_limits<float>::infinity();
};

// Only active objects count, as in a tag lookup. A strictly smaller distance replaces the best,
// so the first of equally near objects in the index wins.
NearestTagged FindNearestTagged(std::string_view tag, engine::Vector3 from);
