// The sound turret: every 0.1 s it picks the nearest enemy in range; every frame it turns toward
// it about the vertical axis and, at its fire rate, plays its sound and switches its firing
// object on (the muzzle effect, which carries the authored damage).
#pragma once

#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"

class Turret : public engine::Behaviour {
    ENGINE_OBJECT(Turret, engine::Behaviour)
public:
    static constexpr float SEARCH_PERIOD = 0.1f;

    engine::Ref<engine::Transform> target;
    float turnSpeed = 6.5f;
    float range = 15;
    std::string enemyTag = "Enemy";
    engine::Ref<engine::Transform> PartToRotate;
    float fireRate = 1;
    float fireCountdown = 0;
    engine::Ref<engine::GameObject> FirePoint;
    engine::Ref<engine::AudioSource> audioSource;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("target", target);
        v("turnSpeed", turnSpeed);
        v("range", range);
        v("enemyTag", enemyTag);
        v("PartToRotate", PartToRotate);
        v("fireRate", fireRate);
        v("fireCountdown", fireCountdown);
        v("FirePoint", FirePoint);
        v("audioSource", audioSource);
    }

    // Takes its own sound source and starts the searches, run by name from now on.
    void Start() override;
    // The aim and the fire countdown. After the frame's invokes, so that a target found by this
    // frame's search is turned to and fired at in the same frame.
    void LateUpdate() override;

    // The nearest object tagged enemyTag within range becomes the target; none clears it.
    void UpdateTarget();
    void Shoot();
    // An enemy died at the turret (WaveSpawner2::SomeEnemyDied); bound by the templates.
    void Die();
};
