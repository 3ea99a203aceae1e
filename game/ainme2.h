// The turret-seeking enemy: every half second it picks the nearest turret in range, else the bus
// in range, as the destination of its navigation agent.
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "game/agent_destination.h"

class AINME2 : public engine::Behaviour {
    ENGINE_OBJECT(AINME2, engine::Behaviour)
public:
    static constexpr const char* TURRET_TAG = "Turret";
    static constexpr const char* BUS_TAG = "Bus";
    static constexpr float SEARCH_PERIOD = 0.5f;

    engine::Ref<engine::GameObject> target;
    engine::Ref<engine::NavMeshAgent> agent;
    float range = 40;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("target", target);
        v("agent", agent);
        v("range", range);
    }

    void Start() override;
    void Update() override;

    // The searches, run by name from Start on: the nearest turret within range, else
    // UpdateTarget2, the bus within range, else no target (the agent keeps its destination).
    void UpdateTarget();
    void UpdateTarget2();

    // This enemy died (counted once, WaveSpawner2::EnemyDied); bound by the enemy templates.
    void Die();

private:
    // Takes the nearest object with the tag when it is within range.
    bool Chase(const char* tag);

    AgentDestination destination_;
};
