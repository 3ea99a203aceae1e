// A click for every button of the scene, through the audio manager's sound ring (and so its
// sound volume): one component instead of a sound action on each button.
#pragma once

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer_group.h"
#include "engine/core/component.h"

class ButtonSounds : public engine::Behaviour {
    ENGINE_OBJECT(ButtonSounds, engine::Behaviour)
public:
    engine::Ref<engine::AudioClip> clip;
    engine::Ref<engine::AudioMixerGroup> mixerGroup;
    float volume = 1;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("clip", clip);
        v("mixerGroup", mixerGroup);
        v("volume", volume);
    }

    // Listens to every button of the loaded scenes, hidden ones too.
    void Start() override;
    void OnDestroy() override;
    // The click itself.
    void Click();

    int clicks() const noexcept { return clicks_; }

private:
    std::vector<engine::Ref<engine::Object>> buttons_;
    int clicks_ = 0;
};
