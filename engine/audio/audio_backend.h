// What plays sound: the interface that a back end (the null one here, a device mixer in the
// window build) implements, and the voices and listener it is handed once per frame.
//
// The engine owns the voices; a back end never creates or deletes them. Once per frame, at the
// start of the frame (after the clocks moved, before any behaviour runs), the audio step copies
// every source's current settings into its voices and calls Update with those that are playing
// or paused. A mixer needs nothing else: the clip's samples (AudioClip::sampleData()), where the
// voice is in them, its volume, pitch and loop flag, and its 3D placement against the listener.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer_group.h"
#include "engine/core/math/quaternion.h"
#include "engine/core/math/vector3.h"
#include "engine/core/object.h"

namespace engine {

// How a 3D sound fades between minDistance (full) and maxDistance (silent).
enum class AudioRolloffMode {
    // Inverse distance (minDistance / distance, the way sound falls off in air), eased to reach
    // silence at maxDistance: loud close by, a long quiet tail.
    Logarithmic = 0,
    // Straight line from full to silent.
    Linear = 1,
};

struct AudioVoice {
    // Unique for the run; a restarted source gets a new voice.
    uint64_t id = 0;
    // Kept in memory while the voice is listed.
    ObjectPtr<AudioClip> clip;
    // Frames into the clip, fractional under pitch. The back end writes back how far it got.
    double samplePosition = 0;
    // Set when the game put samplePosition somewhere (a start or a seek): the back end plays from
    // there and clears the flag.
    bool positionChanged = true;
    // The back end clears it when a voice that does not loop runs off either end of its clip.
    bool playing = true;
    bool paused = false;
    bool loop = false;
    // 0..1, mute and the one-shot scale already applied.
    float volume = 1;
    // -3..3: frames advance by pitch * frequency each second; negative plays backwards.
    float pitch = 1;
    // 0 plays flat (2D), 1 fully placed in the world; attenuation starts at minDistance and stops
    // at maxDistance.
    float spatialBlend = 0;
    float minDistance = 1;
    float maxDistance = 500;
    AudioRolloffMode rolloffMode = AudioRolloffMode::Logarithmic;
    // -1 (left) .. 1 (right) for the flat part of the sound; the 3D part pans by where it is.
    float panStereo = 0;
    Vector3 position;
    // The mixer group to play through; none for the master output.
    Ref<AudioMixerGroup> outputGroup;
};

struct AudioListenerState {
    // False when no enabled AudioListener exists: 3D voices then have no ear to be placed against.
    bool present = false;
    Vector3 position;
    Quaternion rotation = Quaternion::identity;
    // Master volume, 0..1.
    float volume = 1;
    // While set, nothing advances and nothing is heard.
    bool paused = false;
};

class IAudioBackend {
public:
    virtual ~IAudioBackend() = default;

    // `voices` are in start order; deltaTime is the game-clock time of this frame (0 while the
    // time scale is 0). Called on the main thread only.
    virtual void Update(std::span<AudioVoice* const> voices, const AudioListenerState& listener, double deltaTime) = 0;
    // The voice left the list (stopped, finished or its source went away) and will not be handed
    // over again: drop whatever is held for it.
    virtual void Release(uint64_t voiceId) { (void)voiceId; }
};

// Plays nothing, but moves every voice along the game clock as a device would (pitch-scaled,
// looping or ending), so that time, isPlaying and finished sounds behave the same without one.
//
// Capturing, it runs the software mixer a device would run, on the game clock: each Update
// mixes deltaTime's worth of frames and appends them to a buffer that tools and tests read.
//   engine::NullAudioBackend capture;
//   capture.StartCapture(48000, 2);
//   engine::AudioSystem::SetBackend(&capture);   ... captured() holds the mixed output
class NullAudioBackend final : public IAudioBackend {
public:
    NullAudioBackend();
    ~NullAudioBackend() override;
    NullAudioBackend(const NullAudioBackend&) = delete;
    NullAudioBackend& operator=(const NullAudioBackend&) = delete;

    void Update(std::span<AudioVoice* const> voices, const AudioListenerState& listener, double deltaTime) override;
    void Release(uint64_t voiceId) override;

    // From the next Update on, mixes into the buffer (interleaved, `channels` per frame).
    void StartCapture(int frequency, int channels);
    bool capturing() const noexcept;
    int frequency() const noexcept;
    int channels() const noexcept;
    // Everything mixed since the capture started or was last cleared.
    const std::vector<float>& captured() const noexcept;
    // Frames that the last Update added (at the end of captured()).
    std::span<const float> lastBuffer() const noexcept;
    void ClearCaptured();

private:
    struct Capture;
    std::unique_ptr<Capture> capture_;
};

}  // namespace engine
