// The framework's input module: the engine's standalone pointer and keyboard module, able to
// say what each pointer is over so that scripts can ask without handling UI events.
#pragma once

#include "engine/core/game_object.h"
#include "engine/ui/standalone_input_module.h"

namespace Orvane::Core {

class OrvaneStandaloneInputModule : public engine::StandaloneInputModule {
    ENGINE_OBJECT(OrvaneStandaloneInputModule, engine::StandaloneInputModule)
public:
    // The object under the pointer's last event (its current ray result); none when the module
    // has no event for that pointer.
    engine::GameObject* GameObjectUnderPointer(int pointerId) const;
    // The left mouse button's pointer (-1).
    engine::GameObject* GameObjectUnderPointer() const;
};

}  // namespace Orvane::Core
