// Reading the orbit input from the engine's input facade.
#include "framework/camera/orbit_input.h"

#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/render/cursor.h"
#include "engine/render/screen.h"

namespace Orvane::Camera {

using engine::Input;
using engine::Vector2;

// Turns finger or mouse movement into one scaled turning step, so that callers need not know which
// device it came from. The lock check comes first and the touches next, leaving the mouse for
// frames without fingers. Both results scale with the time scale, so a game paused at 0 does not
// turn the view.
Vector2 OrbitInputReader::Read(int mode, Vector2 sensitivity, bool& cursorLock) {
    const bool locked = engine::Cursor::lockState() != engine::CursorLockMode::None;
    if (locked != cursorLock) {
        cursorLock = locked;
        return Vector2(0, 0);
    }
    const float scale = engine::Time::timeScale();
    const int fingers = Input::touchCount();
    if (fingers > 0) {
        const float width = static_cast<float>(engine::Screen::width());
        const float height = static_cast<float>(engine::Screen::height());
        for (int i = 0; i < fingers; ++i) {
            const engine::Touch touch = Input::GetTouch(i);
            if (touch.phase != engine::TouchPhase::Moved) continue;
            if (!MOBILE_RECT.Contains(Vector2(touch.position.x / width, touch.position.y / height))) continue;
            // The first moving finger inside the area decides alone. Dividing by the screen size
            // makes swipes independent of resolution: 100 of 1000 pixels at sensitivity 2 gives 2.
            return Vector2(touch.deltaPosition.x / width * sensitivity.x, touch.deltaPosition.y / height * sensitivity.y) *
                   (10 * scale);
        }
        return Vector2(0, 0);
    }
    const bool held = mode <= 0 || Input::GetMouseButton(mode - 1);
    if (!held) return Vector2(0, 0);
    return Vector2(Input::GetAxisRaw(INPUT_MOUSE_X) * sensitivity.x, Input::GetAxisRaw(INPUT_MOUSE_Y) * sensitivity.y) *
           scale;
}

float OrbitInputReader::Scroll() { return Input::GetAxisRaw(INPUT_MOUSE_W); }

}  // namespace Orvane::Camera
