// Time scale, scene loading by build-list name (refused names load nothing), unloading, the
// player placement handed over, web addresses (http and https only, no shell) and quitting.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/core/time.h"
#include "framework/catalogue/platform_services.h"
#include "framework/catalogue/scene_actions.h"
#include "framework/core/time_manager.h"
#include "tests/framework/catalogue/catalogue_fixtures.h"

using namespace Orvane::Core;
namespace fs = std::filesystem;

namespace {

// A build list in memory: each scene holds one object named after it.
class TestBuild : public engine::SceneSource {
public:
    // A name's position in the list is its build index, so the order given here matters.
    explicit TestBuild(std::vector<std::string> names) : names_(std::move(names)) {}
    // Derived from the index lookup, so the two cannot disagree about which names are listed.
    bool Has(std::string_view name) const override { return BuildIndexOf(name) >= 0; }
    // Compares whole names exactly and returns -1 for one not listed. "../Level1" therefore finds
    // nothing, although it ends in a listed name.
    int BuildIndexOf(std::string_view name) const override {
        for (size_t i = 0; i < names_.size(); ++i)
            if (names_[i] == name) return static_cast<int>(i);
        return -1;
    }
    std::string NameAt(int index) const override {
        // The range is checked while the index is still signed; -1 cast to size_t would be a huge
        // number. An index out of range gives an empty name.
        return index >= 0 && index < static_cast<int>(names_.size()) ? names_[static_cast<size_t>(index)] : "";
    }
    // Succeeds for whatever name it is given, without looking at the list. The object it creates,
    // such as "in Menu", is what the tests search for to tell that a scene was really built.
    bool Build(std::string_view name, engine::Scene& scene, std::string&) override {
        engine::GameObject::CreateIn(&scene, "in " + std::string(name));
        return true;
    }

private:
    std::vector<std::string> names_;
};

class SceneActionsTest : public catalogue_fixtures::CatalogueActionsTest {
protected:
    SceneActionsTest() {
        engine::SceneManager::SetSource(std::make_shared<TestBuild>(std::vector<std::string>{"Menu", "Level1"}));
        // Also known to the scene manager, but not part of the build list.
        engine::SceneManager::RegisterScene("Secret",
                                            [](engine::Scene& s) { engine::GameObject::CreateIn(&s, "in Secret"); });
    }
};

TEST_F(SceneActionsTest, TimescaleSetsTheActionLayer) {
    auto* action = NewAction<ActionTimescale>();
    action->timeScale.value = 0.25f;
    Run(action);
    // Read straight after Run, with no step between: the new scale holds at once.
    EXPECT_EQ(engine::Time::timeScale(), 0.25f);
    EXPECT_EQ(TimeManager::Instance()->timeScales.at(TimeManager::LAYER_DEFAULT).to, 0.25f);
    // The fixed step shrinks with the time scale: 0.02 * 0.25 = 0.005.
    EXPECT_NEAR(engine::Time::fixedDeltaTime(), 0.005f, 1e-6f);
}

// Listed names load in either way; anything else is refused with a warning and loads nothing,
// and the list goes on.
TEST_F(SceneActionsTest, LoadSceneAcceptsOnlyBuildListNames) {
    struct Case {
        std::string name;
        bool async;
        engine::LoadSceneMode mode;
        bool loads;
    };
    // The order matters. Level1 with the bad mode comes before the valid load, while no Level1 is
    // there to be mistaken for its result, and Menu is loaded additively on top. Secret could be
    // loaded by the scene manager, so it is the build list alone that refuses it.
    const std::vector<Case> cases = {
        {"Level1", false, static_cast<engine::LoadSceneMode>(7), false},  // a mode from data out of range
        {"Level1", false, engine::LoadSceneMode::Single, true},
        {"Menu", true, engine::LoadSceneMode::Additive, true},
        {"Secret", false, engine::LoadSceneMode::Additive, false},
        {"../Level1", true, engine::LoadSceneMode::Additive, false},
        {"", false, engine::LoadSceneMode::Additive, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case, so that the warning count below belongs to this case alone.
        log.Clear();
        auto* action = NewAction<ActionLoadScene>();
        action->sceneName.value = c.name;
        action->async = c.async;
        action->mode = c.mode;
        // A Single load destroys the objects of the scenes it replaces. The action has to survive
        // that for the list to finish.
        engine::Object::DontDestroyOnLoad(action->gameObject());
        Actions* list = Run(action);
        // The list exists only once Run has returned it, so it is moved here, before the stepping
        // that lets the load replace the scene. The Running check below would otherwise read a
        // destroyed object.
        engine::Object::DontDestroyOnLoad(list->gameObject());
        StepUntilDone(list, 10);
        EXPECT_FALSE(Running(list));
        // Both the scene and the object built in it are compared with the expectation, so a scene
        // that was registered but left empty would fail too.
        EXPECT_EQ(engine::SceneManager::GetSceneByName(c.name) != nullptr, c.loads);
        EXPECT_EQ(engine::GameObject::Find("in " + c.name) != nullptr, c.loads);
        EXPECT_EQ(log.Count(engine::LogType::Warning), c.loads ? 0 : 1);
    }
    EXPECT_EQ(engine::GameObject::Find("in Secret"), nullptr);
}

TEST_F(SceneActionsTest, LoadScenePlayerHandsOverThePlacementOnlyForAListedScene) {
    auto* action = NewAction<ActionLoadScenePlayer>();
    // The unlisted name goes first because the handover data is global: once the listed scene has
    // set it active, a wrong handover could not be seen.
    action->sceneName.value = "Nowhere";
    action->playerPosition = {1, 2, 3};
    Run(action);
    EXPECT_FALSE(ON_LOAD_SCENE_DATA.active);

    action->sceneName.value = "Level1";
    Run(action);
    EXPECT_TRUE(ON_LOAD_SCENE_DATA.active);
    EXPECT_EQ(ON_LOAD_SCENE_DATA.position, engine::Vector3(1, 2, 3));
    // The placement is ready straight after Run, but the scene is looked for only after a frame,
    // in which the load can take place.
    engine.Step(0.02);
    EXPECT_NE(engine::GameObject::Find("in Level1"), nullptr);
}

TEST_F(SceneActionsTest, UnloadSceneAsyncUnloadsAListedLoadedScene) {
    ASSERT_TRUE(engine.LoadSceneNow("Menu", engine::LoadSceneMode::Additive));
    // Loaded through the engine and not by an action, which would refuse Secret for not being
    // listed.
    ASSERT_TRUE(engine.LoadSceneNow("Secret", engine::LoadSceneMode::Additive));
    // Objects go into the active scene: these must outlive the unloads.
    auto* action = NewAction<ActionUnloadSceneAsync>();
    engine::Object::DontDestroyOnLoad(action->gameObject());
    for (const char* name : {"Secret", "Level1", "Menu"}) {  // not listed, not loaded, both
        SCOPED_TRACE(name);
        action->sceneName.value = name;
        Actions* list = Run(action);
        engine::Object::DontDestroyOnLoad(list->gameObject());
        StepUntilDone(list, 10);
        // A name that is refused must end the action as well, and not leave the list waiting for
        // an unload that never starts.
        EXPECT_FALSE(Running(list));
    }
    EXPECT_NE(engine::SceneManager::GetSceneByName("Secret"), nullptr);
    EXPECT_EQ(engine::SceneManager::GetSceneByName("Menu"), nullptr);
    EXPECT_EQ(log.Count(engine::LogType::Error), 0);
}

TEST_F(SceneActionsTest, OpenUrlHandsOnlyWebAddressesOnAsTheyAre) {
    std::vector<std::string> opened;
    // Takes the place of the default launcher, so no browser starts, and records what it is given.
    // Returning true reports the address as opened.
    PlatformServices::SetOpenUrlHandler([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    struct Case {
        std::string url;
        bool opens;
    };
    const std::vector<Case> cases = {
        {"https://example.com/page?q=1", true},
        {"http://example.com", true},
        {"HTTPS://EXAMPLE.COM", true},
        {"https://example.com/$(touch${IFS}x);`id`", true},  // passed on verbatim, never interpreted
        {"ftp://example.com", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://", false},
        {"https:///path", false},
        {"https://example.com/a b", false},
        {"https://example.com/\nrm", false},
        {" https://example.com", false},
        {"", false},
    };
    auto* action = NewAction<ActionOpenURL>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        opened.clear();
        log.Clear();
        action->link.value = c.url;
        Actions* list = Run(action);
        EXPECT_FALSE(Running(list));
        // Comparing whole lists checks two things at once: the handler was called exactly once or
        // not at all, and the address reached it unchanged, capitals included.
        EXPECT_EQ(opened, c.opens ? std::vector<std::string>{c.url} : std::vector<std::string>{});
        EXPECT_EQ(log.Contains(engine::LogType::Warning, "only http and https"), !c.opens);
    }
}

// The default launcher starts the opener program directly: a stand-in opener on PATH records
// its arguments, and shell syntax in the address is never run.
TEST_F(SceneActionsTest, LaunchBrowserRunsTheOpenerWithoutAShell) {
    // The process ID in the name keeps test processes running at the same time out of each other's
    // directory.
    const fs::path dir = fs::temp_directory_path() / ("catalogue-open-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path record = dir / "args.txt";
    const fs::path marker = dir / "marker";
    {
        // The block closes the stream before the script is run: its text must be flushed, and
        // Linux refuses to execute a file that is still open for writing.
        std::ofstream script(dir / "xdg-open");
        // Writes the argument count and the first argument to a temporary file, then renames it.
        // The record thus appears complete, and the wait below cannot read it half written.
        script << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > \"" << record.string() << ".tmp\"\nmv \""
               << record.string() << ".tmp\" \"" << record.string() << "\"\n";
    }
    // A newly written file has no execute permission, and without it the script could not be
    // started.
    fs::permissions(dir / "xdg-open", fs::perms::owner_all);
    const char* oldPath = std::getenv("PATH");
    // Copied because the pointer from getenv may become invalid when setenv changes the variable.
    // The old directories stay on PATH after the new one, as the script itself needs to find mv.
    const std::string savedPath = oldPath ? oldPath : "";
    ::setenv("PATH", (dir.string() + ":" + savedPath).c_str(), 1);

    // A shell would expand ${IFS} to white space and run touch on the marker path. The marker file
    // existing would therefore show that a shell had read the address.
    const std::string urlNoSpaces = "https://example.com/$(touch${IFS}" + marker.string() + ")";
    EXPECT_TRUE(PlatformServices::LaunchBrowser(urlNoSpaces));
    // The opener runs as a process of its own, so its record may come later. The wait is at most
    // 500 * 10 ms, or 5 s; without a record both strings stay empty and the checks fail.
    for (int i = 0; i < 500 && !fs::exists(record); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ::setenv("PATH", savedPath.c_str(), 1);

    std::ifstream in(record);
    std::string count, argument;
    std::getline(in, count);
    std::getline(in, argument);
    // One argument means the address was not split on its way to the opener.
    EXPECT_EQ(count, "1");
    EXPECT_EQ(argument, urlNoSpaces);
    EXPECT_FALSE(fs::exists(marker));
    // With an error code remove_all does not throw, so trouble in tidying up does not fail the
    // test.
    std::error_code ec;
    fs::remove_all(dir, ec);
}

TEST_F(SceneActionsTest, QuitGoesThroughThePlatformAndByDefaultEndsTheEngineAfterTheFrame) {
    int quits = 0;
    PlatformServices::SetQuitHandler([&] { ++quits; });
    Run(NewAction<ActionQuit>());
    EXPECT_EQ(quits, 1);
    // A handler that is set replaces the default: it was called, and the engine runs on.
    EXPECT_FALSE(engine.isQuitting());

    // Null brings back the default behaviour, which the rest of the test looks at.
    PlatformServices::SetQuitHandler(nullptr);
    Actions* list = Run(NewAction<ActionQuit>());
    EXPECT_FALSE(engine.isQuitting());  // never inside the running list
    // Asked before the step, because ending the engine destroys the list's object and the pointer
    // must not be used afterwards.
    EXPECT_FALSE(Running(list));
    engine.Step(0.02);
    EXPECT_TRUE(engine.isQuitting());
    EXPECT_EQ(engine::GameObject::Find("List"), nullptr);  // everything is gone
    engine.Step(0.02);  // a program that steps on finds an empty world
}

}  // namespace
