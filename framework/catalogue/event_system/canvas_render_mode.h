// Makes the canvas on its object follow the general settings' render mode, seen through the
// hooked camera (or the main camera when none is hooked).
#pragma once

#include "engine/core/component.h"

namespace Orvane::Core {

class CanvasRenderMode : public engine::Behaviour {
    ENGINE_OBJECT(CanvasRenderMode, engine::Behaviour)
public:
    void Awake() override;
};

}  // namespace Orvane::Core
