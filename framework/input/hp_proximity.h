// The hotspot behaviour that shows an indicator while its target (the player, or a given
// object) is inside a sphere around the hotspot.
#pragma once

#include "engine/core/game_object.h"
#include "engine/core/math/vector3.h"
#include "engine/physics/physics_receiver.h"
#include "framework/input/hp_behaviour.h"

namespace Orvane::Core {

class HPProximity : public IHPBehaviour<HPProximity>, public engine::IPhysicsReceiver {
    ENGINE_OBJECT(HPProximity, IHPBehaviour<HPProximity>)
public:
    static constexpr const char* LAYER_NAME = "Ignore Raycast";

    struct Data : HPData {
        engine::Ref<engine::GameObject> prefab;
        engine::Vector3 offset;
        engine::Ref<engine::GameObject> prefabInstance;
        float radius = 0;
        bool targetPlayer = false;
        engine::Ref<engine::GameObject> target;

        template <class V> void Reflect(V& v) {
            v("enabled", enabled);
            v("prefab", prefab);
            v("offset", offset);
            v("radius", radius);
            v("targetPlayer", targetPlayer);
            v("target", target);
        }
    };

    Data data;

    void Initialize() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    bool IsTarget(const engine::Collider& other) const;
};

}  // namespace Orvane::Core
