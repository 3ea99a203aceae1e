// A scene author's probe: writes the character's jumps, landings, dashes, steps and slides to the
// engine log ("Player: landed at -5.42 m/s at (0.00, 0.80, 8.61)"), and its position every
// `interval` seconds when that is positive, so that a run shows where the character went. Ragdoll
// changes ("ragdoll", "recovering", "standing") are written as they happen, and where a tracking
// head looks.
#pragma once

#include "engine/core/component.h"

namespace Orvane::Characters {

class CharacterLog : public engine::Behaviour {
    ENGINE_OBJECT(CharacterLog, engine::Behaviour)
public:
    float interval = 0;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("interval", interval);
    }

    void Start() override;
    void Update() override;

private:
    void Write(const std::string& what);
    float next_ = 0;
    bool sliding_ = false;
    int ragdollState_ = 0;
};

}  // namespace Orvane::Characters
