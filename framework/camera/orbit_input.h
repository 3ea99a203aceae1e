// The turning input of the orbiting and first-person cameras: a finger moving over the right
// half of the screen, or the mouse (while its button is held, or always).
#pragma once

#include "engine/core/math/rect.h"
#include "engine/core/math/vector2.h"

namespace Orvane::Camera {

struct OrbitInputReader {
    static constexpr const char* INPUT_MOUSE_X = "Mouse X";
    static constexpr const char* INPUT_MOUSE_Y = "Mouse Y";
    static constexpr const char* INPUT_MOUSE_W = "Mouse ScrollWheel";
    // Where on the screen touches orbit the camera, normalised (the right half).
    static constexpr engine::Rect MOBILE_RECT{0.5f, 0.0f, 0.5f, 1.0f};

    // This frame's (yaw, pitch) change. While fingers are on the screen only they count (the
    // first finger also moves the simulated mouse); without fingers the mouse does.
    // `mode`: 0 moving the mouse, 1 to 3 holding the left, right or middle button. `cursorLock`
    // is the lock state the caller saw last: in the frame in which it changes the input is
    // ignored (locking or freeing the pointer moves it), and it is brought up to date.
    static engine::Vector2 Read(int mode, engine::Vector2 sensitivity, bool& cursorLock);
    // The scroll wheel of this frame.
    static float Scroll();
};

}  // namespace Orvane::Camera
