// The wave spawner's countdown, its wave routine and the ten spawn operations.
#include "game/wave_spawner2.h"

#include <algorithm>
#include <limits>

#include "engine/core/debug.h"
#include "engine/core/format.h"
#include "engine/core/time.h"
#include "engine/serialization/instantiate.h"

ENGINE_DEFINE_TYPE(WaveSpawner2, "WaveSpawner2") {
    type.Method("SpawnWave", &WaveSpawner2::SpawnWave);
    for (int n = 0; n < Wave::GROUPS; ++n)
        type.Method("SpawnEnemy" + std::to_string(n + 1), WaveSpawner2::SPAWN_ENEMY[n]);
}

float WaveSpawner2::PauseAfterSpawn(float rate) {
    // 1 / 0 would be an infinite pause; say so without dividing. A timed wait at infinity sits
    // in the scheduler's time queue and is never due, and unlike a wait-until that never holds
    // it is not polled every frame.
    if (rate == 0) return std::numeric_limits<float>::infinity();
    return 1.0f / rate;
}

ENGINE_DEFINE_TYPE(SpawnedEnemy, "SpawnedEnemy") {}

bool SpawnedEnemy::CountDown() {
    if (!counted_) return false;
    counted_ = false;
    if (generation_ != WaveSpawner2::generation_) return false;  // sent by a spawner gone since
    WaveSpawner2::sent_ = std::max(0, WaveSpawner2::sent_ - 1);
    WaveSpawner2::EnemiesAlive = std::max(0, WaveSpawner2::EnemiesAlive - 1);
    return true;
}

void WaveSpawner2::EnemyDied(engine::GameObject* enemy) {
    if (auto* spawned = enemy ? enemy->GetComponent<SpawnedEnemy>() : nullptr) {
        spawned->CountDown();
        return;
    }
    SomeEnemyDied();
}

void WaveSpawner2::SomeEnemyDied() {
    if (EnemiesAlive > sent_) EnemiesAlive -= 1;
}

void WaveSpawner2::ResetCount() {
    EnemiesAlive = 0;
    sent_ = 0;
    generation_ += 1;
}

void WaveSpawner2::Start() {
    ResetCount();
    WaveIndex = 0;
}

void WaveSpawner2::Update() {
    if (lastWaveSent_) {
        WinWhenCleared();
        return;
    }
    if (EnemiesAlive > 0 || spawning_) return;

    if (countdown <= 0) {
        StartCoroutine(SpawnWave());
        countdown = timeBetweenWaves;
        if (engine::GameObject* fond = FondTimer.Get()) fond->SetActive(false);
        if (engine::Text* timer = waveCountdownTimer.Get()) timer->SetEnabled(false);
        if (engine::GameObject* canvas = CanvasTimer.Get()) canvas->SetActive(false);
        return;
    }

    if (engine::GameObject* fond = FondTimer.Get()) fond->SetActive(true);
    if (engine::Text* timer = waveCountdownTimer.Get()) timer->SetEnabled(true);
    countdown = std::max(0.0f, countdown - engine::Time::deltaTime());
    if (engine::Text* timer = waveCountdownTimer.Get()) timer->text = engine::Format(COUNTDOWN_FORMAT, countdown);
}

engine::Routine WaveSpawner2::SpawnWave() {
    if (WaveIndex < 0 || WaveIndex >= static_cast<int>(waves.size())) {
        // Nothing more can be sent: stop the countdown rather than fail again every few seconds.
        engine::Debug::LogError(engine::Format("WaveSpawner2 on '{0}': there is no wave at index {1} ({2} waves)",
                                               gameObject()->name, WaveIndex, static_cast<int>(waves.size())),
                                this);
        SetEnabled(false);
        co_return;
    }
    // One wave at a time: its enemies may all die before the last is due, and a second
    // routine for the same wave would skip the next one.
    if (spawning_) co_return;
    struct Spawning {
        bool& flag;
        explicit Spawning(bool& f) : flag(f) { flag = true; }
        ~Spawning() { flag = false; }  // also when the routine is stopped
    } spawning(spawning_);
    // A copy: the routine keeps its wave even if the list is edited while it runs.
    const Wave wave = waves[static_cast<size_t>(WaveIndex)];
    const int number = WaveIndex;
    for (int group = 0; group < Wave::GROUPS; ++group)
        for (int i = 0; i < wave.Count(group); ++i) co_yield SpawnAndPause(wave, number, group);
    EndWave();
}

engine::WaitForSeconds WaveSpawner2::SpawnAndPause(const Wave& wave, int number, int group) {
    // Through a local copy: GCC 12's bounds sanitizer miscompiles a call made straight from an
    // indexed table of member-function pointers.
    const SpawnOperation spawn = SPAWN_ENEMY[group];
    (this->*spawn)(wave.Enemy(group));
    const float pause = PauseAfterSpawn(wave.Rate(group));
    if (pause == std::numeric_limits<float>::infinity())
        engine::Debug::LogWarning(engine::Format("WaveSpawner2 on '{0}': waves[{1}].rate{2} is 0, so the wave waits "
                                                 "forever after this spawn",
                                                 gameObject()->name, number, group + 1),
                                  this);
    return engine::WaitForSeconds{pause};
}

void WaveSpawner2::EndWave() {
    WaveIndex += 1;
    if (WaveIndex == static_cast<int>(waves.size())) {
        lastWaveSent_ = true;
        WinWhenCleared();
    }
}

void WaveSpawner2::WinWhenCleared() {
    // The level is won once the last wave is off the road, so its kills and money are in the
    // save the win panel makes.
    if (EnemiesAlive > 0) return;
    if (engine::GameObject* win = canvasWin.Get()) win->SetActive(true);
    SetEnabled(false);
}

void WaveSpawner2::SpawnEnemyAt(int point, engine::GameObject* enemy) {
    engine::Transform* at = (this->*SPAWN_POINT[point]).Get();
    if (!enemy || !at) {
        engine::Debug::LogError(
            engine::Format("WaveSpawner2 on '{0}': SpawnEnemy{1} needs {2}", gameObject()->name, point + 1,
                           enemy ? "spawnPoint" + std::to_string(point + 1) : "an enemy template"),
            this);
        return;
    }
    engine::GameObject* copy = engine::Instantiate(enemy, at->position(), at->rotation());
    if (!copy) return;
    auto* spawned = copy->AddComponent<SpawnedEnemy>();
    spawned->generation_ = generation_;
    sent_ += 1;
    EnemiesAlive += 1;
}
