// Short-lived texts above objects in the world: a copy of the floating-message template under
// the target, facing the camera, closed and destroyed on its own real-time schedule.
#pragma once

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/math/color.h"
#include "engine/core/math/vector3.h"
#include "engine/core/routine.h"
#include "engine/core/transform.h"

namespace Orvane::Messages {

class FloatingMessageManager {
public:
    static constexpr const char* CANVAS_ASSET_PATH = "Orvane/Messages/FloatingMessage";
    static constexpr float TRANSITION_TIME = 0.3f;

    static inline int ANIMATOR_HASH_CLOSE = 0;
    static inline bool INITIALIZED = false;
    static inline engine::Ref<engine::GameObject> PREFAB;

    // The message's instance (none without a template or a target). It removes itself after
    // `duration` seconds of real time, closing during the last TRANSITION_TIME of them.
    static engine::GameObject* Show(const std::string& message, engine::Color color, engine::Transform* target,
                                    engine::Vector3 offset, float duration);
    // Finds the template and the parameter id once (again when the template went away).
    static void RequireInit();

private:
    static engine::Routine MessageRoutine(std::string message, engine::Color color,
                                          engine::Ref<engine::GameObject> instance, float duration);
};

}  // namespace Orvane::Messages
