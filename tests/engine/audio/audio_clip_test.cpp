// Clips: WAV decoding of each sample format, refusals of bad data, clips made in code, and WAV
// files as assets of scene files.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/debug.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/serialization/asset_registry.h"
#include "engine/serialization/scene_file.h"
#include "tests/engine/audio/wav_bytes.h"

using namespace engine;
using audio_test::MakeWav;
using audio_test::WavFormat;

namespace fs = std::filesystem;

// Each format goes through the same six values, so one expected list serves for all of them and
// only the tolerance differs.
TEST(AudioClipTest, DecodesEveryPcmAndFloatFormatToTheSameSamples) {
    // Stereo, 3 frames: values every format can hold to within its step.
    const std::vector<float> samples = {0.0f, 0.5f, -0.5f, 0.25f, 0.9f, -0.9f};
    struct Case {
        const char* name;
        WavFormat format;
        float tolerance;
    };
    // Each tolerance follows the step of its format. An 8-bit step is 1/128, so 1/64 allows two
    // steps; a 16-bit step is about 3e-5, so 1e-4 allows about three. Float data must come back
    // exactly.
    for (const Case& c : {Case{"8-bit", WavFormat::U8, 1.0f / 64}, Case{"16-bit", WavFormat::S16, 1e-4f},
                          Case{"24-bit", WavFormat::S24, 1e-6f}, Case{"32-bit", WavFormat::S32, 1e-6f},
                          Case{"float", WavFormat::F32, 0.0f}}) {
        SCOPED_TRACE(c.name);
        std::string error;
        auto clip = AudioClip::LoadWavFromMemory(MakeWav(c.format, 2, 22050, samples), error);
        // The assertion ends the test here if decoding failed, since the lines below dereference
        // the clip.
        ASSERT_TRUE(clip) << error;
        EXPECT_EQ(clip->channels(), 2);
        EXPECT_EQ(clip->frequency(), 22050);
        // samples() counts frames, not single values: six floats over two channels make 3.
        // length() divides that by the rate.
        EXPECT_EQ(clip->samples(), 3);
        EXPECT_FLOAT_EQ(clip->length(), 3.0f / 22050);
        ASSERT_EQ(clip->sampleData().size(), samples.size());
        for (size_t i = 0; i < samples.size(); ++i) EXPECT_NEAR(clip->sampleData()[i], samples[i], c.tolerance) << i;
    }
}

TEST(AudioClipTest, BadWavDataIsRefusedWithAReason) {
    std::vector<uint8_t> good = MakeWav(WavFormat::S16, 1, 8000, std::vector<float>(100, 0.1f));
    std::vector<uint8_t> wrongMagic = good;
    // Bytes 0 to 3 hold the RIFF tag and 4 to 7 the size, so byte 8 is the first letter of the
    // form type.
    wrongMagic[8] = 'X';  // "WAVE" -> "XAVE"
    std::vector<uint8_t> noChannels = good;
    // In the usual layout, with the fmt chunk right after the RIFF header, the little-endian
    // channel count starts at byte 22. The mono count is 1, so clearing its low byte makes it 0.
    noChannels[22] = 0;
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    // Thirty bytes stop inside the 16-byte body of the fmt chunk, which runs from byte 20 to 35.
    for (const Case& c :
         {Case{"empty", {}}, Case{"text", {'h', 'e', 'l', 'l', 'o'}}, Case{"not a WAVE", wrongMagic},
          Case{"header cut short", {good.begin(), good.begin() + 30}}, Case{"no channels", noChannels}}) {
        SCOPED_TRACE(c.name);
        // The string is new for each case, so a message left by an earlier one cannot satisfy the
        // check below.
        std::string error;
        EXPECT_FALSE(AudioClip::LoadWavFromMemory(c.bytes, error));
        EXPECT_FALSE(error.empty());
    }
}

TEST(AudioClipTest, ClipsMadeInCodeReadAndWriteWrappingAroundTheEnd) {
    LogCapture log;
    // Four frames of two channels give the eight zero samples checked below.
    auto clip = AudioClip::Create("tone", 4, 2, 8000);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name, "tone");
    EXPECT_EQ(clip->sampleData(), std::vector<float>(8, 0.0f));

    const std::vector<float> in = {1, 2, 3, 4, 5, 6};  // frames 3, 0, 1
    // Offsets are in frames. Starting at frame 3, the pair 1, 2 fills the last two floats, then 3,
    // 4 and 5, 6 wrap to frames 0 and 1; frame 2 keeps its zeros.
    EXPECT_TRUE(clip->SetData(in, 3));
    EXPECT_EQ(clip->sampleData(), (std::vector<float>{3, 4, 5, 6, 0, 0, 1, 2}));
    std::vector<float> out(4, -1.0f);
    // The size of the vector sets how much is read: four floats are two frames, here frame 3 and
    // then frame 0.
    EXPECT_TRUE(clip->GetData(out, 3));
    EXPECT_EQ(out, (std::vector<float>{1, 2, 3, 4}));
    // Offset 4 equals the frame count and is the first one out of range. The data wraps, but the
    // starting offset does not.
    EXPECT_FALSE(clip->GetData(out, 4));
    EXPECT_FALSE(clip->SetData(in, -1));
    EXPECT_EQ(out, (std::vector<float>{1, 2, 3, 4}));

    EXPECT_FALSE(AudioClip::Create("none", 0, 1, 8000));
    EXPECT_FALSE(AudioClip::Create("nine", 10, 9, 8000));
    EXPECT_FALSE(AudioClip::Create("still", 10, 1, 0));
    // The capture has been open since the start of the test, so an error logged by the refused
    // offsets above would change this count too.
    EXPECT_EQ(log.Count(LogType::Error), 3);
}

// A scratch assets folder, restored afterwards.
class AudioAssetTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The root belongs to the whole process, so it is saved here and put back in TearDown for
        // the tests that follow.
        previous = AssetRegistry::Root();
        // The process id keeps test processes that run at the same time out of each other's
        // folders.
        root = fs::temp_directory_path() / ("busdefense-audio-test-" + std::to_string(::getpid()));
        fs::remove_all(root);
        // An ofstream does not create directories, so the folder must exist before Write is
        // called.
        fs::create_directories(root / "sounds");
        AssetRegistry::SetRoot(root);
    }
    void TearDown() override {
        AssetRegistry::SetRoot(previous);
        fs::remove_all(root);
    }
    void Write(const std::string& rel, const std::vector<uint8_t>& bytes) {
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete before anything loads it.
        std::ofstream(root / rel, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    fs::path previous;
    fs::path root;
};

TEST_F(AudioAssetTest, WavFilesAreAssetsOfSceneFiles) {
    Write("sounds/shot.wav", audio_test::SilentWav(4410, 44100));
    Engine engine;
    const Json doc = Json::parse(R"({
      "format": "busdefense-scene/1",
      "objects": [ { "id": 1, "name": "Gun", "components": [
        { "type": "AudioSource", "clip": { "asset": "sounds/shot.wav" }, "volume": 0.5, "loop": true } ] } ]
    })");
    Scene* scene = SceneManager::CreateScene("audio");
    auto objects = SceneFile::Load(doc, "audio.scene.json", *scene);
    // The source must be playing after this call, with no engine step in between.
    engine.EndConstruction(objects);
    auto* source = objects.at(0)->GetComponent<AudioSource>();
    ASSERT_TRUE(source);
    AudioClip* clip = source->clip.Get();
    ASSERT_TRUE(clip);
    // The name is the file name without folder or extension.
    EXPECT_EQ(clip->name, "shot");
    EXPECT_FLOAT_EQ(clip->length(), 0.1f);
    EXPECT_FLOAT_EQ(source->volume, 0.5f);
    EXPECT_TRUE(source->isPlaying());  // plays on awake

    std::string error;
    // Comparing pointers shows that the second load returned the same clip rather than decoding
    // the file again.
    EXPECT_EQ(AssetRegistry::Load("sounds/shot.wav", AudioClip::StaticType(), error), clip) << "cached";
    // Written back as the same reference.
    EXPECT_EQ(SceneFile::Write(*scene)["objects"][0]["components"][0]["clip"], Json({{"asset", "sounds/shot.wav"}}));
}

TEST_F(AudioAssetTest, ABrokenWavFileNamesItselfInTheError) {
    // Only the RIFF tag and two of the four size bytes are there.
    Write("sounds/broken.wav", {'R', 'I', 'F', 'F', 0, 0});
    std::string error;
    EXPECT_EQ(AssetRegistry::Load("sounds/broken.wav", AudioClip::StaticType(), error), nullptr);
    EXPECT_NE(error.find("sounds/broken.wav"), std::string::npos) << error;

    Engine engine;
    const Json doc = Json::parse(R"({ "format": "busdefense-scene/1", "objects": [ { "id": 1, "name": "Gun",
      "components": [ { "type": "AudioSource", "clip": { "asset": "sounds/broken.wav" } } ] } ] })");
    Scene* scene = SceneManager::CreateScene("broken");
    // The same failure that Load reports through a string and a null result comes out of a scene
    // load as an exception.
    EXPECT_THROW(SceneFile::Load(doc, "broken.scene.json", *scene), SerializationError);
}
