// Sliders.
#include "engine/ui/slider.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_transform_utility.h"

namespace engine {

using ui_detail::UIState;

// Keeps a number inside a range and shows it by moving the anchors of a fill and a handle rect.
// Pointer input turns a screen position into a 0..1 fraction, which becomes a value and goes
// through Set, where clamping, the change test, redrawing and the callback happen in that order.
// The grab offset taken on pointer down is reused by the drags that follow.
ENGINE_DEFINE_TYPE(Slider, "Slider") {
    type.Method("set_value", &Slider::SetValue);
    type.Method("set_normalizedValue", &Slider::SetNormalizedValue);
}

namespace {

RectTransform* ParentRect(RectTransform* rt) { return rt ? rt->parentRect() : nullptr; }

}  // namespace

void Slider::OnEnable() {
    Selectable::OnEnable();
    if (UIState* s = UIState::Get()) UIState::Add(s->elements, static_cast<Behaviour*>(this));
    // Brings a loaded value into range without notifying. Set returns early when nothing changes,
    // hence the separate redraw after it.
    Set(value_, false);
    UpdateVisuals();
}

void Slider::OnDisable() {
    if (UIState* s = UIState::Find()) UIState::Remove(s->elements, static_cast<const Behaviour*>(this));
    Selectable::OnDisable();
}

float Slider::ClampValue(float v) const {
    // Sorting the ends lets minValue exceed maxValue, which makes the slider run backwards.
    float lo = Mathf::Min(minValue, maxValue), hi = Mathf::Max(minValue, maxValue);
    float c = Mathf::Clamp(v, lo, hi);
    if (wholeNumbers) c = Mathf::Round(c);
    return c;
}

void Slider::Set(float v, bool sendCallback) {
    float clamped = ClampValue(v);
    if (value_ == clamped) return;
    value_ = clamped;
    UpdateVisuals();
    if (sendCallback) onValueChanged.Invoke(value_);
}

float Slider::normalizedValue() const {
    if (Mathf::Approximately(minValue, maxValue)) return 0.0f;
    return Mathf::InverseLerp(minValue, maxValue, value_);
}

// With a range of 10..20, 0.27 gives 12.7, which wholeNumbers then turns into 13.
void Slider::SetNormalizedValue(float v) { SetValue(Mathf::Lerp(minValue, maxValue, v)); }

void Slider::Rebuild() {
    Set(value_, true);
    // A new range can move the fraction while the value stays the same, a case in which Set
    // redraws nothing.
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    int a = axis();
    float n = normalizedValue();
    if (RectTransform* fill = fillRect.Get(); fill && ParentRect(fill)) {
        Vector2 mn = Vector2::zero, mx = Vector2::one;
        // At n = 0.25 the fill spans 0..0.25, or 0.75..1 when reversed; the other axis is reset to
        // 0..1.
        if (reverseValue()) mn[a] = 1.0f - n;
        else mx[a] = n;
        fill->anchorMin = mn;
        fill->anchorMax = mx;
    }
    if (RectTransform* handle = handleRect.Get(); handle && ParentRect(handle)) {
        Vector2 mn = Vector2::zero, mx = Vector2::one;
        mn[a] = mx[a] = reverseValue() ? 1.0f - n : n;
        handle->anchorMin = mn;
        handle->anchorMax = mx;
    }
}

bool Slider::MayDrag(const PointerEventData& eventData) const {
    return IsActive() && IsInteractable() && eventData.button == PointerEventData::InputButton::Left;
}

void Slider::UpdateDrag(PointerEventData& eventData, Camera* cam) {
    RectTransform* clickRect = ParentRect(handleRect.Get());
    if (!clickRect) clickRect = ParentRect(fillRect.Get());
    if (!clickRect) return;
    Rect r = clickRect->rect();
    int a = axis();
    // Avoids dividing by zero while the area has no extent along the axis.
    if (!(r.size()[a] > 0.0f)) return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(clickRect, eventData.position, cam, local)) return;
    // Measures from the rect's corner: with x = -100 and width 200, a local x of 50 becomes 150,
    // so v is 0.75.
    local -= r.position();
    float v = Mathf::Clamp01((local - offset_)[a] / r.size()[a]);
    SetNormalizedValue(reverseValue() ? 1.0f - v : v);
}

void Slider::OnPointerDown(PointerEventData& eventData) {
    if (!MayDrag(eventData)) return;
    Selectable::OnPointerDown(eventData);
    // Clears the previous grab, so a press outside the handle puts the value right at the pointer.
    offset_ = Vector2::zero;
    RectTransform* handle = handleRect.Get();
    Camera* cam = eventData.enterEventCamera();
    if (handle && RectTransformUtility::RectangleContainsScreenPoint(handle, eventData.position, cam)) {
        // Grabbing the handle keeps it where it was grabbed instead of jumping to the pointer.
        Vector2 local;
        if (RectTransformUtility::ScreenPointToLocalPointInRectangle(handle, eventData.position, cam, local))
            offset_ = local;
    } else {
        UpdateDrag(eventData, cam);
    }
}

void Slider::OnDrag(PointerEventData& eventData) {
    if (!MayDrag(eventData)) return;
    UpdateDrag(eventData, eventData.pressEventCamera());
}

void Slider::OnInitializePotentialDrag(PointerEventData& eventData) { eventData.useDragThreshold = false; }

}  // namespace engine
