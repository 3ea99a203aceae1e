// A marker in the scene that a character's move can aim at: its position is the destination,
// its forward the facing on arrival, and its stop threshold how near counts as arrived.
#pragma once

#include <string>

#include "engine/core/math/color.h"
#include "engine/core/component.h"

namespace Orvane::Characters {

class NavigationMarker : public engine::Behaviour {
    ENGINE_OBJECT(NavigationMarker, engine::Behaviour)
public:
    engine::Color color = engine::Color::yellow;
    std::string label;
    float stopThreshold = 0;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("color", color);
        v("label", label);
        v("stopThreshold", stopThreshold);
    }
};

}  // namespace Orvane::Characters
