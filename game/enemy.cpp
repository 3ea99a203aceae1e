// Enemy: straight-line steps along the shared waypoint path.
#include "game/enemy.h"

#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "game/waypoints.h"

// Start aims at the front of the shared list. Update steps towards the target each frame and, once
// within REACH_DISTANCE, calls GetNextWaypoint, which moves WaypointIndex and target on together.
ENGINE_DEFINE_TYPE(Enemy, "Enemy") { type.Method("GetNextWaypoint", &Enemy::GetNextWaypoint); }

void Enemy::Start() {
    if (Waypoints::points.empty()) {
        engine::Debug::LogWarning("Enemy on '" + gameObject()->name + "': there are no waypoints to follow", this);
        target = nullptr;
        return;
    }
    target = Waypoints::points.front();
}

void Enemy::Update() {
    engine::Transform* to = target.Get();
    if (!to) return;  // no path, or its point was removed: nowhere to walk
    engine::Transform* self = transform();
    const engine::Vector3 dir = to->position() - self->position();
    // Normalizing makes the pace independent of the distance left: at speed 10, a 0.02 s frame
    // moves 0.2 units.
    self->Translate(dir.normalized() * (speed * engine::Time::deltaTime()), engine::Space::World);
    if (engine::Vector3::Distance(self->position(), to->position()) <= REACH_DISTANCE) GetNextWaypoint();
}

void Enemy::GetNextWaypoint() {
    const int last = static_cast<int>(Waypoints::points.size()) - 1;
    // With 5 points last is 4, so the enemy ends on reaching index 4; an empty list gives -1 and
    // ends it too.
    if (WaypointIndex >= last) {
        engine::Object::Destroy(gameObject());
        return;
    }
    WaypointIndex += 1;
    target = Waypoints::points[static_cast<size_t>(WaypointIndex)];
}
