// Self-sizing rects and per-element layout overrides.
#include "engine/ui/content_size_fitter.h"

#include "engine/ui/layout_utility.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_state.h"

namespace engine {

using ui_detail::UIState;

// Rect sizing driven by the layout pass through SetLayoutHorizontal and SetLayoutVertical, which
// both end in Fit, with a shared count of enabled fitters kept in UIState.
ENGINE_DEFINE_TYPE(ContentSizeFitter, "ContentSizeFitter") {}
ENGINE_DEFINE_TYPE(LayoutElement, "LayoutElement") {}

void ContentSizeFitter::Awake() { RequireRectTransform(gameObject()); }

void ContentSizeFitter::OnEnable() {
    // Must stay paired with the decrement in OnDisable, or the shared count drifts.
    if (UIState* s = UIState::Get()) ++s->layoutControllers;
}

void ContentSizeFitter::OnDisable() {
    if (UIState* s = UIState::Find()) --s->layoutControllers;
}

// Axis 0 is width, 1 is height. An unconstrained axis keeps its current size.
void ContentSizeFitter::Fit(int axis) {
    FitMode mode = axis == 0 ? horizontalFit : verticalFit;
    RectTransform* rt = GetComponent<RectTransform>();
    if (mode == FitMode::Unconstrained || !rt) return;
    float size =
        mode == FitMode::MinSize ? LayoutUtility::GetMinSize(rt, axis) : LayoutUtility::GetPreferredSize(rt, axis);
    rt->SetSizeWithCurrentAnchors(static_cast<RectTransform::Axis>(axis), size);
}

}  // namespace engine
