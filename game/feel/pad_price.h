// The build pads' price colour: every empty pad is tinted bright when the player's money covers the
// price of the turret the level builds, and greyed when it does not; a built pad keeps its colour.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/math/color.h"

class Node;

class PadPrices : public engine::Behaviour {
    ENGINE_OBJECT(PadPrices, engine::Behaviour)
public:
    std::string priceVariable = "Price-Cannon";
    std::string moneyVariable = "Money";
    engine::Color affordable = engine::Color(0.5f, 0.8f, 1.0f, 1);  // a brighter pad blue: the hint says "a blue pad"
    engine::Color unaffordable = engine::Color(0.42f, 0.42f, 0.45f, 1);

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("priceVariable", priceVariable);
        v("moneyVariable", moneyVariable);
        v("affordable", affordable);
        v("unaffordable", unaffordable);
    }

    void LateUpdate() override;

    // Whether the money covers the price now.
    bool Affordable() const;

    // What this component would tint a node's pad: affordable or not while empty, its own colour
    // once built. `own` is the pad's colour as authored.
    engine::Color PadColor(const Node& node, engine::Color own) const;
};
