// The selected turret's range as a ring on the ground: a tap on a built turret's pad (or building
// one) selects it, and the ring shows around it for a few seconds of real time.
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"

class RangeRing : public engine::Behaviour {
    ENGINE_OBJECT(RangeRing, engine::Behaviour)
public:
    // The scene's ring; the first one created.
    static inline engine::Ref<RangeRing> instance;

    float showFor = 3;  // seconds of real time, so it shows while paused too
    float height = 0.25f;  // over the turret's foot, above the pad
    int segments = 64;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("showFor", showFor);
        v("height", height);
        v("segments", segments);
    }

    void Awake() override;
    void Update() override;

    // Shows the ring around `turret` at its range; a turret without a range hides it.
    void Select(engine::GameObject* turret);
    // Selects through the scene's ring, when it has one.
    static void SelectInScene(engine::GameObject* turret);

    engine::GameObject* Selected() const { return selected_.Get(); }
    bool Shown() const;
    // The selected turret's range, 0 without one.
    static float RangeOf(const engine::GameObject* turret);

private:
    engine::Ref<engine::GameObject> selected_;
    float left_ = 0;
};
