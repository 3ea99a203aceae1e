#include "app/runner.h"

#include "app/autoplay.h"
#include "app/window.h"

#include <cstdio>
#include <filesystem>
#include <memory>

#include "engine/assets/build_list.h"
#include "engine/assets/data_folder.h"
#include "engine/assets/player_prefs.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/sdl_audio_backend.h"
#include "engine/core/debug.h"
#include "engine/core/engine.h"
#include "engine/core/format.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/input/input_script.h"
#include "engine/input/simulated_input.h"
#include "engine/serialization/asset_registry.h"
#include "framework/saves/save_load_manager.h"
#include "game/platform/cloud_save_client.h"

namespace busdefense {

namespace fs = std::filesystem;
using namespace engine;

namespace {

// Log lines on standard output, one per message: "[info] text", optionally prefixed with the
// frame number and the game clock.
class StdoutLog {
public:
    explicit StdoutLog(bool logFrames) {
        Debug::SetDefaultSinkEnabled(false);
        key_ = Debug::AddSink([logFrames](const LogEntry& e) {
            if (logFrames)
                std::printf("[%d %s] ", Time::frameCount(), Format("{0:0.000}", Time::timeAsDouble()).c_str());
            std::printf("[%s] %s\n", LogTypeName(e.type), e.message.c_str());
            std::fflush(stdout);
        });
    }
    ~StdoutLog() { Debug::RemoveSink(key_); }

private:
    int key_;
};

void SetUpAssets(const std::optional<std::string>& assetsDir) {
    if (assetsDir) AssetRegistry::SetRoot(*assetsDir);
}

std::shared_ptr<BuildList> LoadBuildList(bool required) {
    auto list = std::make_shared<BuildList>();
    std::string error;
    fs::path file = AssetRegistry::Root() / "build.json";
    if (fs::exists(file)) {
        if (!list->LoadFile("build.json", error)) Debug::LogError(error);
    } else if (required) {
        Debug::LogError("there is no build list at " + file.string());
    }
    SceneManager::SetSource(list);
    return list;
}

}  // namespace

int RunScene(const RunOptions& options) {
    StdoutLog log(options.logFrames);
    SetUpAssets(options.assetsDir);
    Random::InitState(options.seed);

    fs::path dataDir = DataFolder::Resolve(options.dataDir ? std::optional<fs::path>(*options.dataDir) : std::nullopt);
    PlayerPrefs::Open(dataDir);
    CloudSaveClient::SetFolder(options.cloudDir ? fs::path(*options.cloudDir) : CloudSaveClient::DefaultFolderFor(dataDir));

    SimulatedInput simulated;
    Input::SetBackend(&simulated);
    std::optional<InputScript> script;
    if (!options.inputFile.empty()) {
        try {
            script = InputScript::LoadFile(options.inputFile);
        } catch (const std::exception& e) {
            Debug::LogError(e.what());
            Input::SetBackend(nullptr);
            PlayerPrefs::Close();
            return 2;
        }
    }

    int status = 0;
    {
        Engine engine;
        engine.AddPhaseHook(FramePhase::Input, [&] {
            if (script) script->ApplyFrame(Time::frameCount(), simulated);
            Input::BeginFrame(Time::unscaledDeltaTime());
        });
        // The save manager exists before any scene object registers with it.
        Orvane::Core::SaveLoadManager::InitializeOnLoad();

        auto list = LoadBuildList(false);
        std::error_code ec;
        std::string name = BuildList::SceneNameOf(options.sceneFile);
        list->AddFile(name, options.sceneFile);
        if (!fs::is_regular_file(options.sceneFile, ec)) {
            Debug::LogError("no scene file " + options.sceneFile);
            status = 1;
        } else if (!engine.LoadSceneNow(name)) {
            status = 1;
        } else {
            OffscreenCapture capture;
            std::string error;
            if (!options.screenshot.empty() && !capture.Start(1280, 720, error)) {
                Debug::LogError("cannot draw for --screenshot: " + error);
                status = 3;
            }
            for (int i = 0; i < options.frames; ++i) engine.Step(options.dt);
            if (!options.screenshot.empty() && status == 0 && !capture.Write(options.screenshot, error)) {
                Debug::LogError("cannot write the screenshot: " + error);
                status = 3;
            }
        }
        engine.Quit();
    }
    Input::SetBackend(nullptr);
    PlayerPrefs::Close();
    CloudSaveClient::SetFolder({});
    SceneManager::SetSource(nullptr);
    return status;
}

int Play(const PlayOptions& options) {
    StdoutLog log(false);
    SetUpAssets(options.assetsDir);
    fs::path dataDir = DataFolder::Resolve(options.dataDir ? std::optional<fs::path>(*options.dataDir) : std::nullopt);
    PlayerPrefs::Open(dataDir);
    CloudSaveClient::SetFolder(options.cloudDir ? fs::path(*options.cloudDir) : CloudSaveClient::DefaultFolderFor(dataDir));
    int status = 0;
    // Headless play reads a simulated input, which the autoplay bot taps on.
    const bool windowed = options.screenshot.empty() && !options.headless && DisplayAvailable();
    SimulatedInput simulated;
    std::optional<Autoplay> bot;
    if (!windowed) Input::SetBackend(&simulated);
    if (options.autoplay) bot.emplace(windowed ? nullptr : &simulated);
    {
        Engine engine;
        engine.AddPhaseHook(FramePhase::Input, [&bot] {
            if (bot) bot->Frame();
            Input::BeginFrame(Time::unscaledDeltaTime());
        });
        Orvane::Core::SaveLoadManager::InitializeOnLoad();
        auto list = LoadBuildList(true);
        std::string scene = options.scene.empty() ? list->NameAt(0) : options.scene;
        if (scene.empty()) {
            std::puts("busdefense: no scene is playable yet (the build list is empty)");
        } else if (!engine.LoadSceneNow(scene)) {
            status = 1;
        } else if (!options.screenshot.empty()) {
            OffscreenCapture capture;
            std::string error;
            if (!capture.Start(1280, 720, error)) {
                Debug::LogError("cannot draw for --screenshot: " + error);
                status = 3;
            } else {
                int frames = options.frames > 0 ? options.frames : 1;
                for (int i = 0; i < frames && !(bot && bot->finished()); ++i) engine.Step(options.dt);
                if (!capture.Write(options.screenshot, error)) {
                    Debug::LogError("cannot write the screenshot: " + error);
                    status = 3;
                }
            }
        } else if (windowed) {
            WindowOptions window;
            window.mouseAsTouch = options.mouseAsTouch;
            if (bot) window.stop = [&bot] { return bot->finished(); };
            // Sound only in a window: without a device it plays silently after one warning.
            std::unique_ptr<SdlAudioBackend> audio = SdlAudioBackend::Open();
            AudioSystem::SetBackend(audio.get());
            status = RunWindowed(engine, window);
            AudioSystem::SetBackend(nullptr);
            if (bot && status == 0) {
                bot->TimeUp();  // closed before an outcome
                status = bot->exitCode();
            }
        } else {
            int frames = static_cast<int>(options.seconds / options.dt);
            for (int i = 0; i < frames && !(bot && bot->finished()); ++i) engine.Step(options.dt);
            if (bot) {
                bot->TimeUp();
                status = bot->exitCode();
            }
        }
        engine.Quit();
    }
    Input::SetBackend(nullptr);
    PlayerPrefs::Close();
    CloudSaveClient::SetFolder({});
    SceneManager::SetSource(nullptr);
    return status;
}

}  // namespace busdefense
