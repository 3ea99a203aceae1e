/*
 * Turns an animation event received by the component into one log line: an event without a record
 * or below the minimum weight is dropped, the rest are formatted with object, function and clip,
 * and the object's position is appended on request.
 */
#include "engine/animation/animation_event_log.h"

#include "engine/core/debug.h"
#include "engine/core/format.h"
#include "engine/core/game_object.h"

namespace engine {

ENGINE_DEFINE_TYPE(AnimationEventLog, "AnimationEventLog") {}

void AnimationEventLog::OnAnimationEvent(const AnimationEventInfo& info) {
    if (!info.event || info.weight < minWeight) return;
    std::string line = Format("{0}: {1} ({2}, weight {3:0.##})", gameObject()->name, info.event->functionName,
                              info.clip ? info.clip->name : std::string("?"), info.weight);
    if (logPosition) {
        Vector3 p = transform()->position();
        line += Format(" at ({0:0.00}, {1:0.00}, {2:0.00})", p.x, p.y, p.z);
    }
    Debug::Log(line, this);
}

}  // namespace engine
