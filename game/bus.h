// The bus: its death hook for enemies, bound in the scenes (for example to the handling of an
// enemy that reaches the bus).
#pragma once

#include "engine/core/component.h"

class Bus : public engine::Behaviour {
    ENGINE_OBJECT(Bus, engine::Behaviour)
public:
    // An enemy died at the bus (WaveSpawner2::SomeEnemyDied: a spawned one is counted when it
    // is destroyed, once).
    void NMeDie();
};
