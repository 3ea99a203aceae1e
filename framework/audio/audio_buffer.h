// One player of the audio manager's rings: drives an engine audio source, fades it in and out
// by critically damped smoothing, and scales it by its channel's global volume and the master.
#pragma once

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer_group.h"
#include "engine/audio/audio_source.h"
#include "engine/core/math/vector3.h"
#include "engine/core/object.h"

namespace Orvane::Core {

class AudioBuffer {
public:
    static constexpr float ZERO = 0.001f;

    engine::Ref<engine::AudioSource> audio;
    // Which global volume applies: 1 music, 2 sound, 3 voice.
    int indexVolume = 1;
    float clipVolume = 1;
    float smoothTime = 1;
    // The current fade level, and where it is going.
    float opacityValue = 1;
    float opacityTarget = 1;
    float opacityVelocity = 0;

    AudioBuffer() = default;
    AudioBuffer(engine::AudioSource* source, int indexVolume);

    // A none clip plays nothing (and stops what played).
    void Play(engine::AudioClip* clip, float fadeDuration, float clipVolume, engine::AudioMixerGroup* mixer);
    // Fades out over fadeDuration; at once (clip cleared) for ZERO or less.
    void Stop(float fadeDuration);
    engine::AudioClip* GetAudioClip() const;
    void SetPosition(engine::Vector3 position);
    void SetPitch(float pitch);
    void SetSpatialBlend(float spatialBlend);
    // Once a frame: moves the fade on by the frame time and sets the source's volume; a fade
    // that has reached silence stops the source and clears its clip.
    void Update();
};

}  // namespace Orvane::Core
