// Components that can refuse a pointer hit on the UI below them (groups, masks, images with an
// alpha threshold).
#pragma once

#include "engine/core/math/vector2.h"

namespace engine {

class Camera;

class ICanvasRaycastFilter {
public:
    virtual ~ICanvasRaycastFilter() = default;
    virtual bool IsRaycastLocationValid(Vector2 screenPoint, Camera* eventCamera) const = 0;
};

}  // namespace engine
