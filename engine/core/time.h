// The clocks of the frame loop. Values belong to the running Engine; without one they read as
// the defaults.
#pragma once

#include <cstdint>

namespace engine {

struct TimeState {
    double time = 0;  // game clock: scaled seconds since start
    double unscaledTime = 0;  // real seconds since start
    double deltaTime = 0;  // scaled frame time
    double unscaledDeltaTime = 0;
    double fixedTime = 0;
    double fixedDeltaTime = 0.02;
    double maximumDeltaTime = 1.0 / 3.0;  // most game time that the fixed steps catch up per frame
    float timeScale = 1;
    uint64_t frameCount = 0;
    bool inFixedTimeStep = false;
};

class Time {
public:
    // In a fixed step these answer the fixed clock and step, as behaviours expect.
    static float time();
    static double timeAsDouble();
    static float deltaTime();
    static float unscaledTime();
    static double unscaledTimeAsDouble();
    static float unscaledDeltaTime();
    static float realtimeSinceStartup() { return unscaledTime(); }
    static float fixedTime();
    static float fixedDeltaTime();
    static void SetFixedDeltaTime(float seconds);
    static float maximumDeltaTime();
    static void SetMaximumDeltaTime(float seconds);
    static float timeScale();
    static void SetTimeScale(float scale);  // negative scales are clamped to 0
    static int frameCount();
    static bool inFixedTimeStep();

    static TimeState& State();
};

}  // namespace engine
