// A short bright flash of an object's meshes when it is hit (bound by the templates and scenes
// to their hit handling), and a shake of the camera it sits on.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math/color.h"
#include "engine/core/math/vector3.h"

class HitFlash : public engine::Behaviour {
    ENGINE_OBJECT(HitFlash, engine::Behaviour)
public:
    engine::Color flashColor = engine::Color(1, 1, 1, 1);
    float duration = 0.12f;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("flashColor", flashColor);
        v("duration", duration);
    }

    void Flash();
    void Update() override;

    bool Flashing() const { return left_ > 0; }

private:
    void Apply(bool on);
    float left_ = 0;
};

class CameraShake : public engine::Behaviour {
    ENGINE_OBJECT(CameraShake, engine::Behaviour)
public:
    float amplitude = 0.6f;
    float duration = 0.3f;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("amplitude", amplitude);
        v("duration", duration);
    }

    void Shake();
    // After the camera's own movement, so the shake rides on top of it and leaves it as it was.
    void LateUpdate() override;

private:
    float left_ = 0;
    engine::Vector3 offset_;
};
