// ShortLived: the motion and the end of an effect's piece.
#include "game/feel/short_lived.h"

#include <cstdint>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"

ENGINE_DEFINE_TYPE(ShortLived, "ShortLived") {}

namespace {

// Varied offsets from a private sequence: effects never draw on the game's random source, so
// they leave the waves and the bot's runs as they were.
float NextVariation() {
    static uint32_t state = 0x9e3779b9u;
    state = state * 1664525u + 1013904223u;
    return static_cast<float>(state >> 8) / static_cast<float>(1u << 24) * 2.0f - 1.0f;
}

}  // namespace

void ShortLived::Start() {
    startScale_ = transform()->localScale();
    if (spread > 0) {
        const float x = NextVariation(), y = NextVariation(), z = NextVariation();
        velocity = velocity + engine::Vector3(x, 0.5f * (y + 1.0f), z) * spread;
    }
}

void ShortLived::Update() {
    const float dt = engine::Time::deltaTime();
    age_ += dt;
    if (age_ >= lifetime) {
        engine::Object::Destroy(gameObject());
        return;
    }
    engine::Transform* t = transform();
    velocity.y -= gravity * dt;
    engine::Vector3 p = t->position() + velocity * dt;
    if (stopAtGround && p.y < 0.05f) {
        p.y = 0.05f;
        velocity = engine::Vector3::zero;
    }
    t->SetPosition(p);
    if (spin.x != 0 || spin.y != 0 || spin.z != 0) t->Rotate(spin * dt, engine::Space::Self);
    const float k = age_ / lifetime;
    t->SetLocalScale(startScale_ * (1.0f + (endScale - 1.0f) * k));
}

ENGINE_DEFINE_TYPE(AlignToMotion, "AlignToMotion") {}

void AlignToMotion::Start() { last_ = transform()->position(); }

void AlignToMotion::LateUpdate() {
    engine::Transform* t = transform();
    const engine::Vector3 now = t->position();
    const engine::Vector3 moved = now - last_;
    last_ = now;
    if (moved.magnitude() > 1e-4f) t->SetForward(moved);
}
