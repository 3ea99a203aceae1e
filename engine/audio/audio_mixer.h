// The software mixer: turns the playing voices into one interleaved float buffer. It touches no
// engine object and no device, so a device thread can run it on copies the game hands over.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/core/math/vector3.h"

namespace engine {

// What the mixer knows of one voice: a copy of its settings, and its samples kept alive.
struct MixerVoice {
    uint64_t id = 0;
    // Interleaved frames of `channels` samples at `frequency` frames per second.
    std::shared_ptr<const std::vector<float>> samples;
    int channels = 1;
    int frequency = 0;
    // In frames of the clip; the mixer moves it on and clears `playing` at the end of a clip
    // that does not loop (the position then goes back to 0).
    double position = 0;
    bool playing = true;
    bool paused = false;
    bool loop = false;
    // The source's volume times its mixer group's (and their parents').
    float volume = 1;
    float pitch = 1;
    float panStereo = 0;
    float spatialBlend = 0;
    float minDistance = 1;
    float maxDistance = 500;
    AudioRolloffMode rolloffMode = AudioRolloffMode::Logarithmic;
    Vector3 worldPosition;
    // Low-pass cutoff in Hz of the voice's mixer groups; 0 (or anything from LOWPASS_OPEN up)
    // leaves the sound unfiltered.
    float lowpassCutoff = 0;

    // Mixer state carried from one buffer to the next: the per-channel gains the last buffer
    // ended on (a change of volume or pan ramps from them across the next buffer, so it never
    // clicks) and the low-pass filter's memory.
    std::array<float, 8> lastGains{};
    bool hasGains = false;
    std::array<float, 8> filterZ1{};
    std::array<float, 8> filterZ2{};
    bool filtering = false;
};

// A cutoff from here up (or 0) means no filtering.
constexpr float LOWPASS_OPEN = 22000.0f;

// Gain of a 3D sound `distance` away: 1 up to minDistance, 0 from maxDistance on.
float AudioDistanceGain(float distance, float minDistance, float maxDistance, AudioRolloffMode mode);

// Overwrites `output` (interleaved, `channels` per frame at `frequency` frames per second) with
// the mix of `voices`, and moves each voice on by what was heard of it: pitch resamples by linear
// interpolation, clips that loop wrap, the others stop at their end. Every sample is clamped to
// [-1, 1]. A change of a voice's gains since the last buffer ramps across this one. While the
// listener is paused the output is silent and nothing moves. Spatial voices are
// placed against the listener (silent when there is none) and panned by where they are, on the
// first two channels. Clip channels map straight to output channels; mono is spread to all and
// everything folds down to one output channel.
void MixAudio(std::span<MixerVoice> voices, const AudioListenerState& listener, std::span<float> output, int channels,
              int frequency);

// Main thread only (it reads engine objects): copies the voice's settings, samples and mixer
// group volume into `into`; the position too when the voice is new (`fresh`) or the game moved it.
void CopyToMixerVoice(const AudioVoice& voice, MixerVoice& into, bool fresh);

}  // namespace engine
