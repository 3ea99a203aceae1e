// A UI picture from a sprite: stretched, sliced by the sprite's borders, tiled or partly filled.
// An override sprite (set at run time, never saved) shows in place of the authored one.
#pragma once

#include "engine/render/sprite.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout_interfaces.h"
#include "engine/ui/raycast_filter.h"

namespace engine {

class Image : public MaskableGraphic, public ILayoutElement, public ICanvasRaycastFilter {
    ENGINE_OBJECT(Image, MaskableGraphic)
public:
    enum class Type : int { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
    enum class FillMethod : int { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };

    Ref<Sprite> sprite;
    Type type = Type::Simple;
    bool preserveAspect = false;
    bool fillCenter = true;
    FillMethod fillMethod = FillMethod::Radial360;
    bool fillClockwise = true;
    int fillOrigin = 0;
    float pixelsPerUnitMultiplier = 1.0f;
    // Pixels whose alpha is below this do not take the pointer (0: the whole rect does).
    float alphaHitTestMinimumThreshold = 0.0f;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("sprite", sprite);
        v("type", type);
        v("preserveAspect", preserveAspect);
        v("fillCenter", fillCenter);
        v("fillMethod", fillMethod);
        v("fillAmount", fillAmount_);
        v("fillClockwise", fillClockwise);
        v("fillOrigin", fillOrigin);
        v("pixelsPerUnitMultiplier", pixelsPerUnitMultiplier);
        v("alphaHitTestMinimumThreshold", alphaHitTestMinimumThreshold);
    }

    // Always within 0..1, whatever was written.
    float fillAmount() const { return Mathf::Clamp01(fillAmount_); }
    void SetFillAmount(float value) { fillAmount_ = Mathf::Clamp01(value); }

    Sprite* overrideSprite() const;  // the override when set, else the sprite
    void SetOverrideSprite(Sprite* value) { overrideSprite_ = value; }
    Sprite* activeSprite() const { return overrideSprite(); }
    bool hasBorder() const;
    // Sprite pixels per canvas unit.
    float pixelsPerUnit() const;

    // Sizes the rect to the sprite's pixels.
    void SetNativeSize();

    float GetMinWidth() const override { return 0.0f; }
    float GetPreferredWidth() const override;
    float GetFlexibleWidth() const override { return -1.0f; }
    float GetMinHeight() const override { return 0.0f; }
    float GetPreferredHeight() const override;
    float GetFlexibleHeight() const override { return -1.0f; }

    bool IsRaycastLocationValid(Vector2 screenPoint, Camera* eventCamera) const override;

private:
    float fillAmount_ = 1.0f;
    Ref<Sprite> overrideSprite_;
};

// A UI picture straight from a texture, showing the part uvRect selects.
class RawImage : public MaskableGraphic {
    ENGINE_OBJECT(RawImage, MaskableGraphic)
public:
    Ref<Texture2D> texture;
    RectData uvRect{0, 0, 1, 1};

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("texture", texture);
        v("uvRect", uvRect);
    }

    void SetNativeSize();
};

}  // namespace engine
