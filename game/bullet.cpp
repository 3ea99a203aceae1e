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
    // Within this frame's step it lands on the target, so that it touches it: holding still
    // short of it (up to a whole step away, outside a standing enemy's collider at a low frame
    // rate) would leave it parked there for ever.
    if (direction.magnitude() <= step) {
        self->SetPosition(to->position());
        return;
    }
    self->Translate(direction.normalized() * step, engine::Space::World);
}
