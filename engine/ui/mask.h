// Clipping: the UI below a mask is only seen, and only takes the pointer, inside the mask's
// rect. Mask clips by its own graphic (drawn or not); RectMask2D by its rect alone.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math/vector4.h"
#include "engine/ui/raycast_filter.h"

namespace engine {

class Graphic;
class RectTransform;

class Mask : public Behaviour, public ICanvasRaycastFilter {
    ENGINE_OBJECT(Mask, Behaviour)
public:
    bool showMaskGraphic = true;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("showMaskGraphic", showMaskGraphic);
    }

    void Awake() override;
    RectTransform* rectTransform() const;
    Graphic* graphic() const;
    // Masking needs the graphic that gives its shape.
    bool MaskEnabled() const;

    bool IsRaycastLocationValid(Vector2 screenPoint, Camera* eventCamera) const override;
};

class RectMask2D : public Behaviour, public ICanvasRaycastFilter {
    ENGINE_OBJECT(RectMask2D, Behaviour)
public:
    // Left, bottom, right, top: shrinks the clipping rect.
    Vector4 padding;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("padding", padding);
    }

    void Awake() override;
    bool IsRaycastLocationValid(Vector2 screenPoint, Camera* eventCamera) const override;
};

}  // namespace engine
