// The two things the program does: play the game, and run one scene for a number of frames.
#pragma once

#include <optional>
#include <string>

namespace busdefense {

struct RunOptions {
    std::string sceneFile;
    int frames = 1;
    double dt = 0.02;
    std::string inputFile;
    std::optional<std::string> dataDir;
    std::optional<std::string> assetsDir;
    bool logFrames = false;
    int seed = 1;
    std::optional<std::string> cloudDir;
    std::string screenshot;  // a PNG of the last frame, drawn off screen at 1280x720
    bool mouseAsTouch = false;  // phone controls: the player reads the touch stick
};

struct PlayOptions {
    std::string scene;
    bool headless = false;
    bool autoplay = false;
    static constexpr double AUTOPLAY_SECONDS = 900;
    double seconds = 120;  // headless; autoplay stops earlier at the level's outcome
    std::string screenshot;  // with frames: draw off screen and write the last frame as a PNG
    int frames = 0;
    std::optional<int> quality;  // a quality level other than the settings file's current one
    bool mouseAsTouch = false;
    double dt = 0.02;
    std::optional<std::string> dataDir;
    std::optional<std::string> assetsDir;
    std::optional<std::string> cloudDir;
    std::optional<int> seed;  // unset: the random source keeps its default state
    bool stateHash = false;  // log a fingerprint of every transform and variable at the end
    // Headless autoplay: games played in one run, each finished level followed by the next level of
    // the build list in turn (a soak; each game reports the objects alive and resident memory).
    int games = 1;
};

int RunScene(const RunOptions& options);
int Play(const PlayOptions& options);

}  // namespace busdefense
