// Waypoints: the path is read from the children once, at creation.
#include "game/waypoints.h"

ENGINE_DEFINE_TYPE(Waypoints, "Waypoints") {}

void Waypoints::Awake() {
    points.clear();
    for (engine::Transform* child : transform()->children()) points.emplace_back(child);
}
