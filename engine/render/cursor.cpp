// The chosen pointer picture, kept for the window.
#include "engine/render/cursor.h"

namespace engine {

namespace {

struct Chosen {
    Ref<Texture2D> texture;
    Vector2 hotspot;
    uint64_t changes = 0;
};

Chosen& State() {
    static Chosen chosen;
    return chosen;
}

}  // namespace

void Cursor::SetCursor(Texture2D* texture, Vector2 hotspot) {
    Chosen& chosen = State();
    chosen.texture = texture;
    chosen.hotspot = texture ? hotspot : Vector2{};
    ++chosen.changes;
}

Texture2D* Cursor::texture() { return State().texture.Get(); }

Vector2 Cursor::hotspot() { return State().hotspot; }

uint64_t Cursor::changes() { return State().changes; }

}  // namespace engine
