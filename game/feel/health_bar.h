// An enemy's world-space health bar: reads a local number of the enemy (its health), takes the
// first value it sees as the full health, and shows the bar, facing the camera, only below it.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"

class HealthBar : public engine::Behaviour {
    ENGINE_OBJECT(HealthBar, engine::Behaviour)
public:
    std::string variable = "HP";
    engine::Ref<engine::GameObject> bar;  // shown below full health; turned to the camera
    engine::Ref<engine::Transform> fill;  // scaled along x from the bar's left end
    float width = 1.4f;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("variable", variable);
        v("bar", bar);
        v("fill", fill);
        v("width", width);
    }

    void LateUpdate() override;

    // The part of the full health left, 0..1 (1 until a full health is known).
    float Fraction() const { return fraction_; }

private:
    float full_ = 0;
    float fraction_ = 1;
};
