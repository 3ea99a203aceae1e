// The SDL2 device back end: opening and closing the device, the hand-over of voices each frame
// and the device callback.
#include "engine/audio/sdl_audio_backend.h"

#include <SDL.h>
#include <dlfcn.h>

#include <algorithm>
#include <cstring>

#include "engine/audio/audio_system.h"
#include "engine/core/debug.h"

namespace engine {

namespace {

// ALSA writes its own lines to the error stream while SDL looks for a device ("ALSA lib
// confmisc.c:855:(parse_card) cannot find card '0'", nine of them on a machine without sound).
// Our one warning says it better, so ALSA's handler is quiet while the device is opened, and
// stays quiet when there is none. SDL loads the library itself; nothing is linked for it.
void QuietAlsa(const char*, int, const char*, int, const char*, ...) {}

using AlsaErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
using SetAlsaErrorHandler = int (*)(AlsaErrorHandler);

void SetAlsaHandler(AlsaErrorHandler handler) {
    const char* driver = SDL_GetCurrentAudioDriver();
    if (!driver || std::strcmp(driver, "alsa") != 0) return;
    void* library = dlopen("libasound.so.2", RTLD_LAZY | RTLD_NOLOAD);
    if (!library) return;
    if (auto set = reinterpret_cast<SetAlsaErrorHandler>(dlsym(library, "snd_lib_error_set_handler"))) set(handler);
    dlclose(library);
}

}  // namespace

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::Open() { return Open(Options{}); }

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::Open(const Options& options) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Debug::LogWarning(std::string("No sound: the audio system could not start (") + SDL_GetError() +
                          "); playing silently");
        return nullptr;
    }
    std::unique_ptr<SdlAudioBackend> backend(new SdlAudioBackend());
    SDL_AudioSpec want{};
    want.freq = options.frequency > 0 ? options.frequency : 48000;
    want.format = AUDIO_F32SYS;
    want.channels = static_cast<Uint8>(std::clamp(options.channels, 1, 8));
    want.samples = static_cast<Uint16>(std::clamp(options.bufferFrames, 64, 8192));
    want.callback = &SdlAudioBackend::Callback;
    want.userdata = backend.get();
    SDL_AudioSpec have{};
    // The rate follows the device, since the mixer resamples anyway; SDL converts the format and
    // spreads our channels over a surround (or folds them onto a mono) device better than we would.
    SetAlsaHandler(&QuietAlsa);
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device != 0) SetAlsaHandler(nullptr);  // ALSA's own reports again, for a device in use
    if (device == 0 || have.channels == 0 || have.channels > 8 || have.freq <= 0) {
        Debug::LogWarning(std::string("No sound: no audio device could be opened (") + SDL_GetError() +
                          "); playing silently");
        if (device != 0) SDL_CloseAudioDevice(device);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    backend->device_ = device;
    backend->frequency_ = have.freq;
    backend->channels_ = have.channels;
    const char* driver = SDL_GetCurrentAudioDriver();
    backend->driver_ = driver ? driver : "";
    if (!options.startPaused) SDL_PauseAudioDevice(device, 0);
    return backend;
}

SdlAudioBackend::~SdlAudioBackend() {
    if (&AudioSystem::backend() == this) AudioSystem::SetBackend(nullptr);
    if (device_ != 0) {
        // Waits for a running callback to return.
        SDL_CloseAudioDevice(device_);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

// The device keeps its own clock (real time, whatever the time scale; AudioListener.pause holds
// it), so the frame's deltaTime is not needed: the voices report where the device got to.
void SdlAudioBackend::Update(std::span<AudioVoice* const> voices, const AudioListenerState& listener, double) {
    std::lock_guard lock(mutex_);
    for (AudioVoice* voice : voices) {
        auto it = std::find_if(voices_.begin(), voices_.end(), [&](const MixerVoice& m) { return m.id == voice->id; });
        const bool fresh = it == voices_.end();
        MixerVoice& mixed = fresh ? voices_.emplace_back() : *it;
        CopyToMixerVoice(*voice, mixed, fresh);
        // Where the device got to, and whether it ran off the end of the clip.
        voice->samplePosition = mixed.position;
        voice->playing = mixed.playing;
        voice->positionChanged = false;
    }
    // Voices that are not listed stay until released: another engine of the process may own them.
    listener_ = listener;
}

void SdlAudioBackend::Release(uint64_t voiceId) {
    std::lock_guard lock(mutex_);
    std::erase_if(voices_, [&](const MixerVoice& m) { return m.id == voiceId; });
}

void SdlAudioBackend::Render(std::span<float> output) {
    std::lock_guard lock(mutex_);
    MixAudio(voices_, listener_, output, channels_, frequency_);
}

void SdlAudioBackend::Callback(void* self, uint8_t* stream, int length) {
    auto* backend = static_cast<SdlAudioBackend*>(self);
    // The device asked for float samples, so the stream is float-aligned.
    backend->Render({reinterpret_cast<float*>(stream), static_cast<size_t>(length) / sizeof(float)});
}

}  // namespace engine
