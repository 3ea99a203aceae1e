// A homing bullet: flies straight at its target's current position and waits at it (the hit and
// its damage are authored and call HitTarget); it vanishes when its target is gone.
#pragma once

#include "engine/core/component.h"
#include "engine/core/transform.h"

class Bullet : public engine::Behaviour {
    ENGINE_OBJECT(Bullet, engine::Behaviour)
public:
    engine::Ref<engine::Transform> target;
    float speed = 40;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("target", target);
        v("speed", speed);
    }

    void Seek(engine::Transform* target);
    // Ends the bullet; bound by the templates, never called by the game itself.
    void HitTarget();

    void Update() override;
};
