// Masks as pointer filters.
#include "engine/ui/mask.h"

#include "engine/core/game_object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_transform_utility.h"

namespace engine {

// Turns two masking components into pointer filters that refuse screen points outside the rect on
// their own object. Awake adds that rect when it is missing. A disabled filter accepts every
// point, so switching a mask off does not block input to the UI below it.
ENGINE_DEFINE_TYPE(Mask, "Mask") {}
ENGINE_DEFINE_TYPE(RectMask2D, "RectMask2D") {}

void Mask::Awake() { RequireRectTransform(gameObject()); }

RectTransform* Mask::rectTransform() const { return GetComponent<RectTransform>(); }

Graphic* Mask::graphic() const { return GetComponent<Graphic>(); }

bool Mask::MaskEnabled() const { return isActiveAndEnabled() && graphic(); }

bool Mask::IsRaycastLocationValid(Vector2 screenPoint, Camera* eventCamera) const {
    if (!isActiveAndEnabled()) return true;
    return RectTransformUtility::RectangleContainsScreenPoint(rectTransform(), screenPoint, eventCamera);
}

void RectMask2D::Awake() { RequireRectTransform(gameObject()); }

bool RectMask2D::IsRaycastLocationValid(Vector2 screenPoint, Camera* eventCamera) const {
    if (!isActiveAndEnabled()) return true;
    // Padding counts for the pointer too: a point inside the rect but within a positive padding
    // border is refused.
    return RectTransformUtility::RectangleContainsScreenPoint(GetComponent<RectTransform>(), screenPoint, eventCamera,
                                                              padding);
}

}  // namespace engine
