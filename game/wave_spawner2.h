// The level's wave spawner: counts down while no enemy lives, then sends the next wave group by
// group from ten spawn points, and shows the win panel once the last wave has been sent.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/routine.h"
#include "engine/core/transform.h"
#include "engine/ui/text.h"
#include "game/wave.h"

class WaveSpawner2 : public engine::Behaviour {
    ENGINE_OBJECT(WaveSpawner2, engine::Behaviour)
public:
    // Living enemies, shared by the whole game: spawns raise it; each spawned enemy lowers it
    // once, at its first Die or when it is destroyed, whichever comes first (an enemy that
    // reaches the end of its path counts too). It never goes below 0.
    static inline int EnemiesAlive = 0;

    // An enemy died, as its own Die says: counts it down once. For an object the spawner did
    // not send (a count set by hand), one of the enemies counted by hand.
    static void EnemyDied(engine::GameObject* enemy);
    // An enemy died somewhere, as Turret.Die and Bus.NMeDie say, without naming it: a spawned
    // enemy is counted when it is destroyed, so only a count set by hand is lowered.
    static void SomeEnemyDied();
    // Back to no living enemy and none sent: a new level (each spawner's Start) or a test.
    // Enemies sent before it no longer count.
    static void ResetCount();
    // Whether a wave is being sent (one at a time: the countdown waits for it too).
    bool IsSpawning() const noexcept { return spawning_; }

    static constexpr const char* COUNTDOWN_FORMAT = "{0:00.00}";

    std::vector<Wave> waves;
    engine::Ref<engine::Transform> spawnPoint1, spawnPoint2, spawnPoint3, spawnPoint4, spawnPoint5, spawnPoint6,
        spawnPoint7, spawnPoint8, spawnPoint9, spawnPoint10;
    float timeBetweenWaves = 3;
    float countdown = 3;
    engine::Ref<engine::Text> waveCountdownTimer;
    int WaveIndex = 0;
    engine::Ref<engine::GameObject> canvasWin;
    engine::Ref<engine::GameObject> FondTimer;
    engine::Ref<engine::GameObject> CanvasTimer;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("waves", waves);
        v("spawnPoint1", spawnPoint1);
        v("spawnPoint2", spawnPoint2);
        v("spawnPoint3", spawnPoint3);
        v("spawnPoint4", spawnPoint4);
        v("spawnPoint5", spawnPoint5);
        v("spawnPoint6", spawnPoint6);
        v("spawnPoint7", spawnPoint7);
        v("spawnPoint8", spawnPoint8);
        v("spawnPoint9", spawnPoint9);
        v("spawnPoint10", spawnPoint10);
        v("timeBetweenWaves", timeBetweenWaves);
        v("countdown", countdown);
        v("waveCountdownTimer", waveCountdownTimer);
        v("WaveIndex", WaveIndex);
        v("canvasWin", canvasWin);
        v("FondTimer", FondTimer);
        v("CanvasTimer", CanvasTimer);
    }

    void Start() override;
    void Update() override;

    // Sends the wave at WaveIndex; callable by name.
    engine::Routine SpawnWave();

    // SpawnEnemy1 ... SpawnEnemy10: a copy of `enemy` at spawn point n, counted as alive.
    // The ten differ only in their point, so one macro writes them.
#define WAVE_SPAWNER2_SPAWN_ENEMY(n) \
    void SpawnEnemy##n(engine::GameObject* enemy) { SpawnEnemyAt(n - 1, enemy); }
    WAVE_SPAWNER2_SPAWN_ENEMY(1)
    WAVE_SPAWNER2_SPAWN_ENEMY(2)
    WAVE_SPAWNER2_SPAWN_ENEMY(3)
    WAVE_SPAWNER2_SPAWN_ENEMY(4)
    WAVE_SPAWNER2_SPAWN_ENEMY(5)
    WAVE_SPAWNER2_SPAWN_ENEMY(6)
    WAVE_SPAWNER2_SPAWN_ENEMY(7)
    WAVE_SPAWNER2_SPAWN_ENEMY(8)
    WAVE_SPAWNER2_SPAWN_ENEMY(9)
    WAVE_SPAWNER2_SPAWN_ENEMY(10)
#undef WAVE_SPAWNER2_SPAWN_ENEMY

    using SpawnOperation = void (WaveSpawner2::*)(engine::GameObject*);
    // Group n spawns through SPAWN_ENEMY[n] (0-based) at SPAWN_POINT[n].
    static constexpr SpawnOperation SPAWN_ENEMY[Wave::GROUPS] = {
        &WaveSpawner2::SpawnEnemy1, &WaveSpawner2::SpawnEnemy2, &WaveSpawner2::SpawnEnemy3, &WaveSpawner2::SpawnEnemy4,
        &WaveSpawner2::SpawnEnemy5, &WaveSpawner2::SpawnEnemy6, &WaveSpawner2::SpawnEnemy7, &WaveSpawner2::SpawnEnemy8,
        &WaveSpawner2::SpawnEnemy9, &WaveSpawner2::SpawnEnemy10};
    static constexpr engine::Ref<engine::Transform> WaveSpawner2::*SPAWN_POINT[Wave::GROUPS] = {
        &WaveSpawner2::spawnPoint1, &WaveSpawner2::spawnPoint2, &WaveSpawner2::spawnPoint3, &WaveSpawner2::spawnPoint4,
        &WaveSpawner2::spawnPoint5, &WaveSpawner2::spawnPoint6, &WaveSpawner2::spawnPoint7, &WaveSpawner2::spawnPoint8,
        &WaveSpawner2::spawnPoint9, &WaveSpawner2::spawnPoint10};

    // The pause after each spawn of a group: 1 / rate seconds, and an endless wait for a rate
    // of 0 (the wave then never goes on past that spawn).
    static float PauseAfterSpawn(float rate);

private:
    friend class SpawnedEnemy;
    // Enemies sent and not yet counted down, of the spawner that started last.
    static inline int sent_ = 0;
    static inline int generation_ = 0;
    bool spawning_ = false;
    bool lastWaveSent_ = false;

    engine::WaitForSeconds SpawnAndPause(const Wave& wave, int number, int group);
    void EndWave();
    // Shows the win panel and stops, once the last wave is sent and no enemy of it lives.
    void WinWhenCleared();
    void SpawnEnemyAt(int point, engine::GameObject* enemy);
};

// Added by the spawner to each enemy it sends: counts the enemy down exactly once.
class SpawnedEnemy : public engine::Behaviour {
    ENGINE_OBJECT(SpawnedEnemy, engine::Behaviour)
public:
    void OnDestroy() override { CountDown(); }
    // False when it was counted already, or belongs to an earlier level's spawner.
    bool CountDown();

private:
    friend class WaveSpawner2;
    bool counted_ = true;
    int generation_ = 0;
};
