// The layered time scale: each layer (0 for actions, 200+ for windows) asks for a scale, the
// smallest wins, and the physics step follows it. Layers may ease to their scale over time.
#pragma once

#include <map>

#include "framework/core/singleton.h"

namespace Orvane::Core {

class TimeManager : public Singleton<TimeManager> {
    ENGINE_OBJECT(TimeManager, Singleton<TimeManager>)
public:
    static constexpr int LAYER_DEFAULT = 0;
    static constexpr float PHYSICS_TIMESTEP = 0.02f;

    // One layer's request; times are on the game clock.
    struct TimeData {
        float to = 1;
        float from = 1;
        float duration = 0;
        float startTime = 0;

        TimeData() = default;
        TimeData(float to, float from, float duration, float startTime)
            : to(to), from(from), duration(duration), startTime(startTime) {}

        // `to`, or the smooth step from `from` to `to` over `duration`.
        float Get() const;
    };

    std::map<int, TimeData> timeScales;
    float iterateTime = 0;  // until this game time the scale is recomputed every frame

    void SetTimeScale(float timeScale, int layer = LAYER_DEFAULT);
    void SetSmoothTimeScale(float timeScale, float duration, int layer = LAYER_DEFAULT);

    void Update() override;

private:
    void RecalculateTimeScale();
    bool settling_ = false;
};

}  // namespace Orvane::Core
