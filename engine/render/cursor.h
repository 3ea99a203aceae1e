// The pointer cursor: its image (drawn by the renderer over everything, at the mouse, with its
// click point on the mouse position), whether it shows, and whether it is locked or confined.
// The window hides the system cursor while an image is set or the cursor is hidden or locked.
#pragma once

#include "engine/core/math/vector2.h"
#include "engine/core/object.h"

namespace engine {

class Texture2D;

// Stored as numbers in game data, hence the fixed values.
enum class CursorLockMode : int { None = 0, Locked = 1, Confined = 2 };

class Cursor {
public:
    // None restores the system cursor. `hotspot` is the click point in the image's pixels from
    // its top-left corner.
    static void SetCursor(Texture2D* texture, Vector2 hotspot);
    static Texture2D* texture();
    static Vector2 hotspot();

    static bool visible();
    static void SetVisible(bool visible);
    static CursorLockMode lockState();
    static void SetLockState(CursorLockMode mode);

    // Where the image is drawn this frame, in screen pixels (origin bottom-left): false when
    // nothing is drawn (no image, hidden, locked, or no mouse).
    static bool DrawnRect(float& x, float& y, float& width, float& height);

    // The system cursor, visible, unlocked (tests).
    static void Reset();
};

}  // namespace engine
