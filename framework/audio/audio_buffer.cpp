// AudioBuffer: fades of one audio player.
#include "framework/audio/audio_buffer.h"

#include <cmath>
#include <limits>

#include "engine/core/math/mathf.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "framework/audio/audio_manager.h"

namespace Orvane::Core {

AudioBuffer::AudioBuffer(engine::AudioSource* source, int index) : audio(source), indexVolume(index) {}

void AudioBuffer::Play(engine::AudioClip* clip, float fadeDuration, float volume, engine::AudioMixerGroup* mixer) {
    engine::AudioSource* source = audio.Get();
    if (!source) return;
    clipVolume = volume;
    smoothTime = fadeDuration;
    source->clip = clip;
    source->outputAudioMixerGroup = mixer;
    opacityValue = fadeDuration > ZERO ? 0.0f : 1.0f;
    opacityTarget = 1;
    opacityVelocity = 0;
    if (!clip) {
        source->Stop();
        return;
    }
    // The volume is right from the first mixed buffer, not one frame late.
    source->volume = opacityValue * clipVolume * AudioManager::GLOBAL_VOLUMES[indexVolume] *
                     AudioManager::GLOBAL_VOLUMES[AudioManager::INDEX_VOLUME_MASTR];
    source->Play();
}

void AudioBuffer::Stop(float fadeDuration) {
    smoothTime = fadeDuration;
    opacityTarget = 0;
    opacityVelocity = 0;
    if (fadeDuration <= ZERO) {
        if (engine::AudioSource* source = audio.Get()) {
            source->Stop();
            source->clip = nullptr;
        }
    }
}

engine::AudioClip* AudioBuffer::GetAudioClip() const {
    engine::AudioSource* source = audio.Get();
    return source ? source->clip.Get() : nullptr;
}

void AudioBuffer::SetPosition(engine::Vector3 position) {
    if (engine::AudioSource* source = audio.Get()) source->transform()->SetPosition(position);
}

void AudioBuffer::SetPitch(float pitch) {
    if (engine::AudioSource* source = audio.Get()) source->pitch = pitch;
}

void AudioBuffer::SetSpatialBlend(float spatialBlend) {
    // The engine's sources are placed in the world by their blend alone: 0 is flat.
    if (engine::AudioSource* source = audio.Get())
        source->spatialBlend = engine::Mathf::Approximately(spatialBlend, 0.0f) ? 0.0f : spatialBlend;
}

void AudioBuffer::Update() {
    engine::AudioSource* source = audio.Get();
    if (!source || !source->clip || !source->isPlaying()) return;
    // A quarter of the fade time as the spring's own smooth time puts a fade within ZERO of its
    // end after about 1.15 fade times: a Stop(2) is silent and cleared after about two seconds.
    opacityValue = engine::Mathf::SmoothDamp(opacityValue, opacityTarget, opacityVelocity, smoothTime / 4,
                                             std::numeric_limits<float>::infinity(), engine::Time::deltaTime());
    source->volume = opacityValue * clipVolume * AudioManager::GLOBAL_VOLUMES[indexVolume] *
                     AudioManager::GLOBAL_VOLUMES[AudioManager::INDEX_VOLUME_MASTR];
    // Within ZERO counts as silence: the spring only ever nears 0.
    if (opacityTarget + opacityValue < ZERO) {
        source->Stop();
        source->clip = nullptr;
    }
}

}  // namespace Orvane::Core
