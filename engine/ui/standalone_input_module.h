// The input module for mouse, touch and keyboard: touches when fingers are down (each by its
// finger id; a finger that lifts leaves what it was over), else the mouse buttons (ids -1, -2,
// -3) sharing one position and hit; submit and cancel keys go to the selected object, and the
// selected object gets an update every frame.
#pragma once

#include <vector>

#include "engine/input/key_code.h"
#include "engine/ui/input_module.h"

namespace engine {

class StandaloneInputModule : public PointerInputModule {
    ENGINE_OBJECT(StandaloneInputModule, PointerInputModule)
public:
    std::vector<KeyCode> submitKeys{KeyCode::Return, KeyCode::KeypadEnter};
    std::vector<KeyCode> cancelKeys{KeyCode::Escape};
    // Runs even when nothing has happened yet (there is no other module to hand over to here,
    // so this only matters to subclasses that decide otherwise).
    bool forceModuleActive = false;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("submitKeys", submitKeys);
        v("cancelKeys", cancelKeys);
        v("forceModuleActive", forceModuleActive);
    }

    void Process() override;

protected:
    // Each answers whether the event was used.
    bool SendUpdateEventToSelectedObject();
    bool SendSubmitEventToSelectedObject();
    // False when no finger is down.
    bool ProcessTouchEvents();
    void ProcessMouseEvent();
};

}  // namespace engine
