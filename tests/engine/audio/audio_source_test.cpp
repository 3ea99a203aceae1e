// Sources on the null back end (playback on the game clock), what a back end is handed each
// frame, one-shots, the listener, and sources that go away while they play.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/debug.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"

using namespace engine;

namespace {

// Runs a whole engine in fixed 0.02 s steps and compares what sources report with what the audio
// system hands to its back end. The usual path is: the fixture makes a source, Play starts a
// voice, Step advances the game, and the test reads time() or the recorded frames. Settings
// changed on a source reach its voice with the next Step, so recorded frames are read after one.
// The back end, the time scale and the listener's pause are static state shared between tests, so
// whoever changes them puts them back.
constexpr double DT = 0.02;

// Keeps a copy of what each Update was handed and which voices were released.
class RecordingBackend : public IAudioBackend {
public:
    void Update(std::span<AudioVoice* const> voices, const AudioListenerState& listener, double deltaTime) override {
        frames.emplace_back();
        // Copied by value and before inner.Update runs, so a recorded frame shows each voice as it
        // was handed over, not where this frame's playback took it.
        for (AudioVoice* v : voices) frames.back().push_back(*v);
        lastListener = listener;
        lastDelta = deltaTime;
        inner.Update(voices, listener, deltaTime);
    }
    void Release(uint64_t id) override { released.push_back(id); }

    NullAudioBackend inner;
    // One entry per Update, added even when there are no voices. An empty last entry therefore
    // means silence, and back() needs at least one Step first.
    std::vector<std::vector<AudioVoice>> frames;
    std::vector<uint64_t> released;
    AudioListenerState lastListener;
    // Starts at a value that no step hands over, so an Update that never came would fail the
    // check.
    double lastDelta = -1;
};

class AudioSourceTest : public ::testing::Test {
protected:
    // A null pointer selects the built-in null back end, so the next test does not start on this
    // test's one.
    void TearDown() override { AudioSystem::SetBackend(nullptr); }

    // One second at 1000 frames per second.
    ObjectPtr<AudioClip> clip = AudioClip::Create("beep", 1000, 1, 1000);

    // The object is set up while inactive and activated last. With playOnAwake the returned source
    // is therefore already playing, from the given position; without it the caller has to call
    // Play.
    AudioSource* Source(bool playOnAwake = false, Vector3 at = {}) {
        GameObject* go = GameObject::Create("Speaker");
        go->transform()->SetPosition(at);
        go->SetActive(false);  // so that playOnAwake is set before it is enabled
        auto* source = go->AddComponent<AudioSource>();
        source->clip = clip.get();
        source->playOnAwake = playOnAwake;
        go->SetActive(true);
        return source;
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine.Step(DT);
    }

    // Declared after clip, so the engine is destroyed first, while the fixture still holds the
    // clip that its sources use.
    Engine engine;
};

}  // namespace

// Expected time is 10 frames * 0.02 s * pitch * time scale: half pitch gives 0.2 * 0.5 = 0.1 s.
// The largest result, 0.4 s, stays inside the one-second clip, so no case reaches its end.
TEST_F(AudioSourceTest, TimeFollowsTheGameClockScaledByPitch) {
    struct Case {
        const char* name;
        float pitch;
        float timeScale;
        float expected;  // after 10 frames
    };
    for (const Case& c :
         {Case{"normal", 1, 1, 0.2f}, Case{"double pitch", 2, 1, 0.4f}, Case{"half pitch", 0.5f, 1, 0.1f},
          Case{"slow motion", 1, 0.5f, 0.1f}, Case{"paused game", 1, 0, 0.0f}}) {
        SCOPED_TRACE(c.name);
        AudioSource* source = Source();
        source->pitch = c.pitch;
        Time::SetTimeScale(c.timeScale);
        source->Play();
        EXPECT_FLOAT_EQ(source->time(), 0.0f);
        Step(10);
        EXPECT_NEAR(source->time(), c.expected, 1e-4f);
        // Holds for a time scale of 0 as well: the position stands still, but the source still
        // counts as playing.
        EXPECT_TRUE(source->isPlaying());
        // The scale outlives the source, so it is reset before the next case creates its own.
        Time::SetTimeScale(1);
        Object::DestroyImmediate(source->gameObject());
    }
}

TEST_F(AudioSourceTest, AClipThatDoesNotLoopEndsAtItsLengthAndALoopingOneWraps) {
    AudioSource* once = Source();
    AudioSource* looping = Source();
    looping->loop = true;
    once->Play();
    looping->Play();
    Step(49);  // 0.98 s
    EXPECT_TRUE(once->isPlaying());
    EXPECT_NEAR(once->time(), 0.98f, 1e-4f);
    Step();  // 1.00 s: the end of the clip
    EXPECT_FALSE(once->isPlaying());
    // A finished source reads 0, not the clip's length of 1 s.
    EXPECT_EQ(once->time(), 0.0f);
    EXPECT_TRUE(looping->isPlaying());
    Step(10);
    // 60 frames make 1.2 s, which wraps to 0.2 s in a one-second clip.
    EXPECT_NEAR(looping->time(), 0.2f, 1e-4f);
    // The finished voice has left the list without a call to Stop; the looping one remains.
    EXPECT_EQ(AudioSystem::Voices().size(), 1u);
}

TEST_F(AudioSourceTest, PauseHoldsStopRewindsAndPlayRestarts) {
    AudioSource* source = Source();
    source->Play();
    Step(10);
    source->Pause();
    EXPECT_FALSE(source->isPlaying());
    Step(10);
    // The ten paused frames add nothing: the position is still the 0.2 s reached before Pause.
    EXPECT_NEAR(source->time(), 0.2f, 1e-4f);
    source->UnPause();
    EXPECT_TRUE(source->isPlaying());
    Step(5);
    EXPECT_NEAR(source->time(), 0.3f, 1e-4f);

    source->Play();  // from the start again
    EXPECT_EQ(source->time(), 0.0f);
    Step(5);
    EXPECT_NEAR(source->time(), 0.1f, 1e-4f);

    source->SetTime(0.75f);  // seek while playing
    Step();
    EXPECT_NEAR(source->time(), 0.77f, 1e-4f);

    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->time(), 0.0f);
    source->SetTime(0.5f);  // while stopped: where the next Play starts
    EXPECT_FALSE(source->isPlaying());
    source->Play();
    Step();
    EXPECT_NEAR(source->time(), 0.52f, 1e-4f);
    source->SetTime(5);  // beyond the clip: clamped to it
    // The clip's 1000 frames are numbered 0 to 999, so the last position is 999 / 1000 = 0.999 s.
    EXPECT_NEAR(source->time(), 0.999f, 1e-4f);
}

TEST_F(AudioSourceTest, PlayOnAwakePlaysWhenEnabledAndDisablingStops) {
    LogCapture log;
    AudioSource* source = Source(true);
    EXPECT_TRUE(source->isPlaying());
    Step(5);
    source->SetEnabled(false);
    EXPECT_FALSE(source->isPlaying());
    source->Play();  // refused while disabled
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(log.Contains(LogType::Warning, "cannot play while the source is disabled"));
    source->SetEnabled(true);  // plays on awake again
    EXPECT_TRUE(source->isPlaying());
    // Enabling starts over; the 0.1 s played before the source was disabled is not resumed.
    EXPECT_EQ(source->time(), 0.0f);
    source->gameObject()->SetActive(false);
    EXPECT_FALSE(source->isPlaying());

    // Without a clip nothing plays, and the log says so once.
    AudioSource* empty = Source();
    empty->clip = nullptr;
    // Drops the earlier warning, since the check below compares the complete list of warnings.
    log.Clear();
    empty->Play();
    empty->Play();
    EXPECT_FALSE(empty->isPlaying());
    EXPECT_EQ(log.Messages(LogType::Warning), std::vector<std::string>{"AudioSource on 'Speaker' has no clip to play"});
}

TEST_F(AudioSourceTest, TheBackEndIsHandedEverySettingOfThePlayingVoices) {
    RecordingBackend backend;
    AudioSystem::SetBackend(&backend);
    GameObject* ear = GameObject::Create("Ear");
    ear->transform()->SetPosition({0, 2, 0});
    ear->AddComponent<AudioListener>();

    AudioSource* source = Source(false, {3, 0, 4});
    source->volume = 1.5f;  // clamped to 1
    source->pitch = 5;  // clamped to 3
    source->loop = true;
    source->spatialBlend = 1;
    source->minDistance = 2;
    source->maxDistance = 1;  // never below minDistance
    source->Play();
    Step();
    ASSERT_EQ(backend.frames.back().size(), 1u);
    AudioVoice v = backend.frames.back()[0];
    EXPECT_EQ(v.clip.get(), clip.get());
    EXPECT_EQ(v.volume, 1.0f);
    EXPECT_EQ(v.pitch, 3.0f);
    EXPECT_TRUE(v.loop);
    EXPECT_EQ(v.spatialBlend, 1.0f);
    EXPECT_EQ(v.minDistance, 2.0f);
    EXPECT_EQ(v.maxDistance, 2.0f);
    EXPECT_EQ(v.position, Vector3(3, 0, 4));
    EXPECT_TRUE(v.positionChanged) << "a new voice is played from its position";
    EXPECT_DOUBLE_EQ(backend.lastDelta, DT);
    EXPECT_TRUE(backend.lastListener.present);
    EXPECT_EQ(backend.lastListener.position, Vector3(0, 2, 0));

    // Changes reach the voice on the next frame; mute is a volume of 0.
    source->mute = true;
    source->transform()->SetPosition({-1, 0, 0});
    Step();
    v = backend.frames.back()[0];
    // The source's own volume is still 1.5; mute only changes what the voice is handed.
    EXPECT_EQ(v.volume, 0.0f);
    EXPECT_EQ(v.position, Vector3(-1, 0, 0));
    // The object has moved, yet the flag is false: it reports a jump in the clip's playing
    // position, such as a start, not a move in space.
    EXPECT_FALSE(v.positionChanged);
    // Two steps have run, but the copy was taken before the second one was played: one frame at
    // the clamped pitch, 3 * 0.02 * 1000 = 60 samples.
    EXPECT_NEAR(v.samplePosition, 3 * DT * 1000, 1e-6) << "handed over where the last frame left it";

    // A stopped voice is released and no longer handed over.
    const uint64_t id = v.id;
    source->Stop();
    Step();
    EXPECT_TRUE(backend.frames.back().empty());
    EXPECT_EQ(backend.released, std::vector<uint64_t>{id});
}

TEST_F(AudioSourceTest, OneShotsPlayOverTheClipAndStopWithIt) {
    RecordingBackend backend;
    AudioSystem::SetBackend(&backend);
    auto shot = AudioClip::Create("shot", 100, 1, 1000);  // 0.1 s
    AudioSource* source = Source();
    source->volume = 0.8f;
    source->loop = true;
    source->Play();
    source->PlayOneShot(shot.get(), 0.5f);
    source->PlayOneShot(shot.get());
    Step();
    // The clip's voice comes first, then the one-shots in the order they were started; the indices
    // below rely on this.
    ASSERT_EQ(backend.frames.back().size(), 3u);
    // The source's volume times the one-shot's own scale: 0.8 * 0.5 = 0.4. The second one-shot has
    // no scale given and plays at the full 0.8.
    EXPECT_FLOAT_EQ(backend.frames.back()[1].volume, 0.4f);
    EXPECT_FALSE(backend.frames.back()[1].loop) << "one-shots never loop";
    EXPECT_FLOAT_EQ(backend.frames.back()[2].volume, 0.8f);
    EXPECT_TRUE(source->isPlaying());

    Step(5);  // 0.12 s: the one-shots are over, the clip goes on
    EXPECT_EQ(AudioSystem::Voices().size(), 1u);

    source->PlayOneShot(shot.get());
    source->Pause();
    Step(10);
    // Paused voices are still handed over, so a back end has to tell them from playing ones.
    ASSERT_EQ(backend.frames.back().size(), 2u);
    EXPECT_EQ(backend.frames.back()[1].samplePosition, 0) << "paused with the source";
    source->Stop();
    Step();
    EXPECT_TRUE(AudioSystem::Voices().empty());

    LogCapture log;
    source->PlayOneShot(nullptr);
    EXPECT_TRUE(log.Contains(LogType::Warning, "PlayOneShot was given no clip"));
}

TEST_F(AudioSourceTest, ASourceDestroyedWhilePlayingLeavesNoVoice) {
    RecordingBackend backend;
    AudioSystem::SetBackend(&backend);
    AudioSource* kept = Source();
    AudioSource* gone = Source();
    kept->Play();
    gone->Play();
    gone->PlayOneShot(clip.get());
    Step();
    ASSERT_EQ(backend.frames.back().size(), 3u);
    Object::Destroy(gone->gameObject());
    // Destroy does not have to take effect at the call, so two steps leave time for the removal
    // and for a hand-over after it.
    Step(2);
    ASSERT_EQ(backend.frames.back().size(), 1u);
    // One release for the clip's voice and one for the one-shot; the kept source's voice is not
    // among them.
    EXPECT_EQ(backend.released.size(), 2u);

    // Removing the component alone (the object stays) does the same.
    Object::Destroy(kept);
    Step(2);
    EXPECT_TRUE(backend.frames.back().empty());
}

TEST_F(AudioSourceTest, SwitchingBackEndsHandsPlayingVoicesOverWhereTheyAre) {
    AudioSource* source = Source();
    source->Play();
    Step(10);
    // The id belongs to the voice, not to the back end, so it can be followed across the switch.
    const uint64_t id = AudioSystem::Voices().at(0)->id;
    RecordingBackend backend;
    AudioSystem::SetBackend(&backend);
    Step();
    ASSERT_EQ(backend.frames.back().size(), 1u);
    EXPECT_EQ(backend.frames.back()[0].id, id);
    // The new back end has not played this voice before, so it is told to take up the given
    // position, as with a new voice.
    EXPECT_TRUE(backend.frames.back()[0].positionChanged);
    // Ten frames of 20 samples. The recorder's inner back end then plays one more, which gives the
    // 0.22 s below.
    EXPECT_NEAR(backend.frames.back()[0].samplePosition, 200, 1e-6);
    EXPECT_NEAR(source->time(), 0.22f, 1e-4f);

    AudioSystem::SetBackend(nullptr);
    // Switching away releases the voice on the old back end at once, without a Step.
    EXPECT_EQ(backend.released, std::vector<uint64_t>{id});
    Step();
    EXPECT_NEAR(source->time(), 0.24f, 1e-4f);
}

TEST_F(AudioSourceTest, TheFirstEnabledListenerIsTheEarAndPauseHoldsAllSound) {
    LogCapture log;
    GameObject* first = GameObject::Create("First");
    first->transform()->SetPosition({1, 0, 0});
    first->AddComponent<AudioListener>();
    GameObject* second = GameObject::Create("Second");
    second->transform()->SetPosition({2, 0, 0});
    second->AddComponent<AudioListener>();
    EXPECT_TRUE(log.Contains(LogType::Warning, "There are 2 audio listeners enabled; only the first one is heard"));
    EXPECT_EQ(AudioSystem::Listener().position, Vector3(1, 0, 0));
    first->SetActive(false);
    // The ear passes to the next enabled listener as soon as the first is disabled; no Step is
    // needed.
    EXPECT_EQ(AudioSystem::Listener().position, Vector3(2, 0, 0));
    Object::DestroyImmediate(second);
    EXPECT_FALSE(AudioSystem::Listener().present);

    AudioSource* source = Source();
    source->Play();
    AudioListener::SetVolume(2);
    EXPECT_EQ(AudioListener::volume(), 1.0f);
    AudioListener::SetPause(true);
    Step(10);
    EXPECT_EQ(source->time(), 0.0f);
    // Unlike Pause on a source, the listener's pause holds the position but leaves isPlaying true.
    EXPECT_TRUE(source->isPlaying());
    AudioListener::SetPause(false);
    Step(10);
    EXPECT_NEAR(source->time(), 0.2f, 1e-4f);
}

TEST_F(AudioSourceTest, SourcesCanBeDrivenByName) {
    AudioSource* source = Source();
    source->gameObject()->SendMessage("Play");
    EXPECT_TRUE(source->isPlaying());
    // The clip travels as a reference to its base type Object, wrapped in a Value, and has to
    // arrive as the clip that PlayOneShot expects.
    source->gameObject()->SendMessage("PlayOneShot", Value(Ref<Object>(clip.get())));
    // Voices are listed from the call that starts them, before any Step.
    EXPECT_EQ(AudioSystem::Voices().size(), 2u);
    source->gameObject()->SendMessage("Pause");
    EXPECT_FALSE(source->isPlaying());
    source->gameObject()->SendMessage("UnPause");
    source->gameObject()->SendMessage("Stop");
    EXPECT_FALSE(source->isPlaying());
}
