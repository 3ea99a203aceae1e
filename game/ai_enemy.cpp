// AiEnemy: the bus as the agent's destination, every frame.
#include "game/ai_enemy.h"

#include "engine/core/debug.h"
#include "engine/core/transform.h"
#include "game/wave_spawner2.h"

ENGINE_DEFINE_TYPE(AiEnemy, "AiEnemy") { type.Method("Die", &AiEnemy::Die); }

void AiEnemy::Start() {
    agent = GetComponent<engine::NavMeshAgent>();
    if (!agent)
        engine::Debug::LogWarning("AiEnemy on '" + gameObject()->name + "' has no NavMeshAgent: it cannot move", this);
    Target = engine::GameObject::FindWithTag(BUS_TAG);
}

void AiEnemy::Update() {
    engine::NavMeshAgent* nav = agent.Get();
    if (!nav) return;
    engine::GameObject* bus = Target.Get();
    if (!bus) {
        // No bus in the level (or no longer): stand still rather than walk on to a stale point.
        if (!stopped_ && nav->isOnNavMesh()) nav->ResetPath();
        stopped_ = true;
        return;
    }
    stopped_ = false;
    destination_.Set(nav, bus->transform()->position());
}

void AiEnemy::Die() { WaveSpawner2::EnemyDied(gameObject()); }
