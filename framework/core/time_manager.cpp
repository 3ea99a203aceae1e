// The layered time scale.
#include "framework/core/time_manager.h"

#include <algorithm>

#include "engine/core/math/mathf.h"
#include "engine/core/time.h"

namespace Orvane::Core {

ENGINE_DEFINE_TYPE(TimeManager, "Orvane.Core.TimeManager") {}

float TimeManager::TimeData::Get() const {
    if (engine::Mathf::Approximately(duration, 0.0f)) return to;
    float t = engine::Mathf::Clamp01((engine::Time::time() - startTime) / duration);
    float s = 3 * t * t - 2 * t * t * t;
    return from + (to - from) * s;
}

void TimeManager::SetTimeScale(float timeScale, int layer) {
    timeScales[layer] = TimeData(timeScale, 1, 0, engine::Time::time());
    RecalculateTimeScale();
}

void TimeManager::SetSmoothTimeScale(float timeScale, float duration, int layer) {
    const float now = engine::Time::time();
    iterateTime = std::max(iterateTime, now + duration);
    auto it = timeScales.find(layer);
    float from = it != timeScales.end() ? it->second.Get() : 1.0f;
    timeScales[layer] = TimeData(timeScale, from, duration, now);
}

void TimeManager::Update() {
    if (engine::Time::time() <= iterateTime) {
        RecalculateTimeScale();
        settling_ = true;
    } else if (settling_) {
        // Once more on the first frame past the eases, so that they end exactly at their
        // targets rather than at the value of their last frame inside the window.
        RecalculateTimeScale();
        settling_ = false;
    }
}

void TimeManager::RecalculateTimeScale() {
    float scale = timeScales.empty() ? 1.0f : 99.0f;
    for (const auto& [layer, data] : timeScales) scale = std::min(scale, data.Get());
    engine::Time::SetTimeScale(scale);
    engine::Time::SetFixedDeltaTime(scale * PHYSICS_TIMESTEP);
}

}  // namespace Orvane::Core
