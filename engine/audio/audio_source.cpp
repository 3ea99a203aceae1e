// AudioSource: starts, stops and pauses its voices in the engine's audio step.
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_system.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"

namespace engine {

// Turns play, stop, pause and seek calls into changes on voices that the engine's AudioWorld
// lists. The source itself holds just the voice of its latest Play, which is why one-shots never
// show in isPlaying or time. The position lives in that voice while it plays and in pendingStart_
// otherwise. Starting a sound may create the world, while stopping and pausing use Find and do
// nothing when there is none.
ENGINE_DEFINE_TYPE(AudioSource, "AudioSource") {
    type.Method("Play", &AudioSource::Play);
    type.Method("Stop", &AudioSource::Stop);
    type.Method("Pause", &AudioSource::Pause);
    type.Method("UnPause", &AudioSource::UnPause);
    type.Method("PlayOneShot", static_cast<void (AudioSource::*)(AudioClip*)>(&AudioSource::PlayOneShot));
}

using audio_detail::AudioWorld;

bool AudioSource::CanPlay(const char* what) {
    if (isActiveAndEnabled()) return true;
    Debug::LogWarning(std::string("AudioSource on '") + gameObject()->name + "': cannot " + what +
                          " while the source is disabled or its object inactive",
                      this);
    return false;
}

double AudioSource::ClampToClip(double frames) const {
    const AudioClip* c = clip.Get();
    // The negated test also sends NaN to 0. In a clip of 100 samples, 250 becomes 99, the last
    // frame.
    if (!c || c->samples() == 0 || !(frames > 0)) return 0;
    return std::min(frames, static_cast<double>(c->samples() - 1));
}

void AudioSource::Play() {
    if (!CanPlay("play")) return;
    AudioClip* c = clip.Get();
    if (!c) {
        if (!warnedNoClip_) Debug::LogWarning("AudioSource on '" + gameObject()->name + "' has no clip to play", this);
        warnedNoClip_ = true;
        return;
    }
    AudioWorld* world = AudioWorld::Get();
    if (!world) return;
    // Ends the previous clip voice but not the one-shots. The world still lists it until its next
    // step releases it.
    if (voice_) voice_->playing = false;
    // Backwards playback starts from the end, unless a start was set.
    double start = pendingStart_;
    if (start == 0 && pitch < 0) start = c->samples();
    // A start position serves one Play; the next one begins afresh.
    pendingStart_ = 0;
    voice_ = world->Start(*this, *c, false, 1.0f, start);
}

void AudioSource::Stop() {
    pendingStart_ = 0;
    if (AudioWorld* world = AudioWorld::Find()) world->StopAll(*this);
}

void AudioSource::Pause() {
    if (AudioWorld* world = AudioWorld::Find()) world->SetPaused(*this, true);
}

void AudioSource::UnPause() {
    if (AudioWorld* world = AudioWorld::Find()) world->SetPaused(*this, false);
}

void AudioSource::PlayOneShot(AudioClip* oneShot) { PlayOneShot(oneShot, 1.0f); }

void AudioSource::PlayOneShot(AudioClip* oneShot, float volumeScale) {
    if (!oneShot) {
        Debug::LogWarning("AudioSource on '" + gameObject()->name + "': PlayOneShot was given no clip", this);
        return;
    }
    if (!CanPlay("play a one-shot")) return;
    if (AudioWorld* world = AudioWorld::Get()) world->Start(*this, *oneShot, true, volumeScale, 0);
}

// Pausing leaves `playing` set, so a paused voice keeps its position and time() still reads it.
bool AudioSource::isPlaying() const { return voice_ && voice_->playing && !voice_->paused; }

int AudioSource::timeSamples() const {
    if (voice_ && voice_->playing) return static_cast<int>(voice_->samplePosition);
    return static_cast<int>(pendingStart_);
}

float AudioSource::time() const {
    if (voice_ && voice_->playing) {
        const int frequency = voice_->clip ? voice_->clip->frequency() : 0;
        return frequency > 0 ? static_cast<float>(voice_->samplePosition / frequency) : 0.0f;
    }
    const AudioClip* c = clip.Get();
    return c && c->frequency() > 0 ? static_cast<float>(pendingStart_ / c->frequency()) : 0.0f;
}

void AudioSource::SetTimeSamples(int frames) {
    if (voice_ && voice_->playing) {
        // Measured on the voice's own clip, since `clip` may have been reassigned since Play. An
        // empty clip gives -1 here, which the max below raises to 0 to keep the clamp's bounds in
        // order.
        const int last = voice_->clip ? voice_->clip->samples() - 1 : 0;
        voice_->samplePosition = std::clamp(frames, 0, std::max(0, last));
        voice_->positionChanged = true;
        return;
    }
    pendingStart_ = ClampToClip(frames);
}

void AudioSource::SetTime(float seconds) {
    const AudioClip* playing = voice_ && voice_->playing ? voice_->clip.get() : clip.Get();
    const int frequency = playing ? playing->frequency() : 0;
    if (frequency <= 0 || !std::isfinite(seconds)) return;
    // Clamped to the range of int before the cast, which would be undefined for larger values. 1.5
    // s at 48000 Hz is frame 72000; SetTimeSamples then limits it to the clip.
    SetTimeSamples(static_cast<int>(std::clamp(static_cast<double>(seconds) * frequency, 0.0, 2147483647.0)));
}

void AudioSource::OnEnable() {
    // Testing the clip here keeps a source without one from logging a warning just for being
    // enabled.
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

}  // namespace engine
