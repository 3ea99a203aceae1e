// AINME2: the periodic target searches and the per-frame destination.
#include "game/ainme2.h"

#include "engine/core/debug.h"
#include "engine/core/transform.h"
#include "game/nearest_tagged.h"
#include "game/wave_spawner2.h"

ENGINE_DEFINE_TYPE(AINME2, "AINME2") {
    type.Method("UpdateTarget", &AINME2::UpdateTarget);
    type.Method("UpdateTarget2", &AINME2::UpdateTarget2);
    type.Method("Die", &AINME2::Die);
}

void AINME2::Start() {
    agent = GetComponent<engine::NavMeshAgent>();
    if (!agent)
        engine::Debug::LogWarning("AINME2 on '" + gameObject()->name + "' has no NavMeshAgent: it cannot move", this);
    InvokeRepeating("UpdateTarget", 0.0f, SEARCH_PERIOD);
}

// On false, neither target nor destination has changed, so the caller can try another tag. The
// range is inclusive: with range 40, an object at exactly 40 is taken.
bool AINME2::Chase(const char* tag) {
    const NearestTagged nearest = FindNearestTagged(tag, transform()->position());
    if (!nearest.object || nearest.distance > range) return false;
    target = nearest.object;
    destination_.Set(agent.Get(), nearest.object->transform()->position());
    return true;
}

void AINME2::UpdateTarget() {
    // Any turret in range beats the bus: a turret at 39 is chosen over a bus at 5.
    if (!Chase(TURRET_TAG)) UpdateTarget2();
}

void AINME2::UpdateTarget2() {
    if (!Chase(BUS_TAG)) target = nullptr;
}

void AINME2::Update() {
    // Follows a moving target between searches; AgentDestination skips the request while the point
    // is unchanged and the agent has a path or one pending.
    if (engine::GameObject* chased = target.Get()) destination_.Set(agent.Get(), chased->transform()->position());
}

void AINME2::Die() { WaveSpawner2::EnemyDied(gameObject()); }
