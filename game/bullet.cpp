// Bullet: the homing step and the end of the bullet.
#include "game/bullet.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"

ENGINE_DEFINE_TYPE(Bullet, "Bullet") {
    type.Method("Seek", &Bullet::Seek);
    type.Method("HitTarget", &Bullet::HitTarget);
}

void Bullet::Seek(engine::Transform* to) { target = to; }

void Bullet::HitTarget() { engine::Object::Destroy(gameObject()); }

void Bullet::Update() {
    engine::Transform* to = target.Get();
    if (!to) {
        engine::Object::Destroy(gameObject());
        return;
    }
    engine::Transform* self = transform();
    const engine::Vector3 direction = to->position() - self->position();
    const float step = speed * engine::Time::deltaTime();
    // Within a step of the target it holds still rather than overshoot.
    if (direction.magnitude() <= step) return;
    self->Translate(direction.normalized() * step, engine::Space::World);
}
