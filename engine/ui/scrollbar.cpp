// Scrollbars.
#include "engine/ui/scrollbar.h"

#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_transform_utility.h"

namespace engine {

using ui_detail::UIState;

// Turns presses and drags into a position between 0 and 1 and shows it by moving the handle's
// anchors within its parent. Input reaches Set, which clamps the value, compares it in stepped
// form, then updates the handle and notifies listeners. A press starts ClickRepeat, which pages
// towards the pressed point until the pointer lifts, a drag begins or the handle gets there.
// pointerDownAndNotDragging_ passes control from that coroutine to UpdateDrag.
ENGINE_DEFINE_TYPE(Scrollbar, "Scrollbar") {
    type.Method("set_value", &Scrollbar::SetValue);
    type.Method("set_size", &Scrollbar::SetSize);
}

void Scrollbar::OnEnable() {
    Selectable::OnEnable();
    if (UIState* s = UIState::Get()) UIState::Add(s->elements, static_cast<Behaviour*>(this));
    // Clamps a loaded value without notifying listeners. Set returns early when nothing changes,
    // so the handle still needs the separate update that follows.
    Set(value_, false);
    UpdateVisuals();
}

void Scrollbar::OnDisable() {
    if (UIState* s = UIState::Find()) UIState::Remove(s->elements, static_cast<const Behaviour*>(this));
    // Lets a running ClickRepeat end at its next check of the flag.
    pointerDownAndNotDragging_ = false;
    Selectable::OnDisable();
}

float Scrollbar::value() const {
    float v = value_;
    // With 5 steps, a stored 0.3 gives round(1.2) / 4 = 0.25. Requiring more than one step also
    // keeps the divisor above zero.
    if (numberOfSteps > 1)
        v = Mathf::Round(v * static_cast<float>(numberOfSteps - 1)) / static_cast<float>(numberOfSteps - 1);
    return v;
}

void Scrollbar::SetSize(float value) {
    size_ = Mathf::Clamp01(value);
    UpdateVisuals();
}

void Scrollbar::Set(float input, bool sendCallback) {
    float old = value();
    value_ = Mathf::Clamp01(input);
    // Both sides are stepped values, so input that stays within one step neither moves the handle
    // nor fires the event.
    if (old == value()) return;
    UpdateVisuals();
    if (sendCallback) onValueChanged.Invoke(value());
}

void Scrollbar::Rebuild() {
    size_ = Mathf::Clamp01(size_);
    // Listeners hear of this only when clamping alters the value, for example 1.5 becoming 1.
    Set(value_, true);
    UpdateVisuals();
}

void Scrollbar::UpdateVisuals() {
    RectTransform* handle = handleRect.Get();
    if (!handle || !handle->parentRect()) return;
    int a = axis();
    Vector2 mn = Vector2::zero, mx = Vector2::one;
    // The handle covers size_ of the parent, so only the rest is travel. Value 0.5 with size 0.2
    // gives movement 0.4 and anchors from 0.4 to 0.6.
    float movement = Mathf::Clamp01(value()) * (1.0f - size_);
    if (reverseValue()) {
        mn[a] = 1.0f - movement - size_;
        mx[a] = 1.0f - movement;
    } else {
        mn[a] = movement;
        mx[a] = movement + size_;
    }
    handle->anchorMin = mn;
    handle->anchorMax = mx;
}

bool Scrollbar::MayDrag(const PointerEventData& eventData) const {
    return IsActive() && IsInteractable() && eventData.button == PointerEventData::InputButton::Left;
}

void Scrollbar::OnBeginDrag(PointerEventData& eventData) {
    pointerDownAndNotDragging_ = false;
    RectTransform* handle = handleRect.Get();
    if (!MayDrag(eventData) || !handle || !handle->parentRect()) return;
    // Keeps the grabbed point of the handle under the pointer. After a press outside the handle
    // the offset stays zero, so the handle centres on the pointer.
    offset_ = Vector2::zero;
    Camera* cam = eventData.pressEventCamera();
    if (RectTransformUtility::RectangleContainsScreenPoint(handle, eventData.pressPosition, cam)) {
        Vector2 local;
        if (RectTransformUtility::ScreenPointToLocalPointInRectangle(handle, eventData.pressPosition, cam, local))
            offset_ = local - handle->rect().center();
    }
}

void Scrollbar::OnDrag(PointerEventData& eventData) {
    if (MayDrag(eventData)) UpdateDrag(eventData);
}

void Scrollbar::UpdateDrag(PointerEventData& eventData) {
    RectTransform* handle = handleRect.Get();
    RectTransform* container = handle ? handle->parentRect() : nullptr;
    if (!container) return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(container, eventData.position,
                                                                  eventData.pressEventCamera(), local))
        return;
    Rect c = container->rect();
    Vector2 handleCentre = local - offset_ - c.position();
    // Subtracting sizeDelta leaves the span between the anchors, so this is the start of that
    // span. In a 200 wide parent with size 0.2, a centre at 100 gives corner 80, and 80 / 160 is
    // 0.5.
    Vector2 handleCorner = handleCentre - (handle->rect().size() - handle->sizeDelta) * 0.5f;
    int a = axis();
    float remaining = c.size()[a] * (1.0f - size_);
    // A full-size handle has no travel, and dividing by it would fail.
    if (remaining <= 0.0f) return;
    float v = handleCorner[a] / remaining;
    SetValue(reverseValue() ? 1.0f - v : v);
}

void Scrollbar::OnPointerDown(PointerEventData& eventData) {
    if (!MayDrag(eventData)) return;
    Selectable::OnPointerDown(eventData);
    pointerDownAndNotDragging_ = true;
    pointerPosition_ = eventData.position;
    StartCoroutine(ClickRepeat(Ref<Camera>(eventData.enterEventCamera())));
}

void Scrollbar::OnPointerUp(PointerEventData& eventData) {
    Selectable::OnPointerUp(eventData);
    pointerDownAndNotDragging_ = false;
}

void Scrollbar::OnInitializePotentialDrag(PointerEventData& eventData) { eventData.useDragThreshold = false; }

Routine Scrollbar::ClickRepeat(Ref<Camera> camera) {
    while (pointerDownAndNotDragging_) {
        RectTransform* handle = handleRect.Get();
        if (!handle || RectTransformUtility::RectangleContainsScreenPoint(handle, pointerPosition_, camera.Get()))
            break;
        Vector2 local;
        if (RectTransformUtility::ScreenPointToLocalPointInRectangle(handle, pointerPosition_, camera.Get(), local)) {
            float along = axis() == 0 ? local.x : local.y;
            // The sign comes from the handle's own space: negative lies before its pivot, so the
            // value steps down, or up when the direction is reversed.
            float step = along < 0.0f ? -size_ : size_;
            SetValue(value() + (reverseValue() ? -step : step));
        }
        co_yield nullptr;
    }
}

}  // namespace engine
