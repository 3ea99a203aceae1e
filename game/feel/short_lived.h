// A brief piece of an effect (spark, flash, debris, a falling body): it flies, falls, spins and
// grows or shrinks for its lifetime, then destroys its object.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math/vector3.h"

class ShortLived : public engine::Behaviour {
    ENGINE_OBJECT(ShortLived, engine::Behaviour)
public:
    float lifetime = 0.4f;
    engine::Vector3 velocity;
    // Each copy's velocity gets up to this much of a varied offset, so a burst spreads.
    float spread = 0;
    float gravity = 0;
    engine::Vector3 spin;  // degrees per second, in the object's own axes
    float endScale = 1;  // the scale at the end, as a factor of the start's
    bool stopAtGround = false;  // debris rests on the road instead of falling through it

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("lifetime", lifetime);
        v("velocity", velocity);
        v("spread", spread);
        v("gravity", gravity);
        v("spin", spin);
        v("endScale", endScale);
        v("stopAtGround", stopAtGround);
    }

    void Start() override;
    void Update() override;

private:
    float age_ = 0;
    engine::Vector3 startScale_;
};

// Turns its object to point where it moves (a shell's tracer), leaving its parent unturned.
class AlignToMotion : public engine::Behaviour {
    ENGINE_OBJECT(AlignToMotion, engine::Behaviour)
public:
    void Start() override;
    void LateUpdate() override;

private:
    engine::Vector3 last_;
};
