// Silences the bus: before the first frame it finds the object tagged "Bus" and disables that
// object's sound source.
#pragma once

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"

class SoundBusActivate : public engine::Behaviour {
    ENGINE_OBJECT(SoundBusActivate, engine::Behaviour)
public:
    static constexpr const char* BUS_TAG = "Bus";

    engine::Ref<engine::GameObject> Bus;
    engine::Ref<engine::AudioSource> audioSource;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("Bus", Bus);
        v("audioSource", audioSource);
    }

    void Start() override;
};
