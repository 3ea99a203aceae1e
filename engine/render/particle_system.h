// Particle systems: an emitter (a steady rate and timed bursts, from a point, sphere, cone or
// box) whose particles live, fly under gravity, grow and fade, in world or local space; drawn as
// camera-facing billboards in one instanced call per system, alpha-blended or additive. A system
// that is not looping stops when its duration is over and its last particle is gone, and can then
// destroy its object.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/math/color.h"
#include "engine/core/math/vector3.h"
#include "engine/render/mesh_renderer.h"

namespace engine {

// Stored as numbers in scene files, hence the fixed values.
enum class ParticleShape : int { Point = 0, Sphere = 1, Cone = 2, Box = 3 };
enum class ParticleSpace : int { Local = 0, World = 1 };
enum class ParticleBlend : int { Alpha = 0, Additive = 1 };
enum class ParticleStopAction : int { None = 0, Disable = 1, Destroy = 2 };

struct ParticleBurst {
    float time = 0;  // seconds into the system's duration
    int count = 10;
    template <class V> void Reflect(V& v) {
        v("time", time);
        v("count", count);
    }
};

struct Particle {
    Vector3 position;  // in the simulation space
    Vector3 velocity;
    float age = 0, lifetime = 1;
    float startSize = 1;
};

class ParticleSystem : public Renderer {
    ENGINE_OBJECT(ParticleSystem, Renderer)
public:
    // Main.
    float duration = 1;
    bool looping = true;
    bool playOnAwake = true;
    int maxParticles = 200;
    ParticleSpace simulationSpace = ParticleSpace::World;
    ParticleStopAction stopAction = ParticleStopAction::None;
    // Emission: particles a second (while playing), and bursts at set times of each cycle.
    float rateOverTime = 10;
    std::vector<ParticleBurst> bursts;
    // Shape: where particles start and which way they fly (the object's +Z for a cone).
    ParticleShape shape = ParticleShape::Cone;
    float radius = 0.1f;  // sphere and cone mouth
    float angle = 25;  // cone half-angle, degrees
    Vector3 boxSize{1, 1, 1};
    // Each particle picks its lifetime, speed and size between the two values.
    float lifetimeMin = 1, lifetimeMax = 1;
    float speedMin = 5, speedMax = 5;
    float sizeMin = 1, sizeMax = 1;
    // Over life: the size multiplied from start to end, the colour (and alpha) from start to end.
    float sizeOverLifeStart = 1, sizeOverLifeEnd = 1;
    Color colorStart = Color::white;
    Color colorEnd = Color(1, 1, 1, 0);
    Vector3 gravity{0, 0, 0};  // metres a second squared, world space
    float drag = 0;  // share of the speed lost a second
    ParticleBlend blend = ParticleBlend::Alpha;
    // 0: from the instance id (each copy differs but a run repeats itself).
    int randomSeed = 0;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("duration", duration);
        v("looping", looping);
        v("playOnAwake", playOnAwake);
        v("maxParticles", maxParticles);
        v("simulationSpace", simulationSpace);
        v("stopAction", stopAction);
        v("rateOverTime", rateOverTime);
        v("bursts", bursts);
        v("shape", shape);
        v("radius", radius);
        v("angle", angle);
        v("boxSize", boxSize);
        v("lifetimeMin", lifetimeMin);
        v("lifetimeMax", lifetimeMax);
        v("speedMin", speedMin);
        v("speedMax", speedMax);
        v("sizeMin", sizeMin);
        v("sizeMax", sizeMax);
        v("sizeOverLifeStart", sizeOverLifeStart);
        v("sizeOverLifeEnd", sizeOverLifeEnd);
        v("colorStart", colorStart);
        v("colorEnd", colorEnd);
        v("gravity", gravity);
        v("drag", drag);
        v("blend", blend);
        v("randomSeed", randomSeed);
    }

    void Awake() override;
    void Update() override;
    Bounds bounds() const override;

    void Play();
    // Stops emitting; live particles finish their lives (clear: they go at once).
    void Stop(bool clear = false);
    void StopEmitting() { Stop(false); }
    void Clear() { particles_.clear(); }
    // Emits this many at once, whether playing or not.
    void Emit(int count);
    // Advances by dt seconds (Update does it with the frame's game time).
    void Simulate(float dt);

    bool isPlaying() const noexcept { return playing_; }
    // Playing or still showing particles.
    bool isAlive() const noexcept { return playing_ || !particles_.empty(); }
    int particleCount() const noexcept { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const noexcept { return particles_; }
    float time() const noexcept { return time_; }

    // A particle's world position, size and colour as drawn.
    Vector3 WorldPosition(const Particle& p) const;
    float SizeOf(const Particle& p) const;
    Color ColorOf(const Particle& p) const;

private:
    float Random01();
    void Spawn();
    void Finish();

    std::vector<Particle> particles_;
    bool playing_ = false, finished_ = false;
    float time_ = 0;  // into the current cycle
    float emitCarry_ = 0;
    uint32_t state_ = 0;
};

}  // namespace engine
