// AudioListener: registers the ear with the engine's audio step; the master volume and pause.
#include "engine/audio/audio_listener.h"

#include "engine/audio/audio_system.h"
#include "engine/core/math/mathf.h"

namespace engine {

ENGINE_DEFINE_TYPE(AudioListener, "AudioListener") {}

using audio_detail::AudioWorld;

float AudioListener::volume() {
    // With no world the volume reads as full, the same default AudioListenerState has.
    AudioWorld* world = AudioWorld::Find();
    return world ? world->listenerVolume : 1.0f;
}

void AudioListener::SetVolume(float value) {
    // Clamped on the way in, so 1.5 is stored as 1 and -0.2 as 0.
    if (AudioWorld* world = AudioWorld::Get()) world->listenerVolume = Mathf::Clamp01(value);
}

bool AudioListener::pause() {
    AudioWorld* world = AudioWorld::Find();
    return world && world->listenerPaused;
}

void AudioListener::SetPause(bool value) {
    if (AudioWorld* world = AudioWorld::Get()) world->listenerPaused = value;
}

void AudioListener::OnEnable() {
    if (AudioWorld* world = AudioWorld::Get()) world->AddListener(*this);
}

void AudioListener::OnDisable() {
    // Looks the world up with Find, like the getters, where OnEnable uses Get; without a world
    // there is no listener list to leave.
    if (AudioWorld* world = AudioWorld::Find()) world->RemoveListener(*this);
}

}  // namespace engine
