// Turret: search, aim, and the shot that plays the sound and shows the firing object.
#include "game/turret.h"

#include "engine/core/debug.h"
#include "engine/core/time.h"
#include "framework/audio/audio_manager.h"
#include "game/turret_aim.h"
#include "game/wave_spawner2.h"

// A repeating search stores the nearest enemy in target, and LateUpdate reads it to turn the part
// and time the shots. InvokeRepeating starts the search by the name registered here, so both
// strings must stay equal.
ENGINE_DEFINE_TYPE(Turret, "Turret") {
    type.Method("UpdateTarget", &Turret::UpdateTarget);
    type.Method("Shoot", &Turret::Shoot);
    type.Method("Die", &Turret::Die);
}

void Turret::Start() {
    audioSource = GetComponent<engine::AudioSource>();
    if (!PartToRotate)
        engine::Debug::LogWarning(
            "Turret on '" + gameObject()->name + "' has no PartToRotate: it fires without turning", this);
    InvokeRepeating("UpdateTarget", 0.0f, SEARCH_PERIOD);
}

void Turret::UpdateTarget() { target = turret_aim::SearchTarget(enemyTag, transform()->position(), range); }

void Turret::LateUpdate() {
    engine::Transform* aimed = target.Get();
    if (!aimed) return;
    if (engine::Transform* part = PartToRotate.Get())
        turret_aim::AimYaw(*part, transform()->position(), aimed->position(), engine::Time::deltaTime() * turnSpeed);
    // Without a target the countdown stands still. With fireRate 2 a shot sets it to 0.5, and this
    // frame's time comes off at once.
    if (fireCountdown <= 0) {
        Shoot();
        fireCountdown = turret_aim::FirePeriod(fireRate);
    }
    fireCountdown -= engine::Time::deltaTime();
}

void Turret::Shoot() {
    // The shot plays on the audio manager's 3D ring, so the player's sound volume applies; the
    // turret's own source says which clip and how it sounds.
    engine::AudioSource* sound = audioSource.Get();
    if (sound && sound->clip) {
        if (auto* audio = Orvane::Core::AudioManager::Instance())
            audio->PlaySound3D(sound->clip.Get(), 0, transform()->position(), sound->spatialBlend, sound->pitch,
                               sound->volume, sound->outputAudioMixerGroup.Get());
    }
    if (engine::GameObject* fire = FirePoint.Get()) fire->SetActive(true);
}

void Turret::Die() { WaveSpawner2::SomeEnemyDied(); }
