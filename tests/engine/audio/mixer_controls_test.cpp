// The mixer's controls heard through the capturing null back end: exposed parameters by name
// (group volume in decibels, low-pass cutoff), timed snapshot transitions, the listener's
// pause, and volume changes ramped across a buffer instead of jumping.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_mixer_asset.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/debug.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"

using namespace engine;

namespace {

// Judges the mixer by the samples it produces, read from a null back end that captures 8000 Hz
// mono. Play routes a looping clip through the music group, exposed parameters or snapshots change
// that group, and each Step mixes one buffer of 160 samples. Constant clips let a gain be read
// from a single sample, while sine clips are compared by RMS. A volume change ramps across one
// buffer, so a settled level is read from the buffer after it.
constexpr double DT = 0.02;
constexpr int RATE = 8000;  // 160 frames per 0.02 s frame

// With every sample equal, a mixed sample is simply level * gain, and the seam of the loop causes
// no jump.
ObjectPtr<AudioClip> Constant(float level) {
    auto clip = AudioClip::Create("dc", RATE, 1, RATE);
    std::vector<float> data(RATE, level);
    clip->SetData(data, 0);
    return clip;
}

// A whole number of hertz fills the second with whole cycles, so the loop has no click. The 100
// and 2000 Hz used here also fit 2 and 40 whole cycles into a 160-sample buffer, which keeps its
// RMS independent of the phase.
ObjectPtr<AudioClip> Sine(float hz) {
    auto clip = AudioClip::Create("sine", RATE, 1, RATE);
    std::vector<float> data(RATE);
    for (int i = 0; i < RATE; ++i) data[i] = 0.5f * std::sin(2 * std::numbers::pi_v<float> * hz * i / RATE);
    clip->SetData(data, 0);
    return clip;
}

float Rms(std::span<const float> s) {
    double sum = 0;
    for (float x : s) sum += double(x) * x;
    // An empty span counts as silence, which also avoids dividing by zero.
    return s.empty() ? 0.0f : static_cast<float>(std::sqrt(sum / s.size()));
}

class MixerControlsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The capture runs at the clips' own rate, so at pitch 1 one mixed sample is one clip
        // sample and no resampling blurs the levels.
        capture.StartCapture(RATE, 1);
        AudioSystem::SetBackend(&capture);
        music = MakeObject<AudioMixerGroup>();
        music->name = "Music";
        mixer = MakeObject<AudioMixer>();
        mixer->name = "Main";
        // Both parameters point at the same group, so it has to exist before they are added.
        mixer->exposedParameters.push_back({"MusicVolume", music.get(), AudioMixer::ParameterKind::Volume});
        mixer->exposedParameters.push_back({"MusicCutoff", music.get(), AudioMixer::ParameterKind::LowpassCutoff});
    }
    void TearDown() override { AudioSystem::SetBackend(nullptr); }

    AudioSource* Play(AudioClip* clip) {
        GameObject* go = GameObject::Create("Speaker");
        go->SetActive(false);
        auto* source = go->AddComponent<AudioSource>();
        source->clip = clip;
        // The clips last one second; looping keeps longer tests, such as the 1.1 s snapshot
        // transition, from running off the end.
        source->loop = true;
        source->playOnAwake = false;
        source->outputAudioMixerGroup = music.get();
        go->SetActive(true);
        source->Play();
        return source;
    }
    // The level of the last mixed buffer (a constant clip gives a flat buffer).
    float Level() {
        auto b = capture.lastBuffer();
        // The last sample is where a ramp has reached its target. Without a captured buffer the
        // result is -1, which no level check accepts.
        return b.empty() ? -1.0f : b.back();
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine.Step(DT);
    }

    Engine engine;
    // Destroyed before the engine, being declared after it; TearDown detaches it from the audio
    // system while it still exists.
    NullAudioBackend capture;
    ObjectPtr<AudioMixerGroup> music;
    ObjectPtr<AudioMixer> mixer;
};

}  // namespace

TEST_F(MixerControlsTest, ExposedVolumeInDecibelsScalesTheMix) {
    auto clip = Constant(0.8f);
    Play(clip.get());
    Step(2);
    EXPECT_NEAR(Level(), 0.8f, 1e-4);
    struct Case {
        float db;
        float gain;
    };
    // Gain is 10^(dB / 20), so -20 dB gives 0.1. The floor is -80 dB: -200 is accepted but reads
    // back as -80.
    for (Case c : {Case{-6.0206f, 0.5f}, Case{-20, 0.1f}, Case{0, 1}, Case{-80, 0}, Case{-200, 0}}) {
        SCOPED_TRACE(c.db);
        ASSERT_TRUE(mixer->SetFloat("MusicVolume", c.db));
        float read = 1;
        ASSERT_TRUE(mixer->GetFloat("MusicVolume", read));
        EXPECT_NEAR(read, std::max(c.db, -80.0f), 1e-3);
        Step(2);  // one buffer ramps, the next is flat at the new level
        EXPECT_NEAR(Level(), 0.8f * c.gain, 1e-4);
    }
}

TEST_F(MixerControlsTest, UnknownOrBrokenParametersAreRefusedWithAWarning) {
    LogCapture log;
    EXPECT_FALSE(mixer->SetFloat("MyParameter", 1));
    EXPECT_TRUE(log.Contains(LogType::Warning, "exposes no parameter \"MyParameter\""));
    EXPECT_FALSE(mixer->SetFloat("MusicVolume", std::nanf("")));
    // A failed GetFloat must leave the caller's variable as it was.
    float v = 123;
    EXPECT_FALSE(mixer->GetFloat("MyParameter", v));
    EXPECT_EQ(v, 123);
    EXPECT_EQ(music->volume, 1);
}

TEST_F(MixerControlsTest, VolumeChangesRampAcrossOneBufferWithoutAJump) {
    auto clip = Constant(0.8f);
    AudioSource* source = Play(clip.get());
    Step(2);
    source->volume = 0;
    Step();
    auto b = capture.lastBuffer();
    ASSERT_EQ(b.size(), 160u);
    // Starts next to the old level, ends at the new one, never steps more than one ramp step.
    EXPECT_NEAR(b.front(), 0.8f, 0.01f);
    EXPECT_NEAR(b.back(), 0.0f, 1e-5);
    for (size_t i = 1; i < b.size(); ++i) EXPECT_LE(std::abs(b[i] - b[i - 1]), 0.8f / 160 + 1e-5) << i;
    Step();
    // Exactly 0: once the ramp has ended, no remainder of the old gain is left.
    EXPECT_EQ(Rms(capture.lastBuffer()), 0);
    source->volume = 1;
    Step();
    b = capture.lastBuffer();
    EXPECT_LT(b.front(), 0.01f);
    EXPECT_NEAR(b.back(), 0.8f, 1e-4);
}

TEST_F(MixerControlsTest, LowpassCutoffSilencesHighsAndKeepsLows) {
    for (float hz : {100.0f, 2000.0f}) {
        SCOPED_TRACE(hz);
        auto clip = Sine(hz);
        AudioSource* source = Play(clip.get());
        // Five buffers, 0.1 s, let the level and later the filter settle before they are measured.
        Step(5);
        const float open = Rms(capture.lastBuffer());
        ASSERT_TRUE(mixer->SetFloat("MusicCutoff", 300));
        Step(5);
        const float filtered = Rms(capture.lastBuffer());
        if (hz < 300) EXPECT_GT(filtered, 0.9f * open);
        else EXPECT_LT(filtered, 0.05f * open);  // more than 26 dB down, 2.7 octaves above the cutoff
        // 22000 Hz lies above the 4000 Hz that an 8000 Hz mix can hold, so the filter is open
        // again, for this check and for the next pass.
        ASSERT_TRUE(mixer->SetFloat("MusicCutoff", 22000));
        Step(5);
        EXPECT_NEAR(Rms(capture.lastBuffer()), open, 0.02f * open);
        source->Stop();
        // Lets the stop take effect, so this tone is not mixed into the next pass.
        Step();
    }
}

TEST_F(MixerControlsTest, SnapshotTransitionMovesOverItsTimeInDecibels) {
    auto clip = Constant(0.8f);
    Play(clip.get());
    auto quiet = MakeObject<AudioMixerSnapshot>();
    quiet->audioMixer = mixer.get();
    quiet->groups.push_back({music.get(), -40, 1000});
    Step(2);
    quiet->TransitionTo(1.0f);
    Step(25);  // half way: -20 dB, and the cutoff 2.2 octaves down, half of 4.46
    float db = 0;
    mixer->GetFloat("MusicVolume", db);
    EXPECT_NEAR(db, -20, 0.5f);
    float cutoff = 0;
    mixer->GetFloat("MusicCutoff", cutoff);
    // The cutoff moves evenly in octaves: half way it is near 22000 / sqrt(22) = 4690 Hz, where a
    // move even in hertz would be at 11500.
    EXPECT_NEAR(std::log2(22000 / cutoff), std::log2(22.0f) / 2, 0.05f);
    // 55 frames make 1.1 s, past the end of the transition, so the targets are reached and held.
    Step(30);
    EXPECT_NEAR(music->volume, 0.01f, 1e-4);
    EXPECT_EQ(music->lowpassCutoff, 1000);
    EXPECT_NEAR(Level(), 0.8f * 0.01f, 1e-4);  // DC passes the low-pass

    // Back at once, and a parameter set by a script stays out of the snapshots' reach.
    auto loud = MakeObject<AudioMixerSnapshot>();
    loud->audioMixer = mixer.get();
    loud->groups.push_back({music.get(), 0, 22000});
    mixer->SetFloat("MusicVolume", -6.0206f);
    loud->TransitionTo(0);
    // The snapshot asks for 0 dB, but the volume stays at the -6 dB set by name; only the cutoff,
    // which was not set by name, follows.
    EXPECT_NEAR(music->volume, 0.5f, 1e-4);
    EXPECT_GE(music->lowpassCutoff, 22000);
    // Gives the volume back to the snapshots; without this the transitions below could not move
    // it.
    mixer->ClearFloat("MusicVolume");
    quiet->TransitionTo(0.5f);
    loud->TransitionTo(0.2f);  // replaces the running one on the same mixer
    // 0.3 s is past the second transition's 0.2 s but short of the first one's 0.5 s, so a first
    // one still running would show in the volume.
    Step(15);
    EXPECT_NEAR(music->volume, 1.0f, 1e-4);
}

TEST_F(MixerControlsTest, ListenerPauseHoldsAndSilencesThenResumesFromSilence) {
    auto clip = Constant(0.8f);
    clip->SetData(std::vector<float>(RATE, 0.8f), 0);
    AudioSource* source = Play(clip.get());
    // The 14 steps of this test cover at most 0.28 s, so the clip does not reach its end without
    // the loop.
    source->loop = false;
    Step(3);
    const int at = source->timeSamples();
    AudioListener::SetPause(true);
    Step(10);
    EXPECT_EQ(Rms(capture.lastBuffer()), 0);
    EXPECT_EQ(source->timeSamples(), at);
    EXPECT_TRUE(source->isPlaying());
    AudioListener::SetPause(false);
    Step();
    auto b = capture.lastBuffer();
    // The volume ramps up from 0 after the pause, although the clip itself is at 0.8 throughout.
    EXPECT_LT(b.front(), 0.01f);
    EXPECT_NEAR(b.back(), 0.8f, 1e-4);
    // One buffer of 160 samples on from the held position: nothing was skipped during the pause.
    EXPECT_EQ(source->timeSamples(), at + 160);
}
