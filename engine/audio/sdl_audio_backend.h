// Sound on the machine's default output device through SDL2. The device thread mixes copies
// that the main thread hands over once per frame, under a lock; it never sees an engine object.
//
//   auto audio = engine::SdlAudioBackend::Open();   // none, with one warning, without a device
//   engine::AudioSystem::SetBackend(audio.get());   // none keeps the null back end
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_mixer.h"

namespace engine {

class SdlAudioBackend final : public IAudioBackend {
public:
    struct Options {
        // What to ask the device for; it may choose another rate, and the mix follows it.
        int frequency = 48000;
        int channels = 2;
        // Frames per device buffer: 512 at 48 kHz is about 10 ms of latency.
        int bufferFrames = 512;
        // Opens the device without starting it, for tools that pull the mix through Render.
        bool startPaused = false;
    };

    // Opens the default output device (the SDL_AUDIODRIVER variable picks the driver). None, with
    // one warning in the log, when there is no sound device (headless machines, CI).
    static std::unique_ptr<SdlAudioBackend> Open();
    static std::unique_ptr<SdlAudioBackend> Open(const Options& options);
    // Closes the device; also stops being the engine's back end when it still is one.
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    void Update(std::span<AudioVoice* const> voices, const AudioListenerState& listener, double deltaTime) override;
    void Release(uint64_t voiceId) override;

    // What the device was opened with.
    int frequency() const noexcept { return frequency_; }
    int channels() const noexcept { return channels_; }
    const std::string& driver() const noexcept { return driver_; }

    // Mixes the next `output.size() / channels()` frames, as the device callback does.
    void Render(std::span<float> output);

private:
    SdlAudioBackend() = default;
    static void Callback(void* self, uint8_t* stream, int length);

    std::mutex mutex_;
    // Guarded by mutex_: what the device thread mixes, in start order.
    std::vector<MixerVoice> voices_;
    AudioListenerState listener_;

    uint32_t device_ = 0;
    int frequency_ = 0;
    int channels_ = 0;
    std::string driver_;
};

}  // namespace engine
