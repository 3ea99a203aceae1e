// ParticleSystem: emission, the shapes, the simulation and the end of a one-shot system. The
// random sequence is the system's own, so effects never shift the game's random draws.
#include "engine/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/math/mathf.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"

namespace engine {

// Stop is registered through StopEmitting, the form without the clear flag, so live particles
// finish their lives.
ENGINE_DEFINE_TYPE(ParticleSystem, "ParticleSystem") {
    type.Method("Play", &ParticleSystem::Play);
    type.Method("Stop", &ParticleSystem::StopEmitting);
    type.Method("Emit", &ParticleSystem::Emit);
}

void ParticleSystem::Awake() {
    if (playOnAwake) Play();
}

// Gives a value from 0 up to but not including 1: the top 24 bits of the state fit a float
// exactly, so the largest result is (2^24 - 1) / 2^24.
float ParticleSystem::Random01() {
    // Seeded on first use, so that a seed set after the component was added still counts.
    if (state_ == 0) {
        state_ = randomSeed ? static_cast<uint32_t>(randomSeed)
                            : 0x9E3779B9u ^ (static_cast<uint32_t>(GetInstanceID()) * 2654435761u);
        // Zero marks an unseeded state, and xorshift would also stay at zero for good. From a
        // nonzero state it does not reach zero, so seeding happens once.
        if (state_ == 0) state_ = 1;
    }
    // xorshift32: small, fast, and the same on every platform.
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(state_ >> 8) / static_cast<float>(1u << 24);
}

// The clock and the emission carry restart only from a stopped state; calling this while playing
// leaves the cycle where it is. Clearing finished_ lets the stop action run again.
void ParticleSystem::Play() {
    if (!playing_) time_ = 0, emitCarry_ = 0;
    playing_ = true;
    finished_ = false;
}

void ParticleSystem::Stop(bool clear) {
    playing_ = false;
    if (clear) particles_.clear();
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) Spawn();
}

// At the particle limit the new particle is dropped and no random numbers are drawn. The order and
// number of draws below decide how a seeded system looks, so changing them changes existing
// effects.
void ParticleSystem::Spawn() {
    if (static_cast<int>(particles_.size()) >= std::max(0, maxParticles)) return;
    auto between = [this](float a, float b) { return a + (b - a) * Random01(); };
    Vector3 at{}, dir{0, 0, 1};
    switch (shape) {
        case ParticleShape::Point: {
            // Any direction.
            float z = between(-1, 1), phi = between(0, 2 * Mathf::PI), r = std::sqrt(std::max(0.0f, 1 - z * z));
            // An even z with an even phi spreads directions evenly over the sphere; two even
            // angles would crowd the poles.
            dir = Vector3(r * std::cos(phi), r * std::sin(phi), z);
            break;
        }
        case ParticleShape::Sphere: {
            float z = between(-1, 1), phi = between(0, 2 * Mathf::PI), r = std::sqrt(std::max(0.0f, 1 - z * z));
            dir = Vector3(r * std::cos(phi), r * std::sin(phi), z);
            // The cube root fills the volume evenly: half the radius holds an eighth of the
            // volume, and a draw of 0.125 gives 0.5.
            at = dir * (radius * std::cbrt(Random01()));
            break;
        }
        case ParticleShape::Cone: {
            // One spread sets both tilt and offset, so particles at the centre fly straight and
            // those at the rim lean most. With angle 25 and radius 0.1, a draw of 0.25 gives
            // spread 0.5, a tilt of 12.5 degrees and an offset of 0.05.
            float phi = between(0, 2 * Mathf::PI), spread = std::sqrt(Random01());
            float tilt = std::clamp(angle, 0.0f, 89.0f) * Mathf::Deg2Rad * spread;
            Vector3 side(std::cos(phi), std::sin(phi), 0);
            dir = Vector3(side.x * std::sin(tilt), side.y * std::sin(tilt), std::cos(tilt));
            at = side * (radius * spread);
            break;
        }
        case ParticleShape::Box:
            at = Vector3(between(-0.5f, 0.5f) * boxSize.x, between(-0.5f, 0.5f) * boxSize.y,
                         between(-0.5f, 0.5f) * boxSize.z);
            break;
    }
    Particle p;
    // The floor keeps the division by lifetime in SizeOf and ColorOf finite.
    p.lifetime = std::max(0.001f, between(lifetimeMin, lifetimeMax));
    p.startSize = between(sizeMin, sizeMax);
    const float speed = between(speedMin, speedMax);
    // World particles are placed once, at birth, and do not follow the object afterwards; local
    // ones are transformed each time WorldPosition is asked.
    if (simulationSpace == ParticleSpace::World) {
        Transform* t = transform();
        p.position = t->TransformPoint(at);
        p.velocity = t->TransformDirection(dir) * speed;
    } else {
        p.position = at;
        p.velocity = dir * speed;
    }
    particles_.push_back(p);
}

// Emission comes before movement, so new particles also move and age by the whole dt in their
// first step.
void ParticleSystem::Simulate(float dt) {
    if (dt <= 0) return;
    if (playing_) {
        const float before = time_;
        time_ += dt;
        // The floor keeps the burst loop advancing and the fmod divisor above zero when duration
        // is 0.
        const float cycle = std::max(duration, 0.001f);
        // Bursts due in (before, time_], across a loop end too.
        for (const ParticleBurst& b : bursts) {
            // With a cycle of 1 and a burst at 0.1, a step from 0.9 to 1.2 skips 0.1, emits at 1.1
            // and ends at 2.1. The clock then wraps to 0.2.
            for (float at = b.time; at <= time_; at += cycle) {
                if (at > before || (before == 0 && at == 0)) Emit(b.count);
                if (!looping) break;
            }
        }
        // Fractions carry over between steps: at 10 a second and dt 0.016 each step adds 0.16, so
        // the seventh reaches 1.12, emits one and keeps 0.12.
        emitCarry_ += std::max(0.0f, rateOverTime) * dt;
        const int n = static_cast<int>(emitCarry_);
        emitCarry_ -= static_cast<float>(n);
        Emit(n);
        if (time_ >= cycle) {
            if (looping) time_ = std::fmod(time_, cycle);
            else playing_ = false;
        }
    }
    // Gravity is a world direction; local particles get it in the object's frame.
    Vector3 g = simulationSpace == ParticleSpace::World ? gravity : transform()->InverseTransformDirection(gravity);
    // Held at 0 so that a large drag or a long step stops a particle instead of turning it round.
    // Drag 2 with dt 0.1 keeps 0.8 of the speed.
    const float keep = std::max(0.0f, 1.0f - drag * dt);
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity = (p.velocity + g * dt) * keep;
        p.position += p.velocity * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    // finished_ makes the stop action run once per Play, after the last particle is gone.
    if (!playing_ && particles_.empty() && !finished_) Finish();
}

void ParticleSystem::Finish() {
    finished_ = true;
    switch (stopAction) {
        case ParticleStopAction::None: break;
        case ParticleStopAction::Disable: SetEnabled(false); break;
        case ParticleStopAction::Destroy: Object::Destroy(gameObject()); break;
    }
}

void ParticleSystem::Update() { Simulate(Time::deltaTime()); }

Vector3 ParticleSystem::WorldPosition(const Particle& p) const {
    return simulationSpace == ParticleSpace::World ? p.position : transform()->TransformPoint(p.position);
}

float ParticleSystem::SizeOf(const Particle& p) const {
    const float k = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    return p.startSize * (sizeOverLifeStart + (sizeOverLifeEnd - sizeOverLifeStart) * k);
}

Color ParticleSystem::ColorOf(const Particle& p) const {
    const float k = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    const Material* m = drawnMaterial();
    const Color tint = m ? m->color : Color::white;
    Color c = Color::Lerp(colorStart, colorEnd, k);
    return Color(c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a);
}

Bounds ParticleSystem::bounds() const {
    if (particles_.empty()) return Bounds(transform()->position(), Vector3::zero);
    Vector3 first = WorldPosition(particles_.front());
    // Starts from a real particle, since a box begun at the origin would stretch to include it.
    Bounds b(first, Vector3::zero);
    float largest = 0;
    for (const Particle& p : particles_) {
        b.Encapsulate(WorldPosition(p));
        largest = std::max(largest, SizeOf(p));
    }
    // Positions are billboard centres, so the box grows by the largest current size to take in
    // their edges.
    b.Expand(largest);
    return b;
}

}  // namespace engine
