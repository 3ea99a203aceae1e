// Sound samples in memory: interleaved 32-bit float frames (-1..1) at a sample rate. WAV files
// under assets/ load as clips: {"asset": "sounds/shot.wav"}.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/type_info.h"

namespace engine {

class AudioClip : public Object {
    ENGINE_OBJECT(AudioClip, Object)
public:
    static constexpr int MAX_CHANNELS = 8;

    AudioClip() = default;

    // A silent clip of lengthSamples frames; none (with an error in the log) unless the length,
    // the channel count (up to MAX_CHANNELS) and the frequency are all positive.
    static ObjectPtr<AudioClip> Create(std::string_view name, int lengthSamples, int channels, int frequency);

    // Frames (one sample per channel each).
    int samples() const noexcept { return samples_; }
    int channels() const noexcept { return channels_; }
    // Frames per second.
    int frequency() const noexcept { return frequency_; }
    // Seconds.
    float length() const noexcept { return frequency_ > 0 ? static_cast<float>(samples_) / frequency_ : 0.0f; }

    // Interleaved samples from frame offsetSamples on, wrapping to the start past the end (as a
    // looping voice reads them). False, leaving `data` alone, for an empty clip or an offset
    // outside the clip.
    bool GetData(std::span<float> data, int offsetSamples) const;
    bool SetData(std::span<const float> data, int offsetSamples);
    // All samples, interleaved: what a mixer reads.
    const std::vector<float>& sampleData() const noexcept { return *data_; }
    // The same samples, shared: a device thread keeps them alive and readable while the game
    // goes on (SetData then writes to a copy).
    std::shared_ptr<const std::vector<float>> sharedSampleData() const noexcept { return data_; }

    // Decodes a WAV file (PCM 8/16/24/32-bit, float, ADPCM, A-law, mu-law); none with a message
    // when it cannot.
    static ObjectPtr<AudioClip> LoadWav(const std::filesystem::path& file, std::string& error);
    static ObjectPtr<AudioClip> LoadWavFromMemory(std::span<const uint8_t> bytes, std::string& error);

private:
    std::shared_ptr<std::vector<float>> data_ = std::make_shared<std::vector<float>>();
    int samples_ = 0;
    int channels_ = 0;
    int frequency_ = 0;
};

}  // namespace engine
