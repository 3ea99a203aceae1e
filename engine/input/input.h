// The Input facade gameplay code queries: keys, mouse, axes and touches as latched for the
// current frame. The engine calls BeginFrame once per frame (step 2 of the frame), which polls
// the back end and latches what went down or up since the previous frame.
//
// Nothing is lost between frames: a key pressed and released between two BeginFrame calls
// (seen through the back end's events) reads as down on the first frame and up on the next, and
// a finger that touches and lifts between two frames reads Began, then Ended. When several
// changes of one key or finger arrive together, each later one waits for the following frame.
#pragma once

#include <string_view>

#include "engine/core/math/vector2.h"
#include "engine/core/math/vector3.h"
#include "engine/input/input_backend.h"
#include "engine/input/key_code.h"
#include "engine/input/touch.h"

namespace engine {

class Input {
public:
    // The back end is not owned and must outlive its use; none means nothing is pressed (held
    // keys read as released and fingers as canceled on the next frame). Copies the back end's
    // mousePresent and touchSupported into the flags below.
    static void SetBackend(IInputBackend* backend);
    static IInputBackend* GetBackend();
    // Forgets the back end and every latched state, axis and logged name; flags to defaults.
    static void Reset();

    static void BeginFrame(float unscaledDeltaTime);

    // Keys; mouse buttons are also the keys Mouse0..Mouse6. An unknown code or name reads false
    // (an unknown name is logged once).
    static bool GetKey(KeyCode code);
    static bool GetKey(int code);
    static bool GetKey(std::string_view name);
    static bool GetKeyDown(KeyCode code);
    static bool GetKeyDown(int code);
    static bool GetKeyDown(std::string_view name);
    static bool GetKeyUp(KeyCode code);
    static bool GetKeyUp(int code);
    static bool GetKeyUp(std::string_view name);
    static bool anyKey();
    static bool anyKeyDown();

    // Buttons 0 left, 1 right, 2 middle (up to 6).
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    // Screen pixels, origin bottom-left, z = 0.
    static Vector3 mousePosition();
    static Vector2 mouseScrollDelta();

    // "Horizontal" (a/d, left/right arrows) and "Vertical" (s/w, down/up arrows) move towards
    // the keys' direction at 3 units/s, fall back to 0 at 3 units/s, snap through 0 when the
    // direction reverses, and read 0 inside a dead zone of 0.001. "Mouse X"/"Mouse Y" are the
    // mouse movement of this frame in pixels times 0.1, "Mouse ScrollWheel" the vertical scroll
    // times 0.1. An unknown name logs an error once and reads 0.
    static float GetAxis(std::string_view name);
    // Keys give -1, 0 or 1 without smoothing; mouse axes as GetAxis.
    static float GetAxisRaw(std::string_view name);
    // Axes read 0 and keys released until the next frame; keys still held do not give a new
    // down afterwards.
    static void ResetInputAxes();

    // Fingers in the order they touched.
    static int touchCount();
    // An index out of range logs an error and gives a default Touch.
    static Touch GetTouch(int index);

    static inline bool touchSupported = true;
    static inline bool mousePresent = true;
    // The first finger down also acts as the left mouse button and moves the mouse.
    static inline bool simulateMouseWithTouches = true;
};

}  // namespace engine
