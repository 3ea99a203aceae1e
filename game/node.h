// A build spot: a click (or tap) on its collider builds the build manager's turret on it, once.
// A tap on a built node selects its turret, showing its range.
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/math/vector3.h"
#include "engine/render/pointer_events.h"

class Node : public engine::Behaviour, public engine::IMouseReceiver {
    ENGINE_OBJECT(Node, engine::Behaviour)
public:
    static constexpr const char* OCCUPIED_MESSAGE = "Impossible de construire car il y a deje une tourelle";

    engine::Ref<engine::GameObject> turret;
    engine::Vector3 positionOffset;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("turret", turret);
        v("positionOffset", positionOffset);
    }

    // Builds when the press lands on the node, as the player expects of a tap.
    void OnMouseDown() override;
};
