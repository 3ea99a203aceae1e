// The software mixer: per-voice gain and pan, linear-interpolation resampling, looping and
// ending, then clamping.
#include "engine/audio/audio_mixer.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/math/quaternion.h"

namespace engine {

namespace {

constexpr int MAX_OUTPUT_CHANNELS = 8;

float Finite(float v, float fallback) { return std::isfinite(v) ? v : fallback; }

// Balance: the far side fades out, the near side stays at full, so a centred sound is not quieter.
void PanGains(float pan, float& left, float& right) {
    pan = std::clamp(pan, -1.0f, 1.0f);
    left = pan > 0 ? 1 - pan : 1;
    right = pan < 0 ? 1 + pan : 1;
}

struct VoiceGains {
    std::array<float, MAX_OUTPUT_CHANNELS> channel{};
    bool audible = false;
};

VoiceGains GainsOf(const MixerVoice& v, const AudioListenerState& listener, int channels) {
    VoiceGains g;
    float gain = Finite(v.volume, 0) * Finite(listener.volume, 0);
    float pan = Finite(v.panStereo, 0);
    const float blend = std::clamp(Finite(v.spatialBlend, 0), 0.0f, 1.0f);
    if (blend > 0) {
        float distanceGain = 0;
        float spatialPan = 0;
        if (listener.present) {
            const Vector3 offset = v.worldPosition - listener.position;
            const float distance = offset.magnitude();
            distanceGain = AudioDistanceGain(distance, v.minDistance, v.maxDistance, v.rolloffMode);
            if (distance > 1e-6f) {
                const Vector3 local = Quaternion::Inverse(listener.rotation) * offset;
                spatialPan = Finite(local.x / distance, 0);
            }
        }
        gain *= 1 + (distanceGain - 1) * blend;
        pan += (spatialPan - pan) * blend;
    }
    g.channel.fill(gain);
    if (channels >= 2) {
        float left, right;
        PanGains(pan, left, right);
        g.channel[0] *= left;
        g.channel[1] *= right;
    }
    g.audible = std::any_of(g.channel.begin(), g.channel.begin() + channels, [](float c) { return c != 0; });
    return g;
}

bool Ended(double position, double frames, double step) {
    // A voice played backwards starts at the very end: only running off the start ends it.
    return step >= 0 ? position >= frames : position < 0;
}

double Wrap(double position, double frames) {
    if (position >= 0 && position < frames) return position;
    position = std::fmod(position, frames);
    if (position < 0) position += frames;
    return position >= frames ? 0 : position;  // fmod of a hair below 0 can round up to `frames`
}

// Second-order low-pass (Butterworth, Q = 1/sqrt 2) over one channel of a voice's buffer, in
// place; the filter's memory goes on from buffer to buffer.
void LowPass(MixerVoice& v, float* buffer, int outFrames, int channels, int frequency) {
    const float cutoff = std::clamp(v.lowpassCutoff, 10.0f, 0.45f * static_cast<float>(frequency));
    const double w0 = 2.0 * 3.14159265358979323846 * cutoff / frequency;
    const double alpha = std::sin(w0) / (2.0 * 0.70710678118654752);
    const double cosw = std::cos(w0);
    const double a0 = 1 + alpha;
    const auto b0 = static_cast<float>((1 - cosw) / 2 / a0), b1 = static_cast<float>((1 - cosw) / a0);
    const auto a1 = static_cast<float>(-2 * cosw / a0), a2 = static_cast<float>((1 - alpha) / a0);
    for (int c = 0; c < channels; ++c) {
        float z1 = v.filterZ1[c], z2 = v.filterZ2[c];
        for (int f = 0; f < outFrames; ++f) {
            float& x = buffer[static_cast<ptrdiff_t>(f) * channels + c];
            const float y = b0 * x + z1;
            z1 = b1 * x - a1 * y + z2;
            z2 = b0 * x - a2 * y;
            x = y;
        }
        // A denormal or broken state must not linger in the filter's memory.
        v.filterZ1[c] = std::isfinite(z1) && std::abs(z1) > 1e-20f ? z1 : 0.0f;
        v.filterZ2[c] = std::isfinite(z2) && std::abs(z2) > 1e-20f ? z2 : 0.0f;
    }
}

bool Filtered(const MixerVoice& v, int frequency) {
    return v.lowpassCutoff > 0 && v.lowpassCutoff < LOWPASS_OPEN &&
           v.lowpassCutoff < 0.45f * static_cast<float>(frequency);
}

void MixVoice(MixerVoice& v, const VoiceGains& gains, float* mixOut, int outFrames, int channels, int frequency) {
    // A filtered voice is mixed on its own first, then filtered and added.
    const bool filtered = Filtered(v, frequency);
    if (filtered != v.filtering) {
        v.filterZ1.fill(0);
        v.filterZ2.fill(0);
        v.filtering = filtered;
    }
    thread_local std::vector<float> scratch;
    float* out = mixOut;
    if (filtered) {
        scratch.assign(static_cast<size_t>(outFrames) * static_cast<size_t>(channels), 0.0f);
        out = scratch.data();
    }
    // The gains ramp from where the last buffer ended to this buffer's, frame by frame.
    std::array<float, MAX_OUTPUT_CHANNELS> gain = v.hasGains ? v.lastGains : gains.channel;
    std::array<float, MAX_OUTPUT_CHANNELS> gainStep{};
    for (int c = 0; c < channels; ++c) gainStep[c] = (gains.channel[c] - gain[c]) / static_cast<float>(outFrames);
    const bool ramping = std::any_of(gainStep.begin(), gainStep.begin() + channels, [](float s) { return s != 0; });
    auto nextGain = [&] {
        if (ramping)
            for (int c = 0; c < channels; ++c) gain[c] += gainStep[c];
    };

    const std::vector<float>& data = *v.samples;
    const int clipChannels = v.channels;
    const int64_t frames = static_cast<int64_t>(data.size()) / clipChannels;
    const double framesD = static_cast<double>(frames);
    const double step = static_cast<double>(Finite(v.pitch, 0)) * v.frequency / frequency;
    // Which clip channel feeds each output channel (a mono output takes the average of all).
    std::array<int, MAX_OUTPUT_CHANNELS> source{};
    for (int c = 0; c < channels; ++c) source[c] = clipChannels == 1 ? 0 : c % clipChannels;
    const bool foldDown = channels == 1 && clipChannels > 1;

    // Kept within reach of the clip, so that the frame index below always fits.
    double pos = v.loop ? Wrap(v.position, framesD) : std::clamp(v.position, -framesD, framesD);
    static constexpr std::array<float, AudioClip::MAX_CHANNELS> SILENCE{};
    auto frameAt = [&](int64_t i) -> const float* {
        if (v.loop) {
            if (i >= frames) i -= frames;
        } else if (i < 0 || i >= frames) {
            return SILENCE.data();  // beyond the clip
        }
        return data.data() + i * clipChannels;
    };
    auto emit = [&](const float* a, const float* b, float t, float* o) {
        nextGain();  // the buffer's last frame is at the new gains
        if (foldDown) {
            float sum = 0;
            for (int c = 0; c < clipChannels; ++c) sum += a[c] * (1 - t) + b[c] * t;
            o[0] += sum / static_cast<float>(clipChannels) * gain[0];
        } else {
            for (int c = 0; c < channels; ++c) {
                const int s = source[c];
                o[c] += (a[s] * (1 - t) + b[s] * t) * gain[c];
            }
        }
    };
    int f = 0;
    while (f < outFrames) {
        if (!v.loop && Ended(pos, framesD, step)) break;
        if (step > 0 && pos >= 0) {
            // The run of frames, forwards, whose both neighbours are inside the clip (one step to
            // spare for rounding): no wrapping, ending or silence to look out for.
            const double room = (framesD - 1 - pos) / step - 1;
            const int run = room >= 1 ? static_cast<int>(std::min(room, static_cast<double>(outFrames - f))) : 0;
            for (int k = 0; k < run; ++k, ++f) {
                const auto i = static_cast<int64_t>(pos);
                const float* a = data.data() + i * clipChannels;
                emit(a, a + clipChannels, static_cast<float>(pos - static_cast<double>(i)),
                     out + static_cast<ptrdiff_t>(f) * channels);
                pos += step;
            }
            if (run > 0) continue;
        }
        const double base = std::floor(pos);
        const auto i = static_cast<int64_t>(base);
        const auto t = static_cast<float>(pos - base);
        // The next frame is not read at all on a whole frame, so what lies past the last never matters.
        emit(frameAt(i), t > 0 ? frameAt(i + 1) : SILENCE.data(), t, out + static_cast<ptrdiff_t>(f) * channels);
        pos += step;
        if (v.loop) pos = Wrap(pos, framesD);
        ++f;
    }
    if (!v.loop && Ended(pos, framesD, step)) {
        v.playing = false;
        pos = 0;
    }
    v.position = pos;
    v.lastGains = gains.channel;
    v.hasGains = true;
    if (filtered) {
        LowPass(v, out, outFrames, channels, frequency);
        for (size_t i = 0; i < scratch.size(); ++i) mixOut[i] += scratch[i];
    }
}

// An unheard voice (far away, muted) still moves on, so that it is where it should be once heard.
void Advance(MixerVoice& v, int outFrames, int frequency) {
    const double frames = static_cast<double>(v.samples->size() / static_cast<size_t>(v.channels));
    const double step = static_cast<double>(Finite(v.pitch, 0)) * v.frequency / frequency;
    double pos = v.position + step * outFrames;
    if (v.loop) {
        pos = Wrap(pos, frames);
    } else if (Ended(pos, frames, step)) {
        v.playing = false;
        pos = 0;
    }
    v.position = pos;
}

}  // namespace

float AudioDistanceGain(float distance, float minDistance, float maxDistance, AudioRolloffMode mode) {
    minDistance = std::max(0.0f, Finite(minDistance, 0));
    maxDistance = std::max(minDistance, Finite(maxDistance, minDistance));
    if (!(distance > minDistance)) return 1;  // also NaN: a broken position should not go silent
    if (distance >= maxDistance) return 0;
    if (mode == AudioRolloffMode::Linear) return (maxDistance - distance) / (maxDistance - minDistance);
    // min/d falls to min/max at maxDistance, not to 0: rescale so that it does.
    const float atMax = minDistance / maxDistance;
    return (minDistance / distance - atMax) / (1 - atMax);
}

void MixAudio(std::span<MixerVoice> voices, const AudioListenerState& listener, std::span<float> output, int channels,
              int frequency) {
    std::fill(output.begin(), output.end(), 0.0f);
    if (channels <= 0 || channels > MAX_OUTPUT_CHANNELS || frequency <= 0) return;
    if (listener.paused) {
        // Resuming then ramps in from silence instead of starting at full level.
        for (MixerVoice& v : voices) {
            v.lastGains.fill(0);
            v.hasGains = true;
        }
        return;
    }
    const int outFrames = static_cast<int>(output.size() / static_cast<size_t>(channels));
    for (MixerVoice& v : voices) {
        if (!v.playing || v.paused) continue;
        if (!std::isfinite(v.position)) v.position = 0;
        if (!v.samples || v.channels <= 0 || v.channels > AudioClip::MAX_CHANNELS || v.frequency <= 0 ||
            v.samples->size() < static_cast<size_t>(v.channels)) {
            v.playing = false;
            continue;
        }
        const VoiceGains gains = GainsOf(v, listener, channels);
        // A voice that just went quiet still ramps down over this buffer.
        const bool fading = v.hasGains && std::any_of(v.lastGains.begin(), v.lastGains.begin() + channels,
                                                      [](float g) { return g != 0; });
        if ((gains.audible || fading) && outFrames > 0) {
            MixVoice(v, gains, output.data(), outFrames, channels, frequency);
        } else {
            Advance(v, outFrames, frequency);
            v.lastGains.fill(0);
            v.hasGains = true;
        }
    }
    for (float& s : output) s = s > 1 ? 1.0f : (s >= -1 ? s : (s < -1 ? -1.0f : 0.0f));
}

void CopyToMixerVoice(const AudioVoice& voice, MixerVoice& into, bool fresh) {
    into.id = voice.id;
    if (const AudioClip* clip = voice.clip.get()) {
        // Re-read each frame: SetData on a shared clip swaps in new samples.
        into.samples = clip->sharedSampleData();
        into.channels = clip->channels();
        into.frequency = clip->frequency();
    } else {
        into.samples.reset();
    }
    if (fresh || voice.positionChanged) into.position = voice.samplePosition;
    if (fresh) into.playing = voice.playing;
    into.paused = voice.paused;
    into.loop = voice.loop;
    const AudioMixerGroup* group = voice.outputGroup.Get();
    into.volume = voice.volume * (group ? group->EffectiveVolume() : 1.0f);
    into.pitch = voice.pitch;
    into.panStereo = voice.panStereo;
    into.spatialBlend = voice.spatialBlend;
    into.minDistance = voice.minDistance;
    into.maxDistance = voice.maxDistance;
    into.rolloffMode = voice.rolloffMode;
    into.worldPosition = voice.position;
    into.lowpassCutoff = group ? group->EffectiveLowpassCutoff() : 0.0f;
}

}  // namespace engine
