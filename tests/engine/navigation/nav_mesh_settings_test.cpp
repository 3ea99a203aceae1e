// Build settings files: the shipped defaults, good files, and bad files reported by name.
#include "tests/engine/navigation/nav_fixture.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <unistd.h>

using namespace engine;
using nav_test::NavTest;

namespace {

// Checks how navigation build settings travel from JSON files into the engine. One test loads the
// shipped file straight into a local struct through LoadFile; the others go through
// NavMesh::LoadSettings and read the shared settings back with GetSettings, so they count on that
// state holding the defaults when they start. WriteTemp supplies the files made up by the tests,
// and SourceDir locates the shipped one.
std::string WriteTemp(const std::string& name, const std::string& text) {
    // The process id keeps test processes running side by side from overwriting each other's
    // files.
    auto path = std::filesystem::temp_directory_path() / ("busdefense_nav_" + std::to_string(::getpid()) + "_" + name);
    // The unnamed stream closes at the end of this statement, so the text is on disk before a
    // caller opens the path.
    std::ofstream(path) << text;
    return path.string();
}

std::string SourceDir() {
    const char* dir = std::getenv("BUSDEFENSE_SOURCE_DIR");
    // Without the variable, the test must run from the directory that holds assets/.
    return dir ? dir : ".";
}

}  // namespace

TEST_F(NavTest, ShippedSettingsFileHoldsTheDefaults) {
    NavMeshBuildSettings s;
    s.agentRadius = 9;  // must be overwritten by the file
    std::string error;
    ASSERT_TRUE(NavMeshBuildSettings::LoadFile(SourceDir() + "/assets/navigation.json", s, error)) << error;
    EXPECT_EQ(s.agentRadius, 0.5f);
    EXPECT_EQ(s.agentHeight, 2.0f);
    EXPECT_EQ(s.agentClimb, 0.4f);
    EXPECT_EQ(s.agentSlope, 45.0f);
    EXPECT_GE(s.cellSize, 0.1f);
    EXPECT_LE(s.cellSize, 0.2f);
    EXPECT_GE(s.cellHeight, 0.1f);
    EXPECT_LE(s.cellHeight, 0.2f);
}

TEST_F(NavTest, LoadSettingsAppliesAGoodFileToLaterBuilds) {
    std::string path = WriteTemp("good.json", R"({"format": "busdefense-navigation/1", "agentRadius": 1.5})");
    ASSERT_TRUE(NavMesh::LoadSettings(path));
    EXPECT_EQ(NavMesh::GetSettings().agentRadius, 1.5f);
    EXPECT_EQ(NavMesh::GetSettings().agentHeight, 2.0f);  // members left out keep their values
    BuildFloorWithWall();
    NavMeshHit hit;
    ASSERT_TRUE(NavMesh::SamplePosition({10, 0, -5}, hit, 2.0f, NavMesh::AllAreas));
    // Expected x is the queried 10 less the loaded radius 1.5. The default 0.5 would give 9.5 by
    // the same sum, outside the 0.35 tolerance.
    EXPECT_NEAR(hit.position.x, 8.5f, 0.35f);
}

TEST_F(NavTest, BadSettingsFilesAreReportedByNameAndChangeNothing) {
    struct Case {
        const char* name;
        const char* text;  // nullptr: the file does not exist
        const char* says;
    };
    const Case cases[] = {
        {"missing.json", nullptr, "cannot open"},
        {"syntax.json", "{\"agentRadius\": 0.5,", "not valid JSON"},
        {"array.json", "[1, 2]", "expected a JSON object"},
        {"unknown.json", R"({"agentRadious": 0.5})", "unknown setting \"agentRadious\""},
        {"type.json", R"({"agentHeight": "tall"})", "\"agentHeight\" must be a number"},
        {"range.json", R"({"agentSlope": 120})", "agentSlope must be at least 0 and at most 90 (got 120)"},
        {"zero.json", R"({"agentHeight": 0})", "agentHeight must be above 0"},
        {"format.json", R"({"format": "other/2"})", "\"format\" must be"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = c.text
                               ? WriteTemp(c.name, c.text)
                               : (std::filesystem::temp_directory_path() / "busdefense_nav_none/missing.json").string();
        // A fresh capture per case keeps earlier errors out of the count.
        LogCapture log;
        EXPECT_FALSE(NavMesh::LoadSettings(path));
        // Must stop here on a wrong count, since the next line indexes the first message.
        ASSERT_EQ(log.Count(LogType::Error), 1);
        const std::string message = log.Messages(LogType::Error)[0];
        EXPECT_NE(message.find(path), std::string::npos) << message;
        EXPECT_NE(message.find(c.says), std::string::npos) << message;
        EXPECT_EQ(NavMesh::GetSettings().agentRadius, 0.5f);
        // The range case would leave 120 here if values were stored before being checked.
        EXPECT_EQ(NavMesh::GetSettings().agentSlope, 45.0f);
    }
}
