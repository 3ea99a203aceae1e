// Mixer groups as data assets: loading them with their parents, sources that play through
// them from scene files, and group chains that loop.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer_group.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/debug.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/serialization/asset_registry.h"
#include "engine/serialization/scene_file.h"

using namespace engine;

namespace fs = std::filesystem;

namespace {

// Gives each test a scratch assets folder and an engine. The engine is a member, so it is built
// before SetUp and destroyed only after TearDown.
class AudioMixerGroupTest : public ::testing::Test {
protected:
    void SetUp() override {
        previous = AssetRegistry::Root();
        root = fs::temp_directory_path() / ("busdefense-mixer-test-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "mixers");
        AssetRegistry::SetRoot(root);
    }
    void TearDown() override {
        // Tests reuse paths such as mixers/Master.asset.json with different contents. Without
        // this, a later test in the same process could get the group cached by an earlier one.
        AssetRegistry::ClearCache();
        AssetRegistry::SetRoot(previous);
        fs::remove_all(root);
    }
    void Write(const std::string& rel, const std::string& text) { std::ofstream(root / rel) << text; }
    // Wraps the component JSON in a scene with a single object and returns the source made from
    // it. A SerializationError from the load passes through to the caller, which the refusal tests
    // rely on.
    AudioSource* LoadSource(const std::string& component) {
        const Json doc = Json::parse(R"({ "format": "busdefense-scene/1", "objects": [ { "id": 1, "name": "Radio",
          "components": [ )" + component +
                                     R"( ] } ] })");
        // The counter gives each scene its own name when a test loads more than one.
        Scene* scene = SceneManager::CreateScene("mixer" + std::to_string(++scenes));
        auto objects = SceneFile::Load(doc, "mixer.scene.json", *scene);
        engine.EndConstruction(objects);
        return objects.at(0)->GetComponent<AudioSource>();
    }

    fs::path previous;
    fs::path root;
    int scenes = 0;
    Engine engine;
};

}  // namespace

TEST_F(AudioMixerGroupTest, GroupsAreAssetsThatSourcesPlayThrough) {
    Write("mixers/Master.asset.json",
          R"({ "format": "busdefense-asset/1", "type": "AudioMixerGroup", "volume": 0.8 })");
    Write("mixers/Music.asset.json", R"({ "format": "busdefense-asset/1", "type": "AudioMixerGroup", "volume": 0.5,
      "parent": { "asset": "mixers/Master.asset.json" } })");
    // The scene names only Music; Master has to come in through Music's parent reference. Playing
    // on awake is turned off so that the Play call below is what starts the voice.
    AudioSource* source =
        LoadSource(R"({ "type": "AudioSource", "outputAudioMixerGroup": { "asset": "mixers/Music.asset.json" },
      "rolloffMode": 1, "panStereo": -0.25, "playOnAwake": false })");
    ASSERT_TRUE(source);
    AudioMixerGroup* music = source->outputAudioMixerGroup.Get();
    ASSERT_TRUE(music);
    EXPECT_EQ(music->name, "Music");
    ASSERT_TRUE(music->parent);
    EXPECT_EQ(music->parent->name, "Master");
    // Music's 0.5 times Master's 0.8 gives 0.4.
    EXPECT_FLOAT_EQ(music->EffectiveVolume(), 0.4f);
    // The number 1 in the JSON is read as the enum value Linear.
    EXPECT_EQ(source->rolloffMode, AudioRolloffMode::Linear);

    // The voice carries the group and the new settings to the back end.
    auto clip = AudioClip::Create("tone", 100, 1, 1000);
    source->clip = clip.get();
    source->Play();
    // The voice list is read only after a step has run with the source playing.
    engine.Step(0.02);
    // This has to be an assertion, because the next line indexes the list.
    ASSERT_EQ(AudioSystem::Voices().size(), 1u);
    const AudioVoice& voice = *AudioSystem::Voices()[0];
    EXPECT_EQ(voice.outputGroup.Get(), music);
    EXPECT_EQ(voice.rolloffMode, AudioRolloffMode::Linear);
    EXPECT_FLOAT_EQ(voice.panStereo, -0.25f);
}

TEST_F(AudioMixerGroupTest, AnythingButAGroupIsRefusedAsTheOutput) {
    // The field is "volumes" instead of "volume". An unknown field fails the load of the asset,
    // and with it the scene that refers to it.
    Write("mixers/NotAGroup.asset.json",
          R"({ "format": "busdefense-asset/1", "type": "AudioMixerGroup", "volumes": 1 })");
    EXPECT_THROW(
        LoadSource(R"({ "type": "AudioSource", "outputAudioMixerGroup": { "asset": "mixers/NotAGroup.asset.json" } })"),
        SerializationError)
        << "unknown field";
    // This file is well formed as a scene, so it is refused for what it holds and not for its
    // syntax.
    Write("mixers/Prefab.prefab.json",
          R"({ "format": "busdefense-scene/1", "objects": [ { "id": 1, "name": "P" } ] })");
    try {
        LoadSource(R"({ "type": "AudioSource", "outputAudioMixerGroup": { "asset": "mixers/Prefab.prefab.json" } })");
        // Without this line a load that does not throw would pass the test unnoticed.
        FAIL() << "a template is not a mixer group";
    } catch (const SerializationError& e) {
        EXPECT_NE(std::string(e.what()).find("AudioMixerGroup"), std::string::npos) << e.what();
    }
}

TEST_F(AudioMixerGroupTest, KindMismatchesNameBothKindsWithTheRightArticle) {
    Write("mixers/Master.asset.json", R"({ "format": "busdefense-asset/1", "type": "AudioMixerGroup" })");
    std::string error;
    // Here the caller asks the registry for a type directly, so the mismatch comes back as null
    // and a message.
    EXPECT_EQ(AssetRegistry::Load("mixers/Master.asset.json", AudioClip::StaticType(), error), nullptr);
    EXPECT_NE(error.find("is an AudioMixerGroup, not an AudioClip"), std::string::npos) << error;
    try {
        // The same mismatch through a scene file is reported in other words, in terms of the
        // reference that would have to hold the asset.
        LoadSource(R"({ "type": "AudioSource", "clip": { "asset": "mixers/Master.asset.json" } })");
        FAIL() << "a mixer group is not a clip";
    } catch (const SerializationError& e) {
        EXPECT_NE(std::string(e.what()).find("an AudioMixerGroup cannot be stored in a reference to AudioClip"),
                  std::string::npos)
            << e.what();
    }
}

TEST_F(AudioMixerGroupTest, VolumesAreClampedAndALoopOfParentsIsCutOnce) {
    auto a = MakeObject<AudioMixerGroup>();
    auto b = MakeObject<AudioMixerGroup>();
    a->name = "A";
    b->name = "B";
    a->volume = 2;  // counts as 1
    b->volume = 0.5f;
    a->parent = b.get();
    // A counts as 1 and B as 0.5, which gives 0.5; without the clamp the result would be 1.
    EXPECT_FLOAT_EQ(a->EffectiveVolume(), 0.5f);
    b->volume = -1;
    // B's -1 counts as 0, so the product is 0 and not negative.
    EXPECT_FLOAT_EQ(a->EffectiveVolume(), 0.0f);

    LogCapture log;
    b->volume = 0.5f;
    // A now leads to B and B back to A. Walking up from A multiplies 1 by 0.5 and stops on meeting
    // A again, so each group counts once.
    b->parent = a.get();
    EXPECT_FLOAT_EQ(a->EffectiveVolume(), 0.5f);
    // The second call repeats the walk and must give the same value, yet the log below may hold
    // only one message for both.
    EXPECT_FLOAT_EQ(a->EffectiveVolume(), 0.5f);
    EXPECT_EQ(
        log.Messages(LogType::Error),
        std::vector<std::string>{"AudioMixerGroup 'A': its parent groups loop back to 'A'; the loop is cut there"});
}
