// TurretAnim: search, aim, and the shot that sends a homing bullet.
#include "game/turret_anim.h"

#include "engine/core/debug.h"
#include "engine/core/time.h"
#include "engine/serialization/instantiate.h"
#include "game/bullet.h"
#include "game/turret_aim.h"

// Searches for a target on a timer and, in each LateUpdate, turns a part toward it and fires
// bullets that are handed it. UpdateTarget writes `target`; LateUpdate and Shoot read it. The
// methods registered here can be called by name, as Start does with UpdateTarget, so the strings
// must match.
ENGINE_DEFINE_TYPE(TurretAnim, "TurretAnim") {
    type.Method("UpdateTarget", &TurretAnim::UpdateTarget);
    type.Method("Shoot", &TurretAnim::Shoot);
}

void TurretAnim::Start() {
    if (!PartToRotate)
        engine::Debug::LogWarning(
            "TurretAnim on '" + gameObject()->name + "' has no PartToRotate: it fires without turning", this);
    if (!firePoint)
        engine::Debug::LogWarning(
            "TurretAnim on '" + gameObject()->name + "' has no firePoint: its bullets start from the turret itself",
            this);
    InvokeRepeating("UpdateTarget", 0.0f, SEARCH_PERIOD);
}

// Only switches `anim` on; LateUpdate switches it off once `target` is empty.
void TurretAnim::UpdateTarget() {
    target = turret_aim::SearchTarget(enemyTag, transform()->position(), range);
    if (!target) return;
    if (engine::GameObject* shown = anim.Get()) shown->SetActive(true);
}

void TurretAnim::LateUpdate() {
    engine::Transform* aimed = target.Get();
    if (!aimed) {
        if (engine::GameObject* shown = anim.Get()) shown->SetActive(false);
        return;
    }
    // The turn factor grows with frame time: 0.02 s at turnSpeed 6.5 gives 0.13.
    if (engine::Transform* part = PartToRotate.Get())
        turret_aim::AimYaw(*part, transform()->position(), aimed->position(), engine::Time::deltaTime() * turnSpeed);
    // The countdown runs only while there is a target, so a partly elapsed wait is kept until the
    // next one.
    if (fireCountdown <= 0) {
        Shoot();
        fireCountdown = turret_aim::FirePeriod(fireRate);
    }
    fireCountdown -= engine::Time::deltaTime();
}

void TurretAnim::Shoot() {
    engine::GameObject* prefab = bulletPrefab.Get();
    if (!prefab) {
        // LateUpdate calls again after each fire period, so the flag keeps this error to one per
        // turret.
        if (!warnedNoBullet_)
            engine::Debug::LogError("TurretAnim on '" + gameObject()->name + "' has no bulletPrefab to fire", this);
        warnedNoBullet_ = true;
        return;
    }
    const engine::Transform* from = firePoint ? firePoint.Get() : transform();
    engine::GameObject* copy = engine::Instantiate(prefab, from->position(), from->rotation());
    if (engine::GameObject* flash = muzzleFlashPrefab.Get())
        engine::Instantiate(flash, from->position(), from->rotation());
    if (!copy) return;
    if (Bullet* bullet = copy->GetComponent<Bullet>()) bullet->Seek(target.Get());
}
