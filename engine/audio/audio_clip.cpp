// Clip samples, and WAV decoding through SDL2 (its decoder only: no audio device is opened).
#include "engine/audio/audio_clip.h"

#include <SDL_audio.h>
#include <SDL_error.h>
#include <SDL_rwops.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>

#include "engine/core/component.h"
#include "engine/core/debug.h"
#include "engine/serialization/asset_registry.h"

namespace engine {

// Builds clips either as silence of a given size or by decoding WAV bytes, and copies samples in
// and out of them. A ".wav" asset reaches LoadWav through the loader registered during static
// initialization; LoadWav reads the file and hands its bytes to LoadWavFromMemory, which decodes
// them, converts to float and fills a new clip. Failures return an empty pointer: Create logs the
// reason, the loading functions put it in `error`. The vector behind a clip holds samples_ *
// channels_ floats, and GetData and SetData rely on that to turn a frame offset into an index.
ENGINE_DEFINE_TYPE(AudioClip, "AudioClip") {}

namespace {

const bool registered = [] {
    AssetRegistry::RegisterLoader(
        ".wav", [](const std::filesystem::path& file, std::string_view path, std::string& error) -> ObjectPtr<Object> {
            auto clip = AudioClip::LoadWav(file, error);
            if (!clip) {
                // The decoder's message does not know the asset path, so it is put in front here.
                error = "asset \"" + std::string(path) + "\": " + error;
                return {};
            }
            return clip;
        });
    return true;
}();

// Frees SDL's decoded buffer on every way out of LoadWavFromMemory; SDL_FreeWAV ignores null, so a
// failed load is fine too.
struct WavBuffer {
    Uint8* data = nullptr;
    ~WavBuffer() { SDL_FreeWAV(data); }
};

}  // namespace

ObjectPtr<AudioClip> AudioClip::Create(std::string_view name, int lengthSamples, int channels, int frequency) {
    const char* problem = lengthSamples <= 0                         ? "the length must be larger than 0"
                          : channels <= 0 || channels > MAX_CHANNELS ? "the channel count must be 1 to 8"
                          : frequency <= 0                           ? "the frequency must be larger than 0"
                                                                     : nullptr;
    if (problem) {
        Debug::LogError("AudioClip::Create(\"" + std::string(name) + "\"): " + problem);
        return {};
    }
    auto clip = MakeObject<AudioClip>();
    clip->name = std::string(name);
    clip->samples_ = lengthSamples;
    clip->channels_ = channels;
    clip->frequency_ = frequency;
    // Widened before multiplying, so a long clip with many channels does not overflow int.
    clip->data_->assign(static_cast<size_t>(lengthSamples) * channels, 0.0f);
    return clip;
}

bool AudioClip::GetData(std::span<float> data, int offsetSamples) const {
    const std::vector<float>& samples = *data_;
    if (samples.empty() || offsetSamples < 0 || offsetSamples >= samples_) return false;
    const size_t total = samples.size();
    // Frame to sample index: in a stereo clip of 3 frames (6 samples), offset 2 starts at 4 and a
    // request for 4 floats reads samples 4, 5, 0, 1. The total is a whole number of frames, so
    // wrapping lands on channel 0 again. A span longer than the clip repeats it.
    size_t at = static_cast<size_t>(offsetSamples) * channels_;
    for (float& out : data) {
        out = samples[at];
        if (++at == total) at = 0;
    }
    return true;
}

bool AudioClip::SetData(std::span<const float> data, int offsetSamples) {
    if (data_->empty() || offsetSamples < 0 || offsetSamples >= samples_) return false;
    // A device thread may be reading the shared samples: write to a copy of our own.
    if (data_.use_count() > 1) data_ = std::make_shared<std::vector<float>>(*data_);
    std::vector<float>& samples = *data_;
    const size_t total = samples.size();
    size_t at = static_cast<size_t>(offsetSamples) * channels_;
    for (float in : data) {
        // Data longer than the clip wraps too, so later values overwrite the ones written first.
        samples[at] = in;
        if (++at == total) at = 0;
    }
    return true;
}

ObjectPtr<AudioClip> AudioClip::LoadWav(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot open " + file.string();
        return {};
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto clip = LoadWavFromMemory(bytes, error);
    // The stem of "sounds/shot.wav" is "shot". Clips decoded from memory get no name here.
    if (clip) clip->name = file.stem().string();
    return clip;
}

ObjectPtr<AudioClip> AudioClip::LoadWavFromMemory(std::span<const uint8_t> bytes, std::string& error) {
    if (bytes.empty()) {
        error = "not a WAV file: it is empty";
        return {};
    }
    // SDL takes the size as an int, so anything larger must be refused before the cast below.
    if (bytes.size() > static_cast<size_t>(std::numeric_limits<int>::max())) {
        error = "WAV data larger than 2 GB";
        return {};
    }
    // SDL reads straight from `bytes` without copying, so the span must stay valid until decoding
    // is done.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) {
        error = std::string("cannot read the WAV data: ") + SDL_GetError();
        return {};
    }
    SDL_AudioSpec spec{};
    WavBuffer wav;
    Uint32 length = 0;
    // The 1 makes SDL close `rw` itself, even on failure, so no return below has to.
    if (!SDL_LoadWAV_RW(rw, 1, &spec, &wav.data, &length)) {
        error = std::string("not a readable WAV file: ") + SDL_GetError();
        return {};
    }
    if (spec.channels == 0 || spec.channels > MAX_CHANNELS || spec.freq <= 0) {
        error = "unsupported WAV layout: " + std::to_string(spec.channels) + " channels at " +
                std::to_string(spec.freq) + " Hz";
        return {};
    }

    // Every format SDL decodes to becomes native float at the same rate and channel count.
    SDL_AudioCVT cvt;
    // Negative means the conversion is impossible, 0 that the samples are already native float,
    // and 1 that SDL_ConvertAudio must run.
    const int needed =
        SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_F32SYS, spec.channels, spec.freq);
    if (needed < 0) {
        error = std::string("unsupported WAV sample format: ") + SDL_GetError();
        return {};
    }
    std::vector<uint8_t> converted;
    if (needed == 0) {
        converted.assign(wav.data, wav.data + length);
    } else {
        // The conversion works in place and may grow the data, so the buffer needs room for
        // len_mult times the input: 1000 bytes of 16-bit samples become 2000 bytes of float.
        converted.resize(static_cast<size_t>(length) * static_cast<size_t>(cvt.len_mult));
        std::memcpy(converted.data(), wav.data, length);
        cvt.buf = converted.data();
        cvt.len = static_cast<int>(length);
        if (SDL_ConvertAudio(&cvt) < 0) {
            error = std::string("cannot convert the WAV samples: ") + SDL_GetError();
            return {};
        }
        // len_cvt is the size really produced; cutting to it keeps unused room from being taken
        // for sound.
        converted.resize(static_cast<size_t>(cvt.len_cvt));
    }

    auto clip = MakeObject<AudioClip>();
    clip->channels_ = spec.channels;
    clip->frequency_ = spec.freq;
    const size_t frameBytes = sizeof(float) * spec.channels;
    // Rounds down to whole frames: 20 bytes of stereo float are 2 frames of 8 bytes, and the last
    // 4 are dropped. Less than one frame gives a clip of no frames, which GetData and SetData
    // refuse.
    clip->samples_ = static_cast<int>(converted.size() / frameBytes);
    clip->data_->resize(static_cast<size_t>(clip->samples_) * spec.channels);
    std::memcpy(clip->data_->data(), converted.data(), clip->data_->size() * sizeof(float));
    return clip;
}

}  // namespace engine
