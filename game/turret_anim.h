// The bullet turret: every 0.5 s it picks the nearest enemy in range and shows its animation
// object while it has one; every frame it turns toward it about the vertical axis and, at its
// fire rate, fires a homing Bullet from its fire point.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"

class TurretAnim : public engine::Behaviour {
    ENGINE_OBJECT(TurretAnim, engine::Behaviour)
public:
    static constexpr float SEARCH_PERIOD = 0.5f;

    engine::Ref<engine::Transform> target;
    float turnSpeed = 6.5f;
    float range = 15;
    std::string enemyTag = "Enemy";
    engine::Ref<engine::Transform> PartToRotate;
    float fireRate = 1;
    float fireCountdown = 0;
    engine::Ref<engine::GameObject> bulletPrefab;
    engine::Ref<engine::Transform> firePoint;
    engine::Ref<engine::GameObject> anim;
    // Shown at firePoint with each shot, if set (the muzzle flash).
    engine::Ref<engine::GameObject> muzzleFlashPrefab;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("target", target);
        v("turnSpeed", turnSpeed);
        v("range", range);
        v("enemyTag", enemyTag);
        v("PartToRotate", PartToRotate);
        v("fireRate", fireRate);
        v("fireCountdown", fireCountdown);
        v("bulletPrefab", bulletPrefab);
        v("firePoint", firePoint);
        v("anim", anim);
        v("muzzleFlashPrefab", muzzleFlashPrefab);
    }

    // Starts the searches, run by name from now on.
    void Start() override;
    // The aim and the fire countdown, after the frame's invokes (see Turret::LateUpdate).
    void LateUpdate() override;

    // The nearest object tagged enemyTag within range becomes the target and shows `anim`;
    // none clears the target.
    void UpdateTarget();
    // A copy of bulletPrefab at firePoint, sent after the target.
    void Shoot();

private:
    bool warnedNoBullet_ = false;
};
