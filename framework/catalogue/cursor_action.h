// The action on the pointer's cursor: its image and click point, its lock and its visibility,
// each changed only when its flag is set.
#pragma once

#include "engine/core/math/vector2.h"
#include "engine/render/cursor.h"
#include "framework/core/iaction.h"
#include "framework/variables/properties.h"

namespace Orvane::Core {

class ActionCursor : public IAction {
    ENGINE_OBJECT(ActionCursor, IAction)
public:
    using IAction::InstantExecute;

    bool changeTexture = false;
    Variables::Texture2DProperty texture;
    engine::Vector2 hotspot;
    bool changeCursorLock = false;
    engine::CursorLockMode cursorLockMode = engine::CursorLockMode::None;
    bool changeVisibility = false;
    bool isVisible = true;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("changeTexture", changeTexture);
        v("texture", texture);
        v("hotspot", hotspot);
        v("changeCursorLock", changeCursorLock);
        v("cursorLockMode", cursorLockMode);
        v("changeVisibility", changeVisibility);
        v("isVisible", isVisible);
    }

    bool InstantExecute(engine::GameObject* target, const ActionArray& actions, int index) override;
};

}  // namespace Orvane::Core
