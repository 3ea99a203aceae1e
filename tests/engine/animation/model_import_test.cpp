// Import settings that cannot be honoured are refused with the file and the place named.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/animation/model_asset.h"
#include "engine/serialization/asset_registry.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using namespace engine;

// Writes settings files with one fault each beside a real model, loads them through ModelAsset,
// and expects a null result whose error names both the file and the faulty entry. After those rows
// it skips the settings and hands LoadGltf a file that is no model, then LoadClipByPath a path
// without a clip name.
TEST(ModelImport, BadSettingsNameTheFileAndThePlace) {
    const testing_support::TempFolder folder("busdefense-model-import");
    const fs::path& dir = folder.path();
    // Rows that get past the format and source checks need a real skeleton and real clips, because
    // a message such as "Pelvis" being no bone comes from comparing with the model.
    fs::copy_file(AssetRegistry::Root() / "models" / "humanoid.glb", dir / "humanoid.glb",
                  fs::copy_options::overwrite_existing);
    std::ofstream(dir / "junk.glb") << "not a model";
    // Two valid fields without braces, so that a row can add one faulty field and fail for that
    // reason alone.
    const std::string ok = R"("format": "busdefense-model/1", "source": "humanoid.glb")";
    struct Row {
        std::string settings;
        std::string message;  // the end of the error
    };
    const Row rows[] = {
        {R"({"format": "other", "source": "humanoid.glb"})", "format must be \"busdefense-model/1\""},
        {R"({"format": "busdefense-model/1", "source": "../humanoid.glb"})",
         "source must be the name of a glTF file beside the settings"},
        {"{" + ok + R"(, "humanoid": [{"human": "Tail", "bone": "Hips"}]})",
         "humanoid[0]: \"Tail\" is not a body bone"},
        {"{" + ok + R"(, "humanoid": [{"human": "Hips", "bone": "Pelvis"}]})",
         "humanoid[0]: \"Pelvis\" is no bone of the model"},
        {"{" + ok + R"(, "humanoid": [{"human": "Hips", "bone": "Hips"}]})", "humanoid: \"Spine\" is not mapped"},
        {"{" + ok + R"(, "clips": [{"name": "Swim"}]})", "clips[0]: the file has no animation \"Swim\""},
        {"{" + ok + R"(, "clips": [{"name": "Walk", "events": [{"time": 3, "functionName": "Step"}]}]})",
         "clips[0]: event \"Step\" lies outside the clip"},
        {"{" + ok + R"(, "rootMotionBone": "Tail"})", "rootMotionBone \"Tail\" is no bone of the model"},
        {"{" + ok + R"(, "colour": 1})", "colour"},
    };
    for (const Row& r : rows) {
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // LoadFile reads it. Opening it again truncates the previous row.
        std::ofstream(dir / "x.model.json") << r.settings;
        std::string error;
        auto model = ModelAsset::LoadFile(dir / "x.model.json", error);
        EXPECT_EQ(model, nullptr) << r.settings;
        EXPECT_NE(error.find((dir / "x.model.json").string()), std::string::npos) << error;
        // A substring match: the colour row only asks that the unknown key be named.
        EXPECT_NE(error.find(r.message), std::string::npos) << error;
    }
    std::string error;
    EXPECT_EQ(ModelAsset::LoadGltf(dir / "junk.glb", error), nullptr);
    EXPECT_NE(error.find("junk.glb"), std::string::npos) << error;
    // A clip path needs its model and its name.
    EXPECT_EQ(LoadClipByPath("models/humanoid.model.json", error), nullptr);
    EXPECT_EQ(error, "clip \"models/humanoid.model.json\" must be MODEL#CLIP");
    fs::remove_all(dir);
}

}  // namespace
