// The cursor image over a hotspot.
#include "framework/input/hp_cursor.h"

#include "engine/render/cursor.h"

namespace Orvane::Core {

// Swaps the pointer image when the pointer enters the hotspot and clears it on exit; hovering
// repeats that choice from the player's distance.
ENGINE_DEFINE_TYPE(HPCursor, "Orvane.Core.HPCursor") {}

void HPCursor::HotspotMouseEnter() {
    if (!data.enabled || !data.mouseOverCursor) return;
    engine::Cursor::SetCursor(data.mouseOverCursor.Get(), data.cursorPosition);
}

void HPCursor::HotspotMouseExit() {
    if (!data.enabled || !data.mouseOverCursor) return;
    engine::Cursor::SetCursor(nullptr, {});
}

void HPCursor::HotspotMouseOver() {
    if (!data.enabled || !data.mouseOverCursor) return;
    // Decided again on every hover call, so the image follows a player who walks into or out of
    // range while the pointer rests.
    if (IsWithinConstrainedRadius()) HotspotMouseEnter();
    else HotspotMouseExit();
}

}  // namespace Orvane::Core
