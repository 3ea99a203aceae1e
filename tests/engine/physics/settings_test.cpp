// Layer names, the settings file and its errors, and per-engine physics state.
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/physics/layer_mask.h"
#include "tests/engine/physics/physics_fixture.h"

namespace physics_tests {
namespace {

using engine::LayerMask;
using engine::Physics;
using engine::Vector3;

// Exercises the layer names, the settings loader and the physics state through the static
// functions of Physics and LayerMask. The fixture gives a test its own folder, Write puts JSON
// text there, and LoadSettings reads it back; an empty result means success, any other text is the
// error. BadSettings loads a good file before each bad one, so that it can tell whether a refused
// file changed anything. The last test builds its engines itself, because it checks that settings
// end with the engine they were made in.
class SettingsTest : public PhysicsTest {
protected:
    void SetUp() override {
        // The test name keeps the tests of one run apart. For a parameterised test that name holds
        // a slash, as in ".../NotJson", so the path gains a nested level and create_directories is
        // needed to make both.
        dir = std::filesystem::temp_directory_path() /
              ("physics_settings_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string Write(const std::string& text) {
        std::string path = (dir / "physics.json").string();
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // LoadSettings opens the path. A second call in the same test replaces the first file.
        std::ofstream(path) << text;
        return path;
    }
    std::filesystem::path dir;
};

TEST_F(SettingsTest, BuiltInLayersAndMasks) {
    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
    EXPECT_EQ(LayerMask::NameToLayer("TransparentFX"), 1);
    EXPECT_EQ(LayerMask::NameToLayer("Ignore Raycast"), 2);
    EXPECT_EQ(LayerMask::NameToLayer("Water"), 4);
    EXPECT_EQ(LayerMask::NameToLayer("UI"), 5);
    EXPECT_EQ(LayerMask::NameToLayer("Nope"), -1);
    EXPECT_EQ(LayerMask::NameToLayer(""), -1);
    EXPECT_EQ(LayerMask::LayerToName(4), "Water");
    // An unnamed layer and an index past the last layer, 31, both give an empty name.
    EXPECT_EQ(LayerMask::LayerToName(3), "");
    EXPECT_EQ(LayerMask::LayerToName(32), "");
    EXPECT_EQ(LayerMask::GetMask("Default", "Water"), (1 << 0) | (1 << 4));
    // An unknown name adds no bit, so the mask is 32 from "UI" alone; its -1 must not reach the
    // shift.
    EXPECT_EQ(LayerMask::GetMask({"UI", "Nope"}), 1 << 5);
    EXPECT_EQ(Physics::gravity(), Vector3(0, -9.81f, 0));
    EXPECT_TRUE(Physics::queriesHitTriggers());
}

TEST_F(SettingsTest, LoadsNamesCollisionPairsAndGravity) {
    // A pair may mix names and numbers: ["Turret", 4] is layers 9 and 4. It is asked for below as
    // (4, 9), so the order within a pair must not matter.
    std::string path = Write(R"({
        "format": "busdefense-physics/1",
        "gravity": [0, -20, 0],
        "queriesHitTriggers": false,
        "layers": { "8": "Enemy", "9": "Turret", "31": "Last" },
        "ignoreCollisions": [ ["Enemy", "Enemy"], ["Turret", 4] ]
    })");
    EXPECT_EQ(Physics::LoadSettings(path), "");
    EXPECT_EQ(LayerMask::NameToLayer("Enemy"), 8);
    EXPECT_EQ(LayerMask::LayerToName(31), "Last");
    EXPECT_EQ(LayerMask::GetMask("Enemy", "Turret"), (1 << 8) | (1 << 9));
    EXPECT_EQ(Physics::gravity(), Vector3(0, -20, 0));
    EXPECT_FALSE(Physics::queriesHitTriggers());
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(8, 8));
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(4, 9));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(8, 9));

    // Gravity applies to the bodies.
    auto* ball = Ball("Ball", {0, 0, 0}, 0.5f);
    // A speed of -2 under a gravity of -20 means 0.1 s of simulation, so each of the five steps is
    // 0.02 s.
    Steps(5);
    EXPECT_NEAR(ball->GetComponent<engine::Rigidbody>()->velocity().y, -2.0f, 1e-3f);
}

TEST_F(SettingsTest, TheGameSettingsFileLoads) {
    // The test runner names the source tree; run by hand, it is found from this file.
    const char* root = std::getenv("BUSDEFENSE_SOURCE_DIR");
    // Three levels up from tests/engine/physics is the root of the source tree.
    std::filesystem::path base =
        root ? std::filesystem::path(root) : std::filesystem::path(__FILE__).parent_path() / "../../..";
    std::string path = (base / "assets/physics.json").string();
    EXPECT_EQ(Physics::LoadSettings(path), "");
}

struct BadFile {
    // Becomes the suffix of the test's name, where GoogleTest allows no spaces or punctuation.
    const char* name;
    const char* text;
    const char* field;  // the message must name it
};

class BadSettings : public SettingsTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(BadSettings, AreRefusedNamingFileAndFieldAndChangeNothing) {
    // These values differ from the defaults, so both a partly applied bad file and a reset to
    // defaults would show below.
    ASSERT_EQ(Physics::LoadSettings(Write(R"({ "gravity": [1, 2, 3], "layers": { "8": "Enemy" } })")), "");
    std::string path = Write(GetParam().text);
    std::string error = Physics::LoadSettings(path);
    EXPECT_NE(error.find(path), std::string::npos) << error;
    EXPECT_NE(error.find(GetParam().field), std::string::npos) << error;
    // Still the settings of the earlier file.
    EXPECT_EQ(Physics::gravity(), Vector3(1, 2, 3));
    EXPECT_EQ(LayerMask::NameToLayer("Enemy"), 8);
    // The PairOfThree file has a valid [0, 0] ahead of its bad pair; applying pairs while reading
    // them would leave this one set.
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(0, 0));
}

// The expected text pins the path to the fault: a dotted key for layers, an index for pairs. Of
// two layers with the same name, the later one, 'layers.9', is blamed.
INSTANTIATE_TEST_SUITE_P(
    Files, BadSettings,
    ::testing::Values(
        BadFile{"NotJson", "{ \"gravity\": [0, ", "not valid JSON"},
        BadFile{"NotAnObject", "[1, 2]", "expected a JSON object"},
        BadFile{"UnknownField", R"({ "gravityy": [0, -9.81, 0] })", "'gravityy'"},
        BadFile{"WrongFormat", R"({ "format": "other/2" })", "'format'"},
        BadFile{"GravityNotVector", R"({ "gravity": [0, "down", 0] })", "'gravity'"},
        BadFile{"TriggersNotBool", R"({ "queriesHitTriggers": 1 })", "'queriesHitTriggers'"},
        BadFile{"LayerOutOfRange", R"({ "layers": { "32": "Far" } })", "'layers.32'"},
        BadFile{"LayerNotNumber", R"({ "layers": { "eight": "Enemy" } })", "'layers.eight'"},
        BadFile{"RenamesBuiltIn", R"({ "layers": { "4": "Lava" } })", "'layers.4'"},
        BadFile{"DuplicateName", R"({ "layers": { "8": "Enemy", "9": "Enemy" } })", "'layers.9'"},
        BadFile{"UnknownLayerInPair", R"({ "ignoreCollisions": [ ["Default", "Ghosts"] ] })", "'ignoreCollisions[0]'"},
        BadFile{"PairOfThree", R"({ "ignoreCollisions": [ [0, 0], [1, 2, 3] ] })", "'ignoreCollisions[1]'"},
        BadFile{"NegativeBounce", R"({ "bounceThreshold": -1 })", "'bounceThreshold'"}),
    [](const ::testing::TestParamInfo<BadFile>& info) { return std::string(info.param.name); });

TEST_F(SettingsTest, MissingFileIsAnError) {
    std::string path = (dir / "missing.json").string();
    EXPECT_NE(Physics::LoadSettings(path).find(path), std::string::npos);
}

TEST(PhysicsPerEngine, EachEngineHasItsOwnWorldAndSettings) {
    {
        // The inner block destroys this engine before the second is built, so anything left over
        // would show in the second.
        engine::Engine first;
        Physics::SetGravity({0, 1, 0});
        Physics::IgnoreLayerCollision(3, 3);
        auto* go = engine::GameObject::Create("Box");
        go->AddComponent<engine::BoxCollider>();
        // The box is hit before any step has run, so queries must see a new collider at once.
        EXPECT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}));
        first.Step(0.02);
        EXPECT_EQ(Physics::stepCount(), 1);
    }
    engine::Engine second;
    EXPECT_EQ(Physics::gravity(), Vector3(0, -9.81f, 0));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(3, 3));
    EXPECT_FALSE(Physics::Raycast({0, 5, 0}, {0, -1, 0}));
    EXPECT_EQ(Physics::stepCount(), 0);
}

}  // namespace
}  // namespace physics_tests
