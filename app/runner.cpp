/*
 * Turns parsed options into a running engine and an exit status. Both entry points set up the log,
 * wire a simulated input and a per-frame hook into a GameHost, check the build list and settings
 * files, load a scene, step the engine and quit it. RunScene steps a fixed number of frames, while
 * Play chooses between a screenshot, a window and a headless loop that can chain several bot
 * games. A failed setup gives status 1 and a failed screenshot 3; with a bot in a window or
 * headless, the bot's exit code becomes the status.
 */
#include "app/runner.h"

#include "app/autoplay.h"
#include "app/window.h"

#include <cstdio>
#include <filesystem>
#include <memory>

#include "engine/assets/build_list.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/sdl_audio_backend.h"
#include "engine/core/debug.h"
#include "engine/core/engine.h"
#include "engine/core/format.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/input/input_script.h"
#include "engine/input/simulated_input.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/navigation/nav_mesh_settings.h"
#include "engine/physics/physics.h"
#include "engine/render/quality_settings.h"
#include "engine/serialization/asset_registry.h"
#include "framework/input/touch_stick_manager.h"
#include "game/host/game_host.h"
#include "game/host/state_hash.h"

namespace busdefense {

namespace fs = std::filesystem;
using namespace engine;

namespace {

// Resident memory of this process (Linux), 0 when it cannot be read.
long ResidentKilobytes() {
    std::FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return 0;
    char line[256];
    long kb = 0;
    // Lines that do not start with VmRSS convert nothing and are skipped. The space in the pattern
    // matches any run of blanks, so "VmRSS:    51200 kB" gives 51200.
    while (std::fgets(line, sizeof line, f))
        if (std::sscanf(line, "VmRSS: %ld kB", &kb) == 1) break;
    std::fclose(f);
    return kb;
}

// The level after `current` in the build list, in turn: the levels are every listed scene but the
// first (the start screen).
std::string NextLevel(const BuildList& list, const std::string& current) {
    const auto& entries = list.entries();
    if (entries.size() < 2) return {};
    // The search starts at 1 to pass over the start screen, and the last level wraps to the first.
    // With entries start, A, B: A gives B, B gives A, and a scene that is not a listed level gives
    // A. Fewer than two entries give an empty name, which the caller must check.
    for (size_t i = 1; i < entries.size(); ++i)
        if (entries[i].name == current) return entries[i + 1 < entries.size() ? i + 1 : 1].name;
    return entries[1].name;
}

// Log lines on standard output, one per message: "[info] text", optionally prefixed with the
// frame number and the game clock.
class StdoutLog {
public:
    explicit StdoutLog(bool logFrames) {
        // The default sink is switched off so that messages are printed in this class's format by
        // the sink added next.
        Debug::SetDefaultSinkEnabled(false);
        key_ = Debug::AddSink([logFrames](const LogEntry& e) {
            if (logFrames)
                std::printf("[%d %s] ", Time::frameCount(), Format("{0:0.000}", Time::timeAsDouble()).c_str());
            std::printf("[%s] %s\n", LogTypeName(e.type), e.message.c_str());
            std::fflush(stdout);
        });
    }
    // The sink is removed by the key AddSink returned. Both entry points create the log first, so
    // it is destroyed last and still prints what the host logs while it is torn down.
    ~StdoutLog() { Debug::RemoveSink(key_); }

private:
    int key_;
};

GameHostOptions HostOptions(const std::optional<std::string>& assetsDir, const std::optional<std::string>& dataDir,
                            const std::optional<std::string>& cloudDir) {
    GameHostOptions host;
    // Only folders that were given are set; the others keep the defaults of GameHostOptions.
    if (assetsDir) host.assetsDir = *assetsDir;
    if (dataDir) host.dataDir = *dataDir;
    if (cloudDir) host.cloudDir = *cloudDir;
    return host;
}

std::string StateHashText(uint64_t hash) {
    // Sixteen hex digits and the terminating zero. Leading zeros are kept, so 255 prints as
    // 00000000000000ff and hashes have equal length.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

// The physics, navigation and quality settings of the assets folder, read and checked before anything
// runs: a bad file stops the program with its reason instead of being ignored.
bool LoadSettingsFiles() {
    // With an error code, exists reports trouble as false instead of throwing. A missing file is
    // no error: its settings are left as they are, and only a file that exists and fails to load
    // returns false.
    std::error_code ec;
    fs::path physics = AssetRegistry::Root() / "physics.json";
    if (fs::exists(physics, ec)) {
        std::string error = Physics::LoadSettings(physics.string());
        if (!error.empty()) {
            Debug::LogError("Physics settings not loaded: " + error);
            return false;
        }
    }
    fs::path navigation = AssetRegistry::Root() / "navigation.json";
    if (fs::exists(navigation, ec)) {
        // Loaded into a local first, so the navigation mesh gets new settings only after the whole
        // file was accepted.
        NavMeshBuildSettings settings;
        std::string error;
        if (!NavMeshBuildSettings::LoadFile(navigation.string(), settings, error)) {
            Debug::LogError("Navigation settings not loaded: " + error);
            return false;
        }
        NavMesh::SetSettings(settings);
    }
    fs::path quality = AssetRegistry::Root() / "quality.json";
    if (fs::exists(quality, ec)) {
        std::string error = QualitySettings::LoadFile(quality.string());
        if (!error.empty()) {
            Debug::LogError("Quality settings not loaded: " + error);
            return false;
        }
    }
    return true;
}

}  // namespace

int RunScene(const RunOptions& options) {
    StdoutLog log(options.logFrames);
    Orvane::Core::TouchStickManager::FORCE_USAGE = options.mouseAsTouch;
    SimulatedInput simulated;
    std::optional<InputScript> script;
    if (!options.inputFile.empty()) {
        try {
            // A script that cannot be loaded ends the run with 2 before any host or engine exists.
            script = InputScript::LoadFile(options.inputFile);
        } catch (const std::exception& e) {
            Debug::LogError(e.what());
            return 2;
        }
    }

    GameHostOptions wiring = HostOptions(options.assetsDir, options.dataDir, options.cloudDir);
    wiring.seed = options.seed;
    wiring.input = &simulated;
    // The hook refers to script and simulated, which are declared before the host and so outlive
    // it. The frame count picks which script entries apply.
    wiring.beforeInput = [&] {
        if (script) script->ApplyFrame(Time::frameCount(), simulated);
    };
    GameHost host(std::move(wiring));
    Engine& engine = host.engine();

    int status = 0;
    std::error_code ec;
    std::string name = BuildList::SceneNameOf(options.sceneFile);
    // The file is listed under its own scene name so that LoadSceneNow can find it by that name
    // below.
    host.buildList().AddFile(name, options.sceneFile);
    if (!host.buildListUsable() || !LoadSettingsFiles()) {
        status = 1;
    } else if (!fs::is_regular_file(options.sceneFile, ec)) {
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
        // The frames are stepped even when the capture could not start; status then stays 3 and
        // the write is skipped.
        for (int i = 0; i < options.frames; ++i) engine.Step(options.dt);
        if (!options.screenshot.empty() && status == 0 && !capture.Write(options.screenshot, error)) {
            Debug::LogError("cannot write the screenshot: " + error);
            status = 3;
        }
    }
    engine.Quit();
    return status;
}

int Play(const PlayOptions& options) {
    StdoutLog log(false);
    // Trying the phone's controls at a desk: the touch stick stands in for the keyboard.
    Orvane::Core::TouchStickManager::FORCE_USAGE = options.mouseAsTouch;
    // Headless play reads a simulated input, which the autoplay bot taps on.
    const bool windowed = options.screenshot.empty() && !options.headless && DisplayAvailable();
    SimulatedInput simulated;
    std::optional<Autoplay> bot;
    if (options.autoplay) bot.emplace(windowed ? nullptr : &simulated);

    GameHostOptions wiring = HostOptions(options.assetsDir, options.dataDir, options.cloudDir);
    wiring.seed = options.seed;
    if (!windowed) wiring.input = &simulated;
    // The hook holds the optional itself, not the bot inside it, so a bot put in place for a later
    // game is used without wiring the host again.
    wiring.beforeInput = [&bot] {
        if (bot) bot->Frame();
    };
    wiring.scenes = GameHostOptions::Scenes::Required;
    GameHost host(std::move(wiring));
    Engine& engine = host.engine();

    int status = 0;
    std::string scene = options.scene.empty() ? host.buildList().NameAt(0) : options.scene;
    bool settingsLoaded = host.buildListUsable() && LoadSettingsFiles();
    if (settingsLoaded && options.quality) QualitySettings::SetQualityLevel(*options.quality);
    if (!settingsLoaded) {
        status = 1;
    } else if (options.quality &&
               (*options.quality < 0 || *options.quality >= static_cast<int>(QualitySettings::levels().size()))) {
        Debug::LogError("--quality " + std::to_string(*options.quality) + ": the levels are 0 to " +
                        std::to_string(QualitySettings::levels().size() - 1));
        status = 1;
    } else if (scene.empty()) {
        Debug::LogError("no scene is playable: the build list is empty");
        status = 1;
    } else if (!engine.LoadSceneNow(scene)) {
        status = 1;
    } else if (!options.screenshot.empty()) {
        OffscreenCapture capture;
        std::string error;
        if (!capture.Start(1280, 720, error)) {
            Debug::LogError("cannot draw for --screenshot: " + error);
            status = 3;
        } else {
            // Without --frames the count is 0; one frame is stepped so that something has been
            // drawn to write.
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
        // The audio system was given a raw pointer, so it must let go before the unique_ptr
        // destroys the back end at the end of this block.
        AudioSystem::SetBackend(nullptr);
        // A status other than 0 means the window did not run, and it is kept instead of the bot's
        // code.
        if (bot && status == 0) {
            bot->TimeUp();  // closed before an outcome
            status = bot->exitCode();
        }
    } else {
        if (!bot)
            std::printf(
                "busdefense: %s, so the game runs headless for %g s with no one at the controls and "
                "nothing to see.\n  To play, start it in a desktop session (a display); to watch the bot "
                "play here, add --autoplay.\n",
                options.headless ? "--headless was given" : "there is no display", options.seconds);
        // The division is cut to whole frames: 900 s at 0.02 s is 45000 frames, and 1 s at 0.3 s
        // is 3. With a bot this is the limit for each game, not for the whole run.
        int frames = static_cast<int>(options.seconds / options.dt);
        for (int game = 1;; ++game) {
            for (int i = 0; i < frames && !(bot && bot->finished()); ++i) engine.Step(options.dt);
            if (!bot) break;
            // Does nothing when the bot already has an outcome; otherwise it finishes the bot as
            // unfinished, so the exit code read next is final.
            bot->TimeUp();
            status = bot->exitCode();
            // Games count from 1, so --games 3 stops after the third. A lost game still leads to
            // the next, but an unfinished one ends the run, and the status is that of the last
            // game played.
            if (game >= options.games || status == Autoplay::EXIT_UNFINISHED) break;
            // The next level in turn, in the same engine: what a long session leaves behind shows.
            std::printf("[soak] game %d: %d objects alive, resident %ld kB\n", game, ObjectRegistry::LiveCount(),
                        ResidentKilobytes());
            std::fflush(stdout);
            Scene* active = SceneManager::GetActiveScene();
            std::string next = NextLevel(host.buildList(), active ? active->name() : scene);
            // A new bot starts with clean wave counts and no outcome; the old one would stay
            // finished and never tap again.
            bot.emplace(&simulated);
            if (next.empty() || !engine.LoadSceneNow(next)) {
                status = 1;
                break;
            }
        }
        if (!bot)
            std::printf("busdefense: ran %g s headless in scene %s; saves are in %s\n", options.seconds, scene.c_str(),
                        host.dataFolder().empty() ? "memory only" : host.dataFolder().string().c_str());
    }
    // The hash is taken before Quit, while the engine still holds the state of the last frame.
    if (options.stateHash)
        Debug::Log(Format("state hash {0} after {1} frames", StateHashText(StateHash(engine)), Time::frameCount()));
    engine.Quit();
    return status;
}

}  // namespace busdefense
