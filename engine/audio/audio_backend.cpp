// The null back end: playback advances on the game clock, and nothing is heard (or the mix is
// kept in a buffer while capturing).
#include "engine/audio/audio_backend.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_mixer.h"

namespace engine {

// Advances voices without a sound device, in one of two ways chosen by whether a Capture exists.
// Without one, Update moves each voice's position arithmetically; with one, it copies the voices
// into mixer entries, mixes this frame's share of samples into a growing buffer and writes
// positions back. Mixer entries persist between updates, matched by voice id, until Release drops
// them.
struct NullAudioBackend::Capture {
    int frequency = 48000;
    int channels = 2;
    std::vector<MixerVoice> voices;
    std::vector<float> output;
    size_t lastFrames = 0;
    // The part of a frame that one Update's time did not fill, carried to the next.
    double carry = 0;
};

NullAudioBackend::NullAudioBackend() = default;
NullAudioBackend::~NullAudioBackend() = default;

void NullAudioBackend::StartCapture(int frequency, int channels) {
    // A second start discards the earlier buffer, mixer voices and carry.
    capture_ = std::make_unique<Capture>();
    capture_->frequency = std::max(1, frequency);
    capture_->channels = std::clamp(channels, 1, 8);
}

bool NullAudioBackend::capturing() const noexcept { return capture_ != nullptr; }
int NullAudioBackend::frequency() const noexcept { return capture_ ? capture_->frequency : 0; }
int NullAudioBackend::channels() const noexcept { return capture_ ? capture_->channels : 0; }

const std::vector<float>& NullAudioBackend::captured() const noexcept {
    static const std::vector<float> none;
    return capture_ ? capture_->output : none;
}

std::span<const float> NullAudioBackend::lastBuffer() const noexcept {
    if (!capture_) return {};
    // Counts samples, not frames: 800 stereo frames are the last 1600 floats. The span points into
    // the output buffer, so a later Update or clear can invalidate it.
    const size_t n = capture_->lastFrames * static_cast<size_t>(capture_->channels);
    return std::span<const float>(capture_->output).last(n);
}

void NullAudioBackend::ClearCaptured() {
    if (!capture_) return;
    // Mixer voices and the carry stay, so capturing goes on without a break in playback.
    capture_->output.clear();
    capture_->lastFrames = 0;
}

void NullAudioBackend::Release(uint64_t voiceId) {
    if (capture_) std::erase_if(capture_->voices, [&](const MixerVoice& m) { return m.id == voiceId; });
}

void NullAudioBackend::Update(std::span<AudioVoice* const> voices, const AudioListenerState& listener,
                              double deltaTime) {
    if (capture_) {
        // As the device back end does, but the mixer is pulled by the game clock.
        Capture& c = *capture_;
        for (AudioVoice* voice : voices) {
            auto it =
                std::find_if(c.voices.begin(), c.voices.end(), [&](const MixerVoice& m) { return m.id == voice->id; });
            const bool fresh = it == c.voices.end();
            CopyToMixerVoice(*voice, fresh ? c.voices.emplace_back() : *it, fresh);
        }
        // At 48000 Hz a step of 0.0167 s wants 801.6 frames: 801 are mixed and 0.6 is carried. The
        // next equal step wants 802.2 and mixes 802, so rounding never accumulates into drift.
        const double wanted = std::max(0.0, deltaTime) * c.frequency + c.carry;
        const auto frames = static_cast<size_t>(std::floor(wanted));
        c.carry = wanted - static_cast<double>(frames);
        const size_t at = c.output.size();
        // Growing the buffer first lets the mixer write straight into the new tail, leaving
        // earlier output untouched.
        c.output.resize(at + frames * static_cast<size_t>(c.channels));
        MixAudio(c.voices, listener, std::span<float>(c.output).subspan(at), c.channels, c.frequency);
        c.lastFrames = frames;
        for (AudioVoice* voice : voices) {
            // Looked up again because adding entries in the first loop may have moved the earlier
            // ones.
            auto it =
                std::find_if(c.voices.begin(), c.voices.end(), [&](const MixerVoice& m) { return m.id == voice->id; });
            voice->samplePosition = it->position;
            voice->playing = it->playing;
            voice->positionChanged = false;
        }
        return;
    }
    for (AudioVoice* voice : voices) {
        voice->positionChanged = false;
        if (voice->paused || listener.paused || !voice->playing) continue;
        // A missing clip counts as zero frames, which ends the voice below and keeps fmod from
        // dividing by zero.
        const double frames = voice->clip ? voice->clip->samples() : 0;
        if (frames <= 0) {
            voice->playing = false;
            continue;
        }
        double at = voice->samplePosition + deltaTime * voice->pitch * voice->clip->frequency();
        if (voice->loop) {
            at = std::fmod(at, frames);
            // fmod keeps the sign, so backward play needs a wrap: in a 100-frame clip, -10 becomes
            // 90.
            if (at < 0) at += frames;
        } else if (at >= frames || at < 0) {
            // Running off either end stops the voice and rewinds it to frame 0.
            voice->playing = false;
            at = 0;
        }
        voice->samplePosition = at;
    }
}

}  // namespace engine
