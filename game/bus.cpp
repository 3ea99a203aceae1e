// Bus: lowers the shared count of living enemies.
#include "game/bus.h"

#include "game/wave_spawner2.h"

ENGINE_DEFINE_TYPE(Bus, "Bus") { type.Method("NMeDie", &Bus::NMeDie); }

void Bus::NMeDie() { WaveSpawner2::SomeEnemyDied(); }
