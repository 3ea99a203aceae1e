// The autoplay bot of `busdefense play --autoplay`: plays through simulated taps like a player
// would (start screen button, build nodes as money allows), and reports each wave and the outcome.
#pragma once

#include <map>
#include <set>
#include <string>

#include "engine/core/object.h"
#include "engine/input/simulated_input.h"

class Node;
class WaveSpawner2;

namespace engine {
class GameObject;
}

namespace busdefense {

class Autoplay {
public:
    // Exit codes of the program after an autoplay run.
    static constexpr int EXIT_WON = 0;
    static constexpr int EXIT_LOST = 1;
    static constexpr int EXIT_UNFINISHED = 2;

    // Headless, the bot taps through the simulated input; in a window (input == nullptr) it makes
    // the calls a tap would make on buttons and build nodes.
    explicit Autoplay(engine::SimulatedInput* input) : input_(input) {}

    // Once per frame, before the engine latches this frame's input: looks at the game and taps.
    void Frame();
    // The run ended (out of time, or the window closed) before an outcome; nothing once finished.
    void TimeUp();

    bool finished() const { return finished_; }
    int exitCode() const { return exitCode_; }

private:
    void MenuFrame();
    void LevelFrame(WaveSpawner2& spawner);
    void TryBuild();
    void ReportWave(int wave);
    void Finish(int code, const std::string& outcome);
    // A tap where a player would put the finger: pressed now, lifted next frame.
    void TapAt(float x, float y);
    // A tap on a button or a build node; false when it is hidden or off screen.
    bool TapObject(engine::GameObject* object);
    float Global(const char* name) const;
    std::string Stats() const;

    engine::SimulatedInput* input_;
    bool finished_ = false;
    int exitCode_ = EXIT_UNFINISHED;
    bool tapHeld_ = false;

    std::string scene_;
    // The level's spawner, looked for again only when the scene changes or it is gone.
    engine::Ref<WaveSpawner2> spawner_;
    float sceneTime_ = 0;  // unscaled seconds since the current scene became active
    bool menuTapped_ = false;
    float menuTapTime_ = 0;

    bool levelStarted_ = false;
    int waveCount_ = 0;
    int wavesSent_ = 0;
    int wavesReported_ = 0;
    std::set<int> seenEnemies_;
    std::map<int, int> spawnedInWave_;  // wave number (from 1) -> enemies seen
    float killsAtLastReport_ = 0;
    float winTime_ = -1;
    std::map<int, float> nodeTapTime_;  // node instance id -> when it was last tapped
};

}  // namespace busdefense
