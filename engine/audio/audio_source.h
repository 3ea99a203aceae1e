// A sound emitter on a game object: plays its clip (once or looping, from a position, at a
// volume and pitch), one-shot sounds over it, placed at the object for 3D sound.
#pragma once

#include <memory>

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer_group.h"
#include "engine/core/component.h"

namespace engine {

namespace audio_detail {
struct SourceVoice;
}

class AudioSource : public Behaviour {
    ENGINE_OBJECT(AudioSource, Behaviour)
public:
    Ref<AudioClip> clip;
    // The mixer group to play through; none for the master output.
    Ref<AudioMixerGroup> outputAudioMixerGroup;
    bool mute = false;
    // Plays the clip whenever the source becomes enabled and active.
    bool playOnAwake = true;
    bool loop = false;
    // 0..1.
    float volume = 1;
    // -3..3: speed (and direction) of playback.
    float pitch = 1;
    // -1 (left) .. 1 (right): balance of the flat (2D) part of the sound.
    float panStereo = 0;
    // 0 plays flat (2D), 1 fully placed at this object (3D).
    float spatialBlend = 0;
    // 3D sound is at full volume up to minDistance from the listener and silent from maxDistance on.
    AudioRolloffMode rolloffMode = AudioRolloffMode::Logarithmic;
    float minDistance = 1;
    float maxDistance = 500;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("clip", clip);
        v("outputAudioMixerGroup", outputAudioMixerGroup);
        v("mute", mute);
        v("playOnAwake", playOnAwake);
        v("loop", loop);
        v("volume", volume);
        v("pitch", pitch);
        v("panStereo", panStereo);
        v("spatialBlend", spatialBlend);
        v("rolloffMode", rolloffMode);
        v("minDistance", minDistance);
        v("maxDistance", maxDistance);
    }

    // Starts the clip from the beginning (or from a time set while stopped), also when it was
    // playing or paused. Settings changed later apply from the next frame on; a new clip from
    // the next Play. A disabled or inactive source, or one without a clip, plays nothing and
    // says so in the log.
    void Play();
    // Stops the clip and the one-shots; time goes back to 0.
    void Stop();
    // Holds the clip and the one-shots where they are; UnPause goes on from there.
    void Pause();
    void UnPause();
    // Plays a clip once over whatever plays, at volume * volumeScale; Stop and Pause reach it.
    void PlayOneShot(AudioClip* clip);
    void PlayOneShot(AudioClip* clip, float volumeScale);

    // The clip plays and is not paused (one-shots do not count).
    bool isPlaying() const;
    // Playback position of the clip in seconds (0 when stopped). Setting it while playing seeks;
    // while stopped it is where the next Play starts. Clamped to the clip.
    float time() const;
    void SetTime(float seconds);
    int timeSamples() const;
    void SetTimeSamples(int frames);

    void OnEnable() override;
    void OnDisable() override;

private:
    bool CanPlay(const char* what);
    double ClampToClip(double frames) const;

    std::shared_ptr<audio_detail::SourceVoice> voice_;
    double pendingStart_ = 0;
    bool warnedNoClip_ = false;
};

}  // namespace engine
