/*
 * Answers time queries from the state of the running Engine, or from a static fallback without
 * one, with time and deltaTime switching to the fixed clock inside a fixed step.
 */
#include "engine/core/time.h"

#include <algorithm>

#include "engine/core/engine.h"

namespace engine {

TimeState& Time::State() {
    // Shared by all calls made without an engine, so a value set then is read back until an engine
    // runs.
    static TimeState fallback;
    Engine* e = Engine::Current();
    return e ? e->time() : fallback;
}

float Time::time() { return static_cast<float>(timeAsDouble()); }
double Time::timeAsDouble() {
    const TimeState& s = State();
    return s.inFixedTimeStep ? s.fixedTime : s.time;
}
float Time::deltaTime() {
    const TimeState& s = State();
    return static_cast<float>(s.inFixedTimeStep ? s.fixedDeltaTime : s.deltaTime);
}
float Time::unscaledTime() { return static_cast<float>(State().unscaledTime); }
double Time::unscaledTimeAsDouble() { return State().unscaledTime; }
float Time::unscaledDeltaTime() { return static_cast<float>(State().unscaledDeltaTime); }
float Time::fixedTime() { return static_cast<float>(State().fixedTime); }
float Time::fixedDeltaTime() { return static_cast<float>(State().fixedDeltaTime); }
// A request of 0 or less becomes 0.0001 s, so the step stays positive.
void Time::SetFixedDeltaTime(float seconds) { State().fixedDeltaTime = std::max(0.0001f, seconds); }
float Time::maximumDeltaTime() { return static_cast<float>(State().maximumDeltaTime); }
void Time::SetMaximumDeltaTime(float seconds) { State().maximumDeltaTime = std::max(0.0001f, seconds); }
float Time::timeScale() { return State().timeScale; }
void Time::SetTimeScale(float scale) { State().timeScale = std::max(0.0f, scale); }
int Time::frameCount() { return static_cast<int>(State().frameCount); }
bool Time::inFixedTimeStep() { return State().inFixedTimeStep; }

}  // namespace engine
