// The waypoint-following enemy: walks the Waypoints path in a straight line from point to point
// and leaves the level at its end.
#pragma once

#include "engine/core/component.h"
#include "engine/core/transform.h"

class Enemy : public engine::Behaviour {
    ENGINE_OBJECT(Enemy, engine::Behaviour)
public:
    static constexpr float REACH_DISTANCE = 0.3f;

    float speed = 10;
    engine::Ref<engine::Transform> target;
    int WaypointIndex = 0;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("speed", speed);
        v("target", target);
        v("WaypointIndex", WaypointIndex);
    }

    void Start() override;
    void Update() override;

    // The next point of the path, or, past the last one, the end of this enemy (the count of
    // living enemies is left alone).
    void GetNextWaypoint();
};
