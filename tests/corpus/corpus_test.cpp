// The hostile-file corpus beside this file: scenes, templates, data assets, input scripts, settings
// and build lists made to crash, hang or slip through. Each is refused with a message naming the
// file and the place, or (for the runtime cases) handled with one clear log line.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/build_list.h"
#include "engine/core/debug.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/input/input_script.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/navigation/nav_mesh_settings.h"
#include "engine/physics/physics.h"
#include "engine/serialization/asset_file.h"
#include "engine/serialization/asset_registry.h"
#include "engine/serialization/scene_file.h"
#include "framework/core/iactions_list.h"
#include "framework/saves/save_load_manager.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Feeds broken and awkward inputs to the engine's loaders and runtime and checks what they report.
// Corpus finds the folder through an environment variable, or from the working directory when that
// is unset or empty. CorpusTest gives each test an engine, an asset root and an empty build list;
// Run adds a scene to that list, loads it by name and steps the engine. The tests read a
// LogCapture, an error string or a caught exception, and Missing compares the message with the
// expected parts. A LogCapture has to exist before Run, since the load itself may log.
fs::path Corpus() {
    const char* dir = std::getenv("BUSDEFENSE_SOURCE_DIR");
    return fs::path(dir && *dir ? dir : ".") / "tests" / "corpus";
}

// Returns the first part the message lacks, or an empty string when it has them all, so a failed
// comparison with "" prints the absent part. The parts may occur in any order. An empty message
// lacks every non-empty part, so a loader that reports nothing fails too.
std::string Missing(const std::string& message, const std::vector<std::string>& parts) {
    for (const std::string& part : parts)
        if (message.find(part) == std::string::npos) return part;
    return {};
}

class CorpusTest : public ::testing::Test {
protected:
    void SetUp() override {
        AssetRegistry::SetRoot(Corpus() / "assets");
        list = std::make_shared<BuildList>();
        SceneManager::SetSource(list);
        Orvane::Core::SaveLoadManager::InitializeOnLoad();
    }
    // The scene source and the asset cache are static and outlive the fixture. GoogleTest calls
    // this after a failed ASSERT too, so the next test doesn't meet this one's list or cached
    // assets.
    void TearDown() override {
        SceneManager::SetSource(nullptr);
        AssetRegistry::ClearCache();
    }
    // Loads a corpus scene as the runner does and steps it; the log of both.
    void Run(const std::string& name, int frames = 1) {
        // LoadScene looks the name up in the source, so the file has to be on the list first.
        list->AddFile(name, (Corpus() / "scenes" / (name + ".scene.json")).string());
        SceneManager::LoadScene(name);
        // Fixed steps of 0.02 s: the 80 frames of the nesting tests are 1.6 s of game time.
        for (int i = 0; i < frames; ++i) engine.Step(0.02);
    }
    // Counts messages equal to text, not ones that merely contain it; each comparison adds 0 or 1.
    int Count(const LogCapture& log, LogType type, const std::string& text) {
        int n = 0;
        for (const std::string& m : log.Messages(type)) n += m == text;
        return n;
    }

    // Declared before list, so it is built first and destroyed last. GoogleTest makes a new
    // fixture, and so a new engine, for each test.
    Engine engine;
    std::shared_ptr<BuildList> list;
};

// One input and what its error has to say. Depending on the table, file is a bare scene or folder
// name or a path with its extension; each test adds the rest.
struct FileCase {
    std::string file;
    std::vector<std::string> parts;  // every part must be in the one error
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in FileCase's namespace;
// without it a failing parameter prints as raw bytes.
void PrintTo(const FileCase& c, std::ostream* os) { *os << c.file; }

// ---- scene files refused while loading ---------------------------------------------------------

class RefusedScene : public CorpusTest, public ::testing::WithParamInterface<FileCase> {};

TEST_P(RefusedScene, GivesOneErrorNamingFileAndPlaceAndLoadsNothing) {
    const FileCase& c = GetParam();
    LogCapture log;
    Run(c.file);
    auto errors = log.Messages(LogType::Error);
    // None would mean the file got through, two that the fault was reported again further on.
    // ASSERT stops the test here because the lines below read errors[0].
    ASSERT_EQ(errors.size(), 1u) << (errors.empty() ? "" : errors[0]);
    EXPECT_EQ(Missing(errors[0], c.parts), "") << errors[0];
    EXPECT_NE(errors[0].find(c.file + ".scene.json"), std::string::npos) << errors[0];
    // Neither an object 'A' nor the scene itself may be left over from a load refused partway.
    EXPECT_EQ(GameObject::Find("A"), nullptr);
    EXPECT_EQ(SceneManager::GetSceneByName(c.file), nullptr);
}

// The last argument names each test after its file, so file names here must be unique and use only
// letters, digits and underscores. Where the JSON text itself is bad the place is a line and
// column, as for 1e999 at 3:42; where the text parses but the value doesn't fit, it is an object
// or a field, as for 4294967296 in 'layer'.
INSTANTIATE_TEST_SUITE_P(
    Corpus, RefusedScene,
    ::testing::Values(
        FileCase{"json_deep_nesting", {".scene.json:2:", "nested deeper than 512"}},
        FileCase{"json_duplicate_key", {".scene.json:3:26", "\"name\" appears twice"}},
        FileCase{"json_number_overflow", {".scene.json:3:42", "1e999"}},
        FileCase{"number_position_infinite", {"object 'A'", "field 'position[1]'", "32-bit float"}},
        FileCase{"number_scale_infinite", {"object 'A'", "field 'scale[0]'", "32-bit float"}},
        FileCase{"number_wait_huge", {"ActionWait", "field 'waitTime'", "32-bit float"}},
        FileCase{"number_layer_2pow32", {"object 'A'", "field 'layer'", "4294967296"}},
        FileCase{"number_id_2pow32", {"field 'id'", "4294967297"}},
        FileCase{"enum_item_option", {"Trigger", "field 'items[0].option'", "999", "expected 0, 1"}},
        FileCase{"second_transform", {"object 'A'", "only one Transform"}},
        FileCase{"cycle_template_self",
                 {"field 'waves[0].enemy1'", "templates/SelfSpawner.prefab.json -> templates/SelfSpawner.prefab.json"}},
        FileCase{"cycle_template_pair",
                 {"templates/CycleA.prefab.json -> templates/CycleB.prefab.json -> templates/CycleA.prefab.json"}}),
    [](const auto& info) { return info.param.file; });

// ---- assets that need themselves while they load ----------------------------------------------

TEST_F(CorpusTest, AssetsThatReferToThemselvesAreRefusedWithTheChainOfFiles) {
    // The chain starts at the file asked for: loading CycleB gives B -> A -> B, while the scene
    // case above gives A -> B -> A.
    const std::vector<FileCase> cases = {
        {"templates/SelfSpawner.prefab.json",
         {"templates/SelfSpawner.prefab.json -> templates/SelfSpawner.prefab.json"}},
        {"templates/CycleB.prefab.json",
         {"templates/CycleB.prefab.json -> templates/CycleA.prefab.json -> templates/CycleB.prefab.json"}},
        {"databases/GeneralProviderSelf.asset.json",
         {"field 'provider'", "databases/GeneralProviderSelf.asset.json -> databases/GeneralProviderSelf.asset.json"}},
        {"databases/VariablesSelf.asset.json",
         {"varObj", "databases/VariablesSelf.asset.json -> databases/VariablesSelf.asset.json"}},
    };
    for (const FileCase& c : cases) {
        std::string error;
        EXPECT_EQ(AssetRegistry::TryLoad(c.file, error), nullptr) << c.file;
        EXPECT_EQ(Missing(error, c.parts), "") << error;
        // Refused without leaving a half-made asset behind: the next try says the same.
        std::string again;
        EXPECT_EQ(AssetRegistry::TryLoad(c.file, again), nullptr);
        EXPECT_EQ(again, error);
    }
}

TEST_F(CorpusTest, ATemplateThatSpawnsCopiesOfItselfByReferenceStillLoads) {
    LogCapture log;
    std::string error;
    // Loading the template directly shows that it is accepted before a scene uses it. Both loads
    // run under one LogCapture, so an error from either fails the count below.
    Object* root = AssetRegistry::Load("templates/RefSpawner.prefab.json", GameObject::StaticType(), error);
    ASSERT_NE(root, nullptr) << error;
    Run("spawn_self_by_ref");
    EXPECT_EQ(log.Count(LogType::Error), 0) << log.Messages(LogType::Error)[0];
    EXPECT_NE(GameObject::Find("A"), nullptr);
}

TEST_F(CorpusTest, EnumerationNumbersOutsideTheTypeAreRefusedInDataAssets) {
    std::string error;
    EXPECT_EQ(AssetRegistry::TryLoad("databases/VariableType99.asset.json", error), nullptr);
    EXPECT_EQ(Missing(error, {"VariableType99.asset.json", "variables.references[0].variable.type", "99", "0 to 9"}),
              "")
        << error;
}

// ---- JSON nesting in every loader ----------------------------------------------------------------

TEST_F(CorpusTest, NestingFarBeyondTheBoundIsRefusedWithLineAndColumnByEveryReader) {
    // Deep enough to overflow the stack in the JSON library's recursive copy, then one more member.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    // Built from the constant, so it follows a change of the bound; the corpus cases spell out 512
    // and would have to be edited.
    const std::string where = "nested deeper than " + std::to_string(MAX_JSON_DEPTH);
    const std::string scene = "{\"format\":\"busdefense-scene/1\",\n\"objects\":" + deep + ",\"x\":1}";
    const std::string asset = "{\"format\":\"busdefense-asset/1\",\n\"type\":" + deep + ",\"x\":1}";
    const std::string input = "{\"format\":\"busdefense-input/1\",\n\"frames\":" + deep + ",\"x\":1}";
    // Line 2 starts with "frames": (9 columns); the top-level object is the first level.
    const std::string column = ":2:" + std::to_string(9 + MAX_JSON_DEPTH) + ": ";
    // ADD_FAILURE is reached only if nothing was thrown. An exception of another type leaves the
    // test body and fails the test as well.
    try {
        ParseJson(scene, "deep.scene.json");
        ADD_FAILURE() << "scene text accepted";
    } catch (const SerializationError& e) {
        EXPECT_EQ(Missing(e.what(), {"deep.scene.json:2:", where}), "") << e.what();
    }
    try {
        ParseJson(asset, "deep.asset.json");
        ADD_FAILURE() << "asset text accepted";
    } catch (const SerializationError& e) {
        EXPECT_EQ(Missing(e.what(), {"deep.asset.json:2:", where}), "") << e.what();
    }
    try {
        InputScript::Parse(input, "deep.input.json");
        ADD_FAILURE() << "input script accepted";
    } catch (const InputScriptError& e) {
        // With a bound of 512: the brackets start at column 10 and the k-th one opens level k + 1,
        // so the 512th, at column 521, opens level 513 and is the first one refused.
        EXPECT_EQ(Missing(e.what(), {"deep.input.json" + column, where}), "") << e.what();
    }
    NavMeshBuildSettings settings;
    std::string error;
    EXPECT_FALSE(NavMeshBuildSettings::Parse("{\"cellSize\":" + deep + "}", "deep.json", settings, error));
    EXPECT_EQ(Missing(error, {"deep.json:1:", where}), "") << error;
}

TEST_F(CorpusTest, InputScriptsGiveLineAndColumn) {
    const std::vector<FileCase> cases = {
        {"deep_nesting.input.json", {"deep_nesting.input.json:2:", "nested deeper than 512"}},
        {"number_overflow.input.json", {"number_overflow.input.json:2:", "1e999"}},
    };
    for (const FileCase& c : cases) {
        try {
            InputScript::LoadFile((Corpus() / "input" / c.file).string());
            ADD_FAILURE() << c.file << " accepted";
        } catch (const InputScriptError& e) {
            EXPECT_EQ(Missing(e.what(), c.parts), "") << e.what();
        }
    }
}

// ---- settings files and build lists ----------------------------------------------------------------

TEST_F(CorpusTest, BadSettingsFilesAreErrorsNamingFileAndField) {
    const std::vector<FileCase> physics = {
        {"physics_gravity_string", {"physics.json", "field 'gravity'", "3 numbers"}},
        {"physics_gravity_overflow", {"physics.json", "field 'gravity'", "beyond the range"}},
        {"physics_layer_2pow32", {"physics.json", "ignoreCollisions[0]", "4294967296"}},
    };
    // Here file is the folder under roots, since the settings file has the same name in each.
    for (const FileCase& c : physics) {
        // The error text is the return value. If it were empty, Missing would return
        // "physics.json", so an accepted file fails without a check of its own.
        std::string error = Physics::LoadSettings((Corpus() / "roots" / c.file / "physics.json").string());
        EXPECT_EQ(Missing(error, c.parts), "") << c.file << ": " << error;
    }
    const std::vector<FileCase> navigation = {
        {"navigation_negative_radius", {"navigation.json", "agentRadius", "-0.5"}},
        {"navigation_tiny_cell", {"navigation.json", "cellSize", "0.0001"}},
        {"navigation_duplicate_key", {"navigation.json:3:", "\"cellSize\" appears twice"}},
    };
    for (const FileCase& c : navigation) {
        NavMeshBuildSettings s;
        std::string error;
        EXPECT_FALSE(
            NavMeshBuildSettings::LoadFile((Corpus() / "roots" / c.file / "navigation.json").string(), s, error));
        EXPECT_EQ(Missing(error, c.parts), "") << c.file << ": " << error;
    }
}

TEST_F(CorpusTest, TheNavigationSettingsOfTheAssetsFolderAreTheEnginesDefaults) {
    // Replaces the root from SetUp, because GetSettings takes no path and reads the file under the
    // current root. The next SetUp sets the root again.
    AssetRegistry::SetRoot(Corpus() / "roots" / "navigation_tiny_cell");
    LogCapture log;
    NavMeshBuildSettings s = NavMesh::GetSettings();
    EXPECT_EQ(s.cellSize, NavMeshBuildSettings{}.cellSize);  // the bad file changes nothing
    // Shows that the defaults came from refusing this file and not from finding none.
    EXPECT_TRUE(log.Contains(LogType::Error, "navigation_tiny_cell/navigation.json: cellSize"))
        << log.Messages(LogType::Error).size();
}

TEST_F(CorpusTest, BadBuildListsAreErrorsNamingTheFile) {
    const std::vector<FileCase> cases = {
        {"build_unknown_field", {"build.json", "unknown field 'scene'"}},
        {"build_duplicate_key", {"build.json:2:", "\"scenes\" appears twice"}},
    };
    for (const FileCase& c : cases) {
        // LoadFile gets a relative name, so the root decides which build.json is read.
        AssetRegistry::SetRoot(Corpus() / "roots" / c.file);
        BuildList bad;
        std::string error;
        EXPECT_FALSE(bad.LoadFile("build.json", error)) << c.file;
        EXPECT_EQ(Missing(error, c.parts), "") << c.file << ": " << error;
    }
}

// ---- the runtime: action lists nested without end -------------------------------------------------

TEST_F(CorpusTest, ListsThatStartThemselvesAreStoppedAtTheNestingBoundWithTheChain) {
    // The closing parenthesis is part of the expected text: the chain ends where a name first
    // comes back, as in Ping -> Pong -> Ping, rather than listing every start up to the bound.
    const std::vector<FileCase> cases = {
        {"actions_start_self", {"Action list 'Loop' not started", "more than 64", "('Loop' -> 'Loop')"}},
        {"actions_start_each_other", {"Action list 'Ping' not started", "('Ping' -> 'Pong' -> 'Ping')"}},
        {"actions_restart_on_finish", {"Action list 'Again' not started", "('Again' -> 'Again')"}},
        {"actions_conditions_wait_self", {"Action list 'Ask' not started", "('Ask' -> 'Ask')"}},
    };
    for (const FileCase& c : cases) {
        LogCapture log;
        Run(c.file, 80);  // the refused chain unwinds a frame per level
        auto errors = log.Messages(LogType::Error);
        // One error over all 80 frames: the refusal must not be logged again while the outer
        // levels finish.
        ASSERT_EQ(errors.size(), 1u) << c.file;
        EXPECT_EQ(Missing(errors[0], c.parts), "") << errors[0];
    }
}

TEST_F(CorpusTest, AFanOutOfNestedStartsEndsAtTheFirstRefusal) {
    LogCapture log;
    Run("actions_restart_fan_out", 80);
    auto errors = log.Messages(LogType::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(Missing(errors[0], {"Action list 'Again' not started", "more than 64"}), "") << errors[0];
    // Each level runs at most twice before the cut: a few hundred runs, not 2^64.
    EXPECT_LE(Count(log, LogType::Info, "again"), 4 * Orvane::Core::IActionsList::MAX_NESTED_STARTS);
}

// ---- the runtime: triggers and igniters ----------------------------------------------------------

TEST_F(CorpusTest, OnlyTheIgniterChosenForThePlatformFires) {
    LogCapture log;
    Run("trigger_platform_igniters", 3);
    // Still exactly one after three frames: 0 would mean the chosen igniter stayed silent, 2 or
    // more that another one fired too or the same one fired again.
    EXPECT_EQ(Count(log, LogType::Info, "fired"), 1);
}

TEST_F(CorpusTest, AnIgniterListedBeforeItsTriggerKeepsItsFirstFiring) {
    LogCapture log;
    Run("trigger_igniter_before_trigger", 2);
    // 0 would mean that the firing was lost because the igniter came before its trigger, 2 that it
    // was repeated.
    EXPECT_EQ(Count(log, LogType::Info, "enabled"), 1);
}

TEST_F(CorpusTest, ATriggerItemWhoseOptionDoesNotMatchWarnsOnce) {
    LogCapture log;
    Run("trigger_item_without_option", 3);
    // Three frames but one warning, so it isn't repeated each frame.
    EXPECT_EQ(log.Count(LogType::Warning), 1);
    EXPECT_TRUE(log.Contains(LogType::Warning, "Trigger 'Quiet': item 0 runs its conditions but holds actions"));
    EXPECT_EQ(Count(log, LogType::Info, "never"), 0);
}

// ---- the navigation build ------------------------------------------------------------------------

TEST_F(CorpusTest, NavigationGeometryTheBuildCannotHandleIsRefusedNamingSceneAndObject) {
    const std::vector<FileCase> cases = {
        {"nav_far_from_origin", {"'nav_far_from_origin' not built", "'Floor'", "from the origin"}},
        {"nav_thin_floor", {"'nav_thin_floor' not built", "'Floor'", "fewer than 3 cells"}},
        {"nav_lone_thin_wall", {"'nav_lone_thin_wall' not built", "'Floor'", "fewer than 3 cells"}},
        {"nav_scaled_to_zero", {"'nav_scaled_to_zero' not built", "'Floor'", "fewer than 3 cells"}},
    };
    for (const FileCase& c : cases) {
        LogCapture log;
        Run(c.file, 2);
        auto warnings = log.Messages(LogType::Warning);
        // Two frames, one warning: the refusal isn't reported again on the second.
        ASSERT_EQ(warnings.size(), 1u) << c.file;
        EXPECT_EQ(Missing(warnings[0], c.parts), "") << warnings[0];
        // A refused build must leave the scene with no mesh at all, not a partial one.
        EXPECT_FALSE(NavMesh::HasMesh(SceneManager::GetSceneByName(c.file)));
    }
}

}  // namespace
