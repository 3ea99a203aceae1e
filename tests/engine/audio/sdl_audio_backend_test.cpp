// The SDL2 back end on SDL's dummy driver (a device that makes no sound): the hand-over of voices
// between the game and the device, the device thread, and the fall-back when there is no device.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/audio_mixer_group.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/sdl_audio_backend.h"
#include "engine/core/debug.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"

using namespace engine;

namespace {

constexpr double DT = 0.02;

class SdlAudioBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (const char* old = std::getenv("SDL_AUDIODRIVER")) savedDriver = old;
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    void TearDown() override {
        AudioSystem::SetBackend(nullptr);
        if (savedDriver) setenv("SDL_AUDIODRIVER", savedDriver->c_str(), 1);
        else unsetenv("SDL_AUDIODRIVER");
    }

    // A clip of constant 0.8 at the device's rate, on a source that is not playing yet.
    AudioSource* Source(int frequency, int frames) {
        clip = AudioClip::Create("tone", frames, 1, frequency);
        clip->SetData(std::vector<float>(static_cast<size_t>(frames), 0.8f), 0);
        GameObject* go = GameObject::Create("Speaker");
        auto* source = go->AddComponent<AudioSource>();
        source->clip = clip.get();
        return source;
    }

    std::optional<std::string> savedDriver;
    Engine engine;
    ObjectPtr<AudioClip> clip;
};

}  // namespace

TEST_F(SdlAudioBackendTest, WithoutADeviceTheGamePlaysOnTheNullBackEndAfterOneWarning) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    LogCapture log;
    auto backend = SdlAudioBackend::Open();
    EXPECT_EQ(backend, nullptr);
    ASSERT_EQ(log.Count(LogType::Warning), 1);
    EXPECT_TRUE(log.Contains(LogType::Warning, "No sound")) << log.Messages(LogType::Warning)[0];

    AudioSystem::SetBackend(backend.get());
    AudioSource* source = Source(1000, 1000);
    source->Play();
    for (int i = 0; i < 5; ++i) engine.Step(DT);
    EXPECT_NEAR(source->time(), 0.1f, 1e-4f) << "the null back end keeps the game clock";
}

TEST_F(SdlAudioBackendTest, TheDeviceMixesWhatTheGameHandsOverAndReportsWhereItGot) {
    SdlAudioBackend::Options options;
    options.startPaused = true;  // this test pulls the mix itself
    auto backend = SdlAudioBackend::Open(options);
    if (!backend) GTEST_SKIP() << "SDL has no dummy audio driver here";
    EXPECT_EQ(backend->driver(), "dummy");
    AudioSystem::SetBackend(backend.get());
    const int rate = backend->frequency();
    const int channels = backend->channels();
    ASSERT_GT(rate, 0);
    ASSERT_GE(channels, 1);

    auto group = MakeObject<AudioMixerGroup>();
    group->volume = 0.5f;
    AudioSource* source = Source(rate, rate / 10);  // 0.1 s
    source->volume = 0.5f;
    source->outputAudioMixerGroup = group.get();
    source->Play();
    engine.Step(DT);

    const int frames = rate / 100;
    std::vector<float> buffer(static_cast<size_t>(frames * channels));
    backend->Render(buffer);
    for (float s : buffer) ASSERT_FLOAT_EQ(s, 0.8f * 0.5f * 0.5f);
    engine.Step(DT);
    EXPECT_EQ(source->timeSamples(), frames) << "the device's position, not the game clock's";
    EXPECT_TRUE(source->isPlaying());

    // A seek reaches the device; running off the end stops the source on the next frame.
    source->SetTimeSamples(rate / 10 - frames / 2);
    engine.Step(DT);
    backend->Render(buffer);
    EXPECT_FLOAT_EQ(buffer[0], 0.2f);
    EXPECT_FLOAT_EQ(buffer.back(), 0.0f);
    engine.Step(DT);
    EXPECT_FALSE(source->isPlaying());

    // A stopped voice is dropped by the device at once.
    source->loop = true;
    source->Play();
    engine.Step(DT);
    source->Stop();
    engine.Step(DT);
    backend->Render(buffer);
    EXPECT_EQ(buffer, std::vector<float>(buffer.size(), 0.0f));

    // Closing the device while it is the back end puts the null one back.
    source->Play();
    engine.Step(DT);
    backend.reset();
    EXPECT_EQ(dynamic_cast<NullAudioBackend*>(&AudioSystem::backend()), &AudioSystem::backend());
    engine.Step(DT);
    EXPECT_TRUE(source->isPlaying());
}

TEST_F(SdlAudioBackendTest, TheDeviceThreadPlaysVoicesOnItsOwn) {
    auto backend = SdlAudioBackend::Open();
    if (!backend) GTEST_SKIP() << "SDL has no dummy audio driver here";
    AudioSystem::SetBackend(backend.get());
    AudioSource* source = Source(backend->frequency(), backend->frequency());
    source->loop = true;
    source->Play();
    // Waits for the device thread (no time is asserted, only that it gets there).
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    int moved = 0;
    while (moved == 0 && std::chrono::steady_clock::now() < giveUp) {
        engine.Step(DT);
        moved = source->timeSamples();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_GT(moved, 0);
    EXPECT_TRUE(source->isPlaying());

    // The game keeps changing things while the device plays (a race here shows under a thread
    // sanitizer build).
    auto shot = AudioClip::Create("shot", 100, 2, 22050);
    for (int i = 0; i < 40; ++i) {
        source->volume = 0.5f + 0.01f * i;
        source->pitch = i % 2 ? 1.5f : -1.0f;
        if (i % 5 == 0) source->SetTimeSamples(i * 100);
        if (i % 7 == 0) source->PlayOneShot(shot.get());
        if (i == 20) clip->SetData(std::vector<float>(100, 0.1f), 0);
        engine.Step(DT);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_TRUE(source->isPlaying());
    source->Stop();
    engine.Step(DT);
    EXPECT_TRUE(AudioSystem::Voices().empty());
}
