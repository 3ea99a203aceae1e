// The cursor action.
#include "framework/catalogue/cursor_action.h"

namespace Orvane::Core {

ENGINE_DEFINE_TYPE(ActionCursor, "Orvane.Core.ActionCursor") {}

bool ActionCursor::InstantExecute(engine::GameObject* invoker, const ActionArray&, int) {
    // A texture that reads as none restores the system cursor.
    if (changeTexture) engine::Cursor::SetCursor(texture.GetValue(invoker).Get(), hotspot);
    if (changeCursorLock) engine::Cursor::SetLockState(cursorLockMode);
    if (changeVisibility) engine::Cursor::SetVisible(isVisible);
    return true;
}

}  // namespace Orvane::Core
