// A start-screen slider bound to one of the audio manager's global volumes: it shows the volume,
// sets it while the player drags, and keeps it in the game's save profile (the "volume" record
// only, written as a save would write it), so the setting is back on the next run.
#pragma once

#include "engine/core/component.h"
#include "engine/ui/slider.h"

class VolumeSlider : public engine::Behaviour {
    ENGINE_OBJECT(VolumeSlider, engine::Behaviour)
public:
    engine::Ref<engine::Slider> slider;
    // 0 master, 1 music, 2 sound, 3 voice (the audio manager's volume indices).
    int volumeIndex = 1;
    // The profile the game saves to.
    int profile = 1;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("slider", slider);
        v("volumeIndex", volumeIndex);
        v("profile", profile);
    }

    // Takes the stored volumes of the profile (when there are some), shows this one and listens.
    void Start() override;
    void OnDestroy() override;
    // Sets the volume and stores the record.
    void OnValueChanged(float value);
};
