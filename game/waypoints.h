// The fixed path of the waypoint-following enemies: the placements of this object's children, in
// child order, shared by every Enemy.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/transform.h"

class Waypoints : public engine::Behaviour {
    ENGINE_OBJECT(Waypoints, engine::Behaviour)
public:
    static inline std::vector<engine::Ref<engine::Transform>> points;

    void Awake() override;
};
