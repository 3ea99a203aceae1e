// The audio step of each engine: the voices of its sources, its listener, and the back end that
// plays them (the null back end unless a program sets another).
#pragma once

#include <memory>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_mixer_asset.h"
#include "engine/core/object.h"

namespace engine {

class AudioListener;
class AudioSource;
class Engine;

class AudioSystem {
public:
    // The back end of every engine of the process, not owned; none restores the null back end.
    // Voices already playing are released from the old one and handed to the new one, which
    // picks them up where they are.
    static void SetBackend(IAudioBackend* backend);
    static IAudioBackend& backend();

    // The running engine's voices in start order, as last handed to the back end (tools, tests).
    static std::vector<const AudioVoice*> Voices();
    // What the back end is told about the ear of the running engine.
    static AudioListenerState Listener();
};

namespace audio_detail {

struct SourceVoice : AudioVoice {
    Ref<AudioSource> source;
    bool oneShot = false;
    float volumeScale = 1;
};

// Per-engine state, made on first use and destroyed with its engine.
class AudioWorld {
public:
    explicit AudioWorld(Engine& engine);
    ~AudioWorld();
    AudioWorld(const AudioWorld&) = delete;
    AudioWorld& operator=(const AudioWorld&) = delete;

    static AudioWorld* Get();  // for the running engine; none without one
    static AudioWorld* Find();  // never creates: for paths that run while things are torn down

    std::shared_ptr<SourceVoice> Start(AudioSource& source, AudioClip& clip, bool oneShot, float volumeScale,
                                       double startSample);
    void StopAll(const AudioSource& source);
    void SetPaused(const AudioSource& source, bool paused);

    void AddListener(AudioListener& listener);
    void RemoveListener(const AudioListener& listener);
    AudioListenerState ListenerState() const;

    void Step();
    // A snapshot transition, stepped on the unscaled clock at the start of each frame; it
    // replaces the one running under the same key.
    void StartTransition(MixerTransition transition);
    void CancelTransition(const Ref<Object>& key);
    // Tells the back end to drop every voice and marks them to be picked up again.
    void HandOver(IAudioBackend& from);

    const std::vector<std::shared_ptr<SourceVoice>>& voices() const noexcept { return voices_; }

    float listenerVolume = 1;
    bool listenerPaused = false;

private:
    void Sync(SourceVoice& voice) const;
    void PruneStopped(IAudioBackend& backend);

    Engine& engine_;
    std::vector<std::shared_ptr<SourceVoice>> voices_;
    std::vector<AudioVoice*> handed_;
    std::vector<Ref<AudioListener>> listeners_;
    std::vector<MixerTransition> transitions_;
};

}  // namespace audio_detail

}  // namespace engine
