// Cost of the software mixer: 64 voices into one 10 ms stereo buffer at 48 kHz, flat at the
// clip's rate, and placed in 3D with resampling (pitch and a 44.1 kHz clip).
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/audio/audio_mixer.h"

using namespace engine;

namespace {

constexpr int RATE = 48000;
constexpr int FRAMES = RATE / 100;
constexpr int VOICES = 64;

std::vector<MixerVoice> MakeVoices(bool spatial, int clipRate, int clipChannels) {
    // Two seconds of a tone, looping so that every voice plays through every iteration.
    auto samples = std::make_shared<std::vector<float>>();
    const int frames = clipRate * 2;
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < clipChannels; ++c) samples->push_back(0.1f * std::sin(static_cast<float>(i) * 0.05f));
    std::vector<MixerVoice> voices(VOICES);
    for (int i = 0; i < VOICES; ++i) {
        MixerVoice& v = voices[i];
        v.id = static_cast<uint64_t>(i + 1);
        v.samples = samples;
        v.channels = clipChannels;
        v.frequency = clipRate;
        v.loop = true;
        v.position = i * 97;
        v.volume = 0.5f;
        if (spatial) {
            v.pitch = 0.8f + 0.01f * i;
            v.spatialBlend = 1;
            v.minDistance = 2;
            v.maxDistance = 200;
            v.worldPosition = Vector3(static_cast<float>(i % 8) * 10 - 40, 0, static_cast<float>(i / 8) * 10);
        }
    }
    return voices;
}

void Mix(benchmark::State& state, bool spatial, int clipRate, int clipChannels) {
    std::vector<MixerVoice> voices = MakeVoices(spatial, clipRate, clipChannels);
    AudioListenerState listener;
    listener.present = true;
    std::vector<float> out(static_cast<size_t>(FRAMES) * 2);
    for (auto _ : state) {
        MixAudio(voices, listener, out, 2, RATE);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    // How much of the buffer's 10 ms one mix takes is the figure to watch.
    state.counters["voice_frames"] =
        benchmark::Counter(static_cast<double>(VOICES) * FRAMES, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_Mix64FlatMono(benchmark::State& state) { Mix(state, false, RATE, 1); }
void BM_Mix64FlatStereo(benchmark::State& state) { Mix(state, false, RATE, 2); }
void BM_Mix64Spatial44kPitched(benchmark::State& state) { Mix(state, true, 44100, 1); }

}  // namespace

BENCHMARK(BM_Mix64FlatMono);
BENCHMARK(BM_Mix64FlatStereo);
BENCHMARK(BM_Mix64Spatial44kPitched);

BENCHMARK_MAIN();
