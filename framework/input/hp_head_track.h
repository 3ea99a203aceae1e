// The hotspot behaviour that turns characters' heads toward the hotspot while they are inside
// a sphere around it.
#pragma once

#include <vector>

#include "engine/physics/physics_receiver.h"
#include "framework/catalogue/target_character.h"
#include "framework/input/hp_behaviour.h"

namespace Orvane::Core {

class HPHeadTrack : public IHPBehaviour<HPHeadTrack>, public engine::IPhysicsReceiver {
    ENGINE_OBJECT(HPHeadTrack, IHPBehaviour<HPHeadTrack>)
public:
    static constexpr float HEAD_SPEED = 0.5f;
    // Heads turn back at the head tracker's own speed.
    static constexpr float UNTRACK_SPEED = 0.15f;
    // The layer the sphere sits on (a fixed number, unlike the proximity sphere's named layer).
    static constexpr int LAYER = 4;

    struct Data : HPData {
        std::vector<TargetCharacter> characters;
        float radius = 0;

        template <class V> void Reflect(V& v) {
            v("enabled", enabled);
            v("characters", characters);
            v("radius", radius);
        }
    };

    Data data;

    void Initialize() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    // The head tracker of the listed character whose object the collider is on, or none.
    void Look(engine::Collider& other, bool track);
};

}  // namespace Orvane::Core
