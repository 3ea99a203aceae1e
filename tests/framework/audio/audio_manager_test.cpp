// The audio manager heard through the capturing null back end: its rings, fades, global
// volumes, the "volume" save record, and every audio action.
#include "framework/audio/audio_manager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/assets/player_prefs.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_mixer_asset.h"
#include "engine/audio/audio_system.h"
#include "engine/core/debug.h"
#include "engine/core/engine.h"
#include "engine/core/transform.h"
#include "engine/serialization/asset_registry.h"
#include "framework/audio/audio_actions.h"
#include "framework/core/databases.h"
#include "framework/saves/save_load_manager.h"
#include "tests/support/temp_folder.h"

using namespace Orvane::Core;
using engine::AudioClip;
using engine::ObjectPtr;

namespace {

// One frame of DT at RATE is 0.02 * 8000 = 160 samples, the figure the playback position is
// checked against further down.
constexpr double DT = 0.02;
constexpr int RATE = 8000;

// Four seconds of a constant level: the mix of such clips is flat and reads as a level.
ObjectPtr<AudioClip> Level(const std::string& name, float level) {
    auto clip = AudioClip::Create(name, 4 * RATE, 1, RATE);
    clip->SetData(std::vector<float>(4 * RATE, level), 0);
    return clip;
}

// Drives a real engine frame by frame and reads the sound back from a capturing back end. Tests
// start players through the manager or an action, step some frames, then compare Heard() with the
// level they work out from clip, fade and volumes. Global volumes, save state, preferences and the
// audio back end are static, so they are set up in the constructor and put back in the destructor.
class AudioManagerTest : public ::testing::Test {
protected:
    // Preferences open in the temporary folder, so saves made by a test stay inside it. The
    // capture is started at RATE, mono, before the audio system gets it, which matches the clips
    // Level() makes.
    AudioManagerTest() {
        SaveLoadManager::ResetStaticState();
        engine::PlayerPrefs::Open(folder.path());
        engine.AddPhaseHook(engine::FramePhase::FrameEnd, [] { engine::PlayerPrefs::EndFrame(); });
        AudioManager::GLOBAL_VOLUMES = {1, 1, 1, 1};
        capture.StartCapture(RATE, 1);
        engine::AudioSystem::SetBackend(&capture);
    }
    ~AudioManagerTest() override {
        // The back end is detached while capture still exists, since members are destroyed only
        // after this body. Preferences are likewise closed before the folder member goes away.
        engine::AudioSystem::SetBackend(nullptr);
        AudioManager::GLOBAL_VOLUMES = {1, 1, 1, 1};
        SaveLoadManager::ResetStaticState();
        engine::PlayerPrefs::Close();
    }

    AudioManager* Manager() { return AudioManager::Instance(); }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine.Step(DT);
    }
    // The level the last frame's mix ended on.
    float Heard() {
        auto b = capture.lastBuffer();
        // -1 marks an empty buffer, so that it differs from real silence, which is 0.
        return b.empty() ? -1.0f : b.back();
    }
    // Runs one action on a fresh object, as a list would.
    template <class A> A* Action() {
        auto* go = engine::GameObject::Create("Action");
        return go->AddComponent<A>();
    }
    void Run(IAction* action) {
        ActionArray actions{engine::Ref<IAction>(action)};
        // The action is the only entry of its list, at index 0, and its own object is the target.
        // InstantExecute must return true, so an action that asks for a routine over several
        // frames fails here.
        EXPECT_TRUE(action->InstantExecute(action->gameObject(), actions, 0));
    }

    // Members are destroyed in reverse order: the capture first, then the engine, and last the
    // folder.
    testing_support::TempFolder folder{"audio-test"};
    engine::Engine engine;
    engine::NullAudioBackend capture;
};

}  // namespace

TEST_F(AudioManagerTest, CreatesFourNamedRingsThatPlayNothingYet) {
    AudioManager* manager = Manager();
    ASSERT_NE(manager, nullptr);
    ASSERT_EQ(manager->musicSources.size(), 10u);
    ASSERT_EQ(manager->sound2DSources.size(), 50u);
    ASSERT_EQ(manager->sound3DSources.size(), 50u);
    ASSERT_EQ(manager->voiceSources.size(), 10u);
    // One child object per player: 10 + 50 + 50 + 10.
    EXPECT_EQ(manager->transform()->childCount(), 120);
    struct Case {
        std::vector<AudioBuffer>* ring;
        const char* first;
        const char* last;
        int indexVolume;
        bool loop;
    };
    // Both sound rings share volume index 2, so one setting governs 2D and 3D sounds. Only music
    // loops.
    for (const Case& c : {Case{&manager->musicSources, "music_0", "music_9", 1, true},
                          Case{&manager->sound2DSources, "sound2D_0", "sound2D_49", 2, false},
                          Case{&manager->sound3DSources, "sound3D_0", "sound3D_49", 2, false},
                          Case{&manager->voiceSources, "voice_0", "voice_9", 3, false}}) {
        SCOPED_TRACE(c.first);
        EXPECT_EQ(c.ring->front().audio->gameObject()->name, c.first);
        EXPECT_EQ(c.ring->back().audio->gameObject()->name, c.last);
        for (const AudioBuffer& b : *c.ring) {
            EXPECT_EQ(b.indexVolume, c.indexVolume);
            EXPECT_EQ(b.audio->loop, c.loop);
            EXPECT_FALSE(b.audio->isPlaying());
        }
    }
    // Frames pass without any play call, so a player that started by itself would show up as a
    // voice.
    Step(2);
    EXPECT_TRUE(engine::AudioSystem::Voices().empty());
    EXPECT_EQ(manager, AudioManager::Instance());
}

TEST_F(AudioManagerTest, TheEleventhMusicReplacesTheFirstOneInSlotOne) {
    std::vector<ObjectPtr<AudioClip>> clips;
    for (int i = 0; i < 11; ++i) clips.push_back(Level("m" + std::to_string(i), 0.01f * static_cast<float>(i + 1)));
    // The index moves on before it is used, so the first clip lands in slot 1, the ninth in slot
    // 9, and the tenth wraps round to slot 0.
    for (int i = 0; i < 10; ++i) Manager()->PlayMusic(clips[i].get(), 0, 1);
    EXPECT_EQ(Manager()->musicSources[1].GetAudioClip(), clips[0].get());
    EXPECT_EQ(Manager()->musicSources[0].GetAudioClip(), clips[9].get());
    Step(2);
    EXPECT_NEAR(Heard(), 0.55f, 1e-4);  // 0.01 + ... + 0.10
    Manager()->PlayMusic(clips[10].get(), 0, 1);
    EXPECT_EQ(Manager()->musicIndex, 1);
    EXPECT_EQ(Manager()->musicSources[1].GetAudioClip(), clips[10].get());
    Step(2);
    // Slot 1 loses the 0.01 of the first clip and gains the 0.11 of the eleventh, 0.65 in all. The
    // voice count stays at ten, so the replaced clip is not left playing.
    EXPECT_NEAR(Heard(), 0.55f - 0.01f + 0.11f, 1e-4);
    EXPECT_EQ(engine::AudioSystem::Voices().size(), 10u);
}

TEST_F(AudioManagerTest, StopZeroSilencesAtOnceAndStopTwoFadesOverAboutTwoSeconds) {
    auto a = Level("a", 0.5f);
    auto b = Level("b", 0.25f);
    // The clips take slots 1 and 2, and the levels add up: 0.5 + 0.25.
    Manager()->PlayMusic(a.get(), 0, 1);
    Manager()->PlayMusic(b.get(), 0, 1);
    Step(2);
    EXPECT_NEAR(Heard(), 0.75f, 1e-4);

    Manager()->StopMusic(a.get(), 0);
    // The slot is already empty before the next frame, because a fade of zero ends inside the
    // call.
    EXPECT_EQ(Manager()->musicSources[1].GetAudioClip(), nullptr);
    Step();
    EXPECT_NEAR(Heard(), 0.25f, 1e-4);

    Manager()->StopMusic(b.get(), 2);
    std::vector<float> levels;
    // 150 frames of 0.02 s make 3 s, enough to see the whole fade and the silence after it.
    // levels[i] is the level after (i + 1) * 0.02 s.
    for (int frame = 0; frame < 150; ++frame) {
        Step();
        levels.push_back(Heard());
    }
    // The level may never rise during the fade. The small allowance is for rounding.
    for (size_t i = 1; i < levels.size(); ++i) EXPECT_LE(levels[i], levels[i - 1] + 1e-6f) << i;
    EXPECT_GT(levels[24], 0.25f * 0.3f);  // 0.5 s in: still well heard
    // The fade is steeper than a straight line, which would still be at half the level, 0.125,
    // after one second.
    EXPECT_LT(levels[49], 0.25f * 0.1f);  // 1 s in: mostly gone
    EXPECT_GT(levels[49], 0);
    // Cleared a little after two seconds (within ZERO of silence), silent before 2.5 s.
    EXPECT_EQ(levels[124], 0);
    // The slot gives up its clip when the fade is over, and the voice goes with it.
    EXPECT_EQ(Manager()->musicSources[2].GetAudioClip(), nullptr);
    EXPECT_TRUE(engine::AudioSystem::Voices().empty());
}

TEST_F(AudioManagerTest, FadeInRisesToTheClipVolumeScaledByTheGlobalVolumes) {
    auto clip = Level("shot", 0.8f);
    Manager()->SetGlobalMastrVolume(0.5f);
    Manager()->SetGlobalSoundVolume(0.5f);
    Manager()->PlaySound2D(clip.get(), 1, 1);
    Step();
    // One frame into a fade of 1 s the sound must be under a fifth of its final 0.8 * 0.25 = 0.2,
    // so it cannot have started at full level.
    EXPECT_LT(Heard(), 0.8f * 0.25f * 0.2f);
    // 60 more frames are 1.2 s, beyond the 1 s asked for.
    Step(60);
    // The player's volume holds master * sound = 0.5 * 0.5 and the requested 1, but not the level
    // in the clip. The clip's 0.8 comes in only in the mix.
    EXPECT_NEAR(Manager()->sound2DSources[1].audio->volume, 0.25f, 1e-3);
    EXPECT_NEAR(Heard(), 0.8f * 0.25f, 1e-3);
    // A new volume reaches playing players on the next frame.
    Manager()->SetGlobalVolume(AudioManager::INDEX_VOLUME_MASTR, 1);
    Step(2);
    EXPECT_NEAR(Heard(), 0.8f * 0.5f, 1e-3);
    // Music's volume does not touch sounds.
    Manager()->SetGlobalMusicVolume(0);
    Step(2);
    EXPECT_NEAR(Heard(), 0.8f * 0.5f, 1e-3);
}

TEST_F(AudioManagerTest, ANoneClipPlaysNothingAndBadVolumeIndicesAreRefused) {
    engine::LogCapture log;
    auto clip = Level("a", 0.5f);
    Manager()->PlayVoice(clip.get(), 0, 1);
    Manager()->PlayVoice(nullptr, 0, 1);
    Manager()->PlaySound3D(nullptr, 0, {}, 1, 1, 1);
    Step(2);
    // Still the first voice at 0.5: a null clip neither stops nor replaces what is playing.
    EXPECT_NEAR(Heard(), 0.5f, 1e-4);
    EXPECT_EQ(log.Count(engine::LogType::Warning), 0);
    Manager()->SetGlobalVolume(4, 0.3f);
    Manager()->SetGlobalVolume(-1, 0.3f);
    EXPECT_EQ(Manager()->GetGlobalVolume(7), 0);
    // Valid indices run from 0 to 3. The two refused writes and the refused read, which returns 0,
    // log one error each.
    EXPECT_EQ(log.Count(engine::LogType::Error), 3);
    EXPECT_EQ(AudioManager::GLOBAL_VOLUMES, (std::array<float, 4>{1, 1, 1, 1}));
}

TEST_F(AudioManagerTest, LoadingRestoresTheFourVolumesAndLeavesWhatPlays) {
    // No saved scenes: the whole load happens inside Load.
    DatabaseGeneral* general = DatabaseGeneral::Load();
    // The setting lives in the database and not in the fixture, so it is remembered here and put
    // back on the last line of the test.
    const bool saveScenes = general->saveScenes;
    general->saveScenes = false;
    SaveLoadManager::InitializeOnLoad();
    // Four different values, so that two volumes swapped in the record or on loading would be
    // noticed.
    Manager()->SetGlobalVolume(0, 0.9f);
    Manager()->SetGlobalVolume(1, 0.4f);
    Manager()->SetGlobalVolume(2, 0.3f);
    Manager()->SetGlobalVolume(3, 0.2f);
    Step();
    SaveLoadManager::Instance()->Save(1);
    Step();
    // The key carries the slot number in two digits, 01 for slot 1, followed by the name of the
    // record.
    const std::string stored = engine::PlayerPrefs::GetString("gamedata:01:volume");
    EXPECT_EQ(stored, R"({"mastr":0.9,"music":0.4,"sound":0.3,"voice":0.2})");

    auto clip = Level("theme", 0.5f);
    // Master and music go back to 1 so that the clip is first heard at its plain 0.5 and the
    // effect of loading can be told apart.
    Manager()->SetGlobalVolume(0, 1);
    Manager()->SetGlobalVolume(1, 1);
    Manager()->PlayMusic(clip.get(), 0, 1);
    Step(3);
    EXPECT_NEAR(Heard(), 0.5f, 1e-4);
    // The playback position shows later whether loading restarted the music: playing on for two
    // frames adds exactly 2 * 160 = 320 samples.
    const int before = Manager()->musicSources[1].audio->timeSamples();

    SaveLoadManager::Instance()->Load(1);
    EXPECT_EQ(AudioManager::GLOBAL_VOLUMES, (std::array<float, 4>{0.9f, 0.4f, 0.3f, 0.2f}));
    EXPECT_TRUE(Manager()->musicSources[1].audio->isPlaying());
    EXPECT_EQ(Manager()->musicSources[1].GetAudioClip(), clip.get());
    Step(2);
    EXPECT_EQ(Manager()->musicSources[1].audio->timeSamples(), before + 2 * 160);
    // 0.5 * 0.9 * 0.4 = 0.18: the loaded master and music volumes act on music that was already
    // playing.
    EXPECT_NEAR(Heard(), 0.5f * 0.9f * 0.4f, 1e-4);

    // Reset puts all four back to 1; a record of another kind is ignored.
    Manager()->ResetData();
    EXPECT_EQ(AudioManager::GLOBAL_VOLUMES, (std::array<float, 4>{1, 1, 1, 1}));
    Manager()->OnLoad(nullptr);
    EXPECT_EQ(AudioManager::GLOBAL_VOLUMES, (std::array<float, 4>{1, 1, 1, 1}));
    general->saveScenes = saveScenes;
}

TEST_F(AudioManagerTest, PlayAndStopActionsGoThroughTheRings) {
    auto music = Level("music", 0.4f);
    auto sound = Level("sound", 0.2f);

    auto* play = Action<ActionPlayMusic>();
    play->audioClip = music.get();
    play->fadeIn = 0;
    Run(play);
    // The first play on each ring goes to slot 1, which is why each check in this test looks
    // there.
    EXPECT_EQ(Manager()->musicSources[1].GetAudioClip(), music.get());

    auto* sound2D = Action<ActionPlaySound>();
    sound2D->audioClip = sound.get();
    Run(sound2D);
    EXPECT_EQ(Manager()->sound2DSources[1].GetAudioClip(), sound.get());

    auto* sound3D = Action<ActionPlaySound3D>();
    sound3D->audioClip = sound.get();
    sound3D->pitch = Orvane::Variables::NumberProperty(1.5f);
    sound3D->position = TargetPosition(TargetPosition::Target::Position);
    sound3D->position.targetPosition = {3, 0, 4};
    Run(sound3D);
    AudioBuffer& placed = Manager()->sound3DSources[1];
    EXPECT_EQ(placed.GetAudioClip(), sound.get());
    EXPECT_EQ(placed.audio->transform()->position(), engine::Vector3(3, 0, 4));
    // The test never sets the blend, so 0.85 is the action's own default, while the pitch and the
    // position are the ones given above.
    EXPECT_FLOAT_EQ(placed.audio->spatialBlend, 0.85f);
    EXPECT_FLOAT_EQ(placed.audio->pitch, 1.5f);
    Step(2);
    // One voice each from the music, 2D and 3D rings.
    EXPECT_EQ(engine::AudioSystem::Voices().size(), 3u);

    auto* stopSound = Action<ActionStopSound>();
    stopSound->audioClip = sound.get();
    Run(stopSound);
    // Stopping by clip clears it from both sound rings, and with the action's default fade that is
    // done before another frame runs.
    EXPECT_EQ(Manager()->sound2DSources[1].GetAudioClip(), nullptr);
    EXPECT_EQ(placed.GetAudioClip(), nullptr);
    Step(2);
    EXPECT_NEAR(Heard(), 0.4f, 1e-4);

    // The clip asked for is not in the music ring, so the music must keep its slot.
    auto* stopOther = Action<ActionStopMusic>();
    stopOther->type = ActionStopMusic::MusicType::AudioClip;
    stopOther->audioClip = sound.get();
    Run(stopOther);
    EXPECT_EQ(Manager()->musicSources[1].GetAudioClip(), music.get());
    // Left at its default type, the action needs no clip and stops whatever music plays.
    auto* stopAll = Action<ActionStopMusic>();
    Run(stopAll);
    Step();
    EXPECT_EQ(Heard(), 0);
}

TEST_F(AudioManagerTest, VolumePauseSnapshotAndParameterActions) {
    auto music = Level("music", 0.4f);
    auto group = engine::MakeObject<engine::AudioMixerGroup>();
    auto* play = Action<ActionPlayMusic>();
    play->audioClip = music.get();
    play->fadeIn = 0;
    play->audioMixer = AudioMixerType::Custom;
    play->mixerGroup = group.get();
    Run(play);
    Step(2);
    EXPECT_EQ(Manager()->musicSources[1].audio->outputAudioMixerGroup.Get(), group.get());

    struct Case {
        ActionVolume::VolumeType type;
        float expected;  // heard, relative to the clip
    };
    // The cases build on each other, as each volume stays set. Music at 0.5 gives 0.5, master at
    // 0.5 halves that to 0.25, and the sound and voice volumes leave music at 0.25.
    for (Case c : {Case{ActionVolume::VolumeType::Music, 0.5f}, Case{ActionVolume::VolumeType::Master, 0.25f},
                   Case{ActionVolume::VolumeType::Sound, 0.25f}, Case{ActionVolume::VolumeType::Voice, 0.25f}}) {
        auto* volume = Action<ActionVolume>();
        volume->type = c.type;
        volume->volume = Orvane::Variables::NumberProperty(0.5f);
        Run(volume);
        Step(3);
        EXPECT_NEAR(Heard(), 0.4f * c.expected, 1e-4) << static_cast<int>(c.type);
    }

    auto* pause = Action<ActionAudioPause>();
    Run(pause);
    EXPECT_TRUE(engine::AudioListener::pause());
    Step();
    EXPECT_EQ(Heard(), 0);
    pause->pause = Orvane::Variables::BoolProperty(false);
    Run(pause);
    Step(2);
    // Back to 0.4 * 0.25 = 0.1, the level before the pause.
    EXPECT_NEAR(Heard(), 0.1f, 1e-4);

    auto mixer = engine::MakeObject<engine::AudioMixer>();
    // The mixer exposes the group's volume under a name, and the action finds the group only
    // through that name.
    mixer->exposedParameters.push_back({"MusicVolume", group.get(), engine::AudioMixer::ParameterKind::Volume});
    auto* parameter = Action<ActionAudioMixerParameter>();
    parameter->parameter = "MusicVolume";
    Run(parameter);  // no mixer set: nothing happens
    EXPECT_EQ(group->volume, 1);
    parameter->audioMixer = mixer.get();
    // The value is in decibels: 10^(-6.0206 / 20) is 0.5, which halves the 0.1 heard before to
    // 0.05.
    parameter->value = Orvane::Variables::NumberProperty(-6.0206f);
    Run(parameter);
    Step(2);
    EXPECT_NEAR(Heard(), 0.05f, 1e-4);

    auto snapshot = engine::MakeObject<engine::AudioMixerSnapshot>();
    auto other = engine::MakeObject<engine::AudioMixerGroup>();
    // -20 dB is a linear 10^(-20 / 20) = 0.1. The snapshot lists only this second group, and no
    // sound is routed through it, so its volume is read directly.
    snapshot->groups.push_back({other.get(), -20, 22000});
    auto* toSnapshot = Action<ActionAudioSnapshot>();
    Run(toSnapshot);  // no snapshot: nothing happens
    toSnapshot->snapshot = snapshot.get();
    Run(toSnapshot);
    // 26 frames are 0.52 s, just past the transition time.
    Step(26);
    EXPECT_NEAR(other->volume, 0.1f, 1e-4);  // reached after its 0.5 s
}

TEST_F(AudioManagerTest, TheGamesMixerAssetsLoadAndTheirSnapshotsAreHeard) {
    std::string error;
    // The cast gives null when loading fails or the asset is of another type. All five are checked
    // together before the first is used, and the message from loading is printed.
    auto* music = dynamic_cast<engine::AudioMixerGroup*>(
        engine::AssetRegistry::Load("audio/mixer/Music.asset.json", engine::AudioMixerGroup::StaticType(), error));
    auto* master = dynamic_cast<engine::AudioMixerGroup*>(
        engine::AssetRegistry::Load("audio/mixer/Master.asset.json", engine::AudioMixerGroup::StaticType(), error));
    auto* mixer = dynamic_cast<engine::AudioMixer*>(
        engine::AssetRegistry::Load("audio/mixer/Game.asset.json", engine::AudioMixer::StaticType(), error));
    auto* muffled = dynamic_cast<engine::AudioMixerSnapshot*>(
        engine::AssetRegistry::Load("audio/mixer/Muffled.asset.json", engine::AudioMixerSnapshot::StaticType(), error));
    auto* normal = dynamic_cast<engine::AudioMixerSnapshot*>(
        engine::AssetRegistry::Load("audio/mixer/Normal.asset.json", engine::AudioMixerSnapshot::StaticType(), error));
    ASSERT_TRUE(music && master && mixer && muffled && normal) << error;
    // Each asset was loaded by its own call, yet the references between them lead to the same
    // objects, so a change made through one is seen through the other.
    EXPECT_EQ(music->parent.Get(), master);
    EXPECT_EQ(muffled->audioMixer.Get(), mixer);

    auto clip = Level("theme", 0.5f);
    auto* play = Action<ActionPlayMusic>();
    play->audioClip = clip.get();
    play->fadeIn = 0;
    play->audioMixer = AudioMixerType::Custom;
    play->mixerGroup = music;
    Run(play);
    EXPECT_EQ(Manager()->musicSources[1].audio->outputAudioMixerGroup.Get(), music);
    Step(2);
    EXPECT_NEAR(Heard(), 0.5f, 1e-4);

    auto* toMuffled = Action<ActionAudioSnapshot>();
    toMuffled->snapshot = muffled;
    toMuffled->duration = 0;
    Run(toMuffled);
    // With a duration of 0 the snapshot is applied inside the action, before any frame runs.
    EXPECT_EQ(master->lowpassCutoff, 700);
    Step(3);
    EXPECT_NEAR(Heard(), 0.5f * std::pow(10.0f, -0.5f), 1e-3);  // -10 dB; a steady level passes the low-pass
    float db = 0;
    // Reads the level back through the exposed name, in decibels, so it must match the -10 dB that
    // was heard.
    ASSERT_TRUE(mixer->GetFloat("MusicVolume", db));
    EXPECT_NEAR(db, -10, 1e-3);

    normal->TransitionTo(0);
    Step(2);
    EXPECT_NEAR(Heard(), 0.5f, 1e-4);
    EXPECT_GE(master->lowpassCutoff, 22000);
}
