// The hotspot behaviour that changes the pointer's cursor image while the pointer is over the
// hotspot (and, when the hotspot's trigger limits the distance, the player is near enough).
#pragma once

#include "engine/core/math/vector2.h"
#include "engine/render/texture_2d.h"
#include "framework/input/hp_behaviour.h"

namespace Orvane::Core {

class HPCursor : public IHPBehaviour<HPCursor> {
    ENGINE_OBJECT(HPCursor, IHPBehaviour<HPCursor>)
public:
    struct Data : HPData {
        engine::Ref<engine::Texture2D> mouseOverCursor;
        // The image's click point, in its pixels from the top-left corner.
        engine::Vector2 cursorPosition;

        template <class V> void Reflect(V& v) {
            v("enabled", enabled);
            v("mouseOverCursor", mouseOverCursor);
            v("cursorPosition", cursorPosition);
        }
    };

    Data data;

    void HotspotMouseEnter() override;
    void HotspotMouseExit() override;
    void HotspotMouseOver() override;
};

}  // namespace Orvane::Core
