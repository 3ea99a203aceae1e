// The pointer picture: a texture with its hotspot chosen by game code, or the system's arrow. A
// window shows the latest choice when it presents a frame; without a window the choice is only
// kept (phones have no pointer to draw).
#pragma once

#include <cstdint>

#include "engine/core/math/vector2.h"
#include "engine/core/object.h"
#include "engine/render/texture_2d.h"

namespace engine {

class Cursor {
public:
    // `hotspot` is the pixel of the picture that points, from its top-left corner. None: the
    // system arrow again.
    static void SetCursor(Texture2D* texture, Vector2 hotspot = {});
    static Texture2D* texture();
    static Vector2 hotspot();
    // Counts the choices made, so that a window applies each one once.
    static uint64_t changes();
    static void Reset() { SetCursor(nullptr); }
};

}  // namespace engine
