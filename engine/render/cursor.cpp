// The pointer cursor's state, shared by the renderer that draws its image and the window.
#include "engine/render/cursor.h"

#include "engine/input/input.h"
#include "engine/render/texture_2d.h"

namespace engine {

namespace {

struct CursorState {
    Ref<Texture2D> texture;
    Vector2 hotspot;
    bool visible = true;
    CursorLockMode lock = CursorLockMode::None;
};

CursorState& State() {
    static CursorState state;
    return state;
}

}  // namespace

void Cursor::SetCursor(Texture2D* texture, Vector2 hotspot) {
    State().texture = texture;
    State().hotspot = texture ? hotspot : Vector2{};
}

Texture2D* Cursor::texture() { return State().texture.Get(); }
Vector2 Cursor::hotspot() { return State().hotspot; }
bool Cursor::visible() { return State().visible; }
void Cursor::SetVisible(bool visible) { State().visible = visible; }
CursorLockMode Cursor::lockState() { return State().lock; }
void Cursor::SetLockState(CursorLockMode mode) { State().lock = mode; }

bool Cursor::DrawnRect(float& x, float& y, float& width, float& height) {
    const CursorState& s = State();
    Texture2D* image = s.texture.Get();
    if (!image || !s.visible || s.lock == CursorLockMode::Locked || !Input::mousePresent) return false;
    const Vector3 mouse = Input::mousePosition();
    width = static_cast<float>(image->width());
    height = static_cast<float>(image->height());
    // The hotspot counts down from the image's top edge; the screen counts up.
    x = mouse.x - s.hotspot.x;
    y = mouse.y - (height - s.hotspot.y);
    return true;
}

void Cursor::Reset() { State() = CursorState{}; }

}  // namespace engine
