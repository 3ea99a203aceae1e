// The simplest enemy movement: its navigation agent walks toward the bus, found once by tag.
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "game/agent_destination.h"

class AiEnemy : public engine::Behaviour {
    ENGINE_OBJECT(AiEnemy, engine::Behaviour)
public:
    static constexpr const char* BUS_TAG = "Bus";

    engine::Ref<engine::GameObject> Target;
    engine::Ref<engine::NavMeshAgent> agent;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("Target", Target);
        v("agent", agent);
    }

    void Start() override;
    void Update() override;

    // This enemy died (counted once, WaveSpawner2::EnemyDied); bound by the enemy templates.
    void Die();

private:
    AgentDestination destination_;
    bool stopped_ = false;
};
