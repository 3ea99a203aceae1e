// Scroll views: dragging with rubber-banding, inertia, wheel scrolling and scrollbar sync.
#include "engine/ui/scroll_rect.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_transform_utility.h"
#include "engine/ui/scrollbar.h"

namespace engine {

using ui_detail::UIState;

// Scrolls a content rect inside a view rect by changing the content's anchored position. Drag and
// wheel handlers move the content directly, while LateUpdate applies inertia and spring-back,
// measures the drag velocity and reports changes. All of this rests on viewBounds_ and
// contentBounds_, both in the view's space, which UpdateBounds must refresh before CalculateOffset
// or a scrollbar update reads them. Scrollbars are tied in both directions: their change events
// scroll the content, and the content's position is written back without notifying.
ENGINE_DEFINE_TYPE(ScrollRect, "ScrollRect") {
    type.Method("set_horizontalNormalizedPosition", &ScrollRect::SetHorizontalNormalizedPosition);
    type.Method("set_verticalNormalizedPosition", &ScrollRect::SetVerticalNormalizedPosition);
    type.Method("StopMovement", &ScrollRect::StopMovement);
}

namespace {

constexpr const char* LISTENER_KEY = "ScrollRect";

bool LeftButton(const PointerEventData& e) { return e.button == PointerEventData::InputButton::Left; }

}  // namespace

void ScrollRect::Awake() { RequireRectTransform(gameObject()); }

void ScrollRect::OnEnable() {
    if (UIState* s = UIState::Get()) UIState::Add(s->elements, static_cast<Behaviour*>(this));
    if (Scrollbar* h = horizontalScrollbar.Get())
        h->onValueChanged.AddListener(this, LISTENER_KEY, [this](float v) { OnHorizontalScrollbar(v); });
    if (Scrollbar* v = verticalScrollbar.Get())
        v->onValueChanged.AddListener(this, LISTENER_KEY, [this](float x) { OnVerticalScrollbar(x); });
    // Remembers which scrollbars were subscribed to, since the public fields may be changed before
    // OnDisable or Rebuild removes the listeners.
    listenedHorizontal_ = horizontalScrollbar;
    listenedVertical_ = verticalScrollbar;
    // Makes the next LateUpdate with content take a fresh snapshot without raising onValueChanged.
    hasPrevData_ = false;
}

void ScrollRect::OnDisable() {
    if (UIState* s = UIState::Find()) UIState::Remove(s->elements, static_cast<const Behaviour*>(this));
    // The listeners capture `this`, so they are taken off the remembered scrollbars, not the ones
    // the fields name now.
    if (Scrollbar* h = listenedHorizontal_.Get()) h->onValueChanged.RemoveListener(this, LISTENER_KEY);
    if (Scrollbar* v = listenedVertical_.Get()) v->onValueChanged.RemoveListener(this, LISTENER_KEY);
    listenedHorizontal_.Reset();
    listenedVertical_.Reset();
    // Ends the drag and the glide, so neither resumes when the component is enabled again.
    dragging_ = false;
    velocity_ = Vector2::zero;
}

RectTransform* ScrollRect::viewRect() const {
    if (RectTransform* v = viewport.Get()) return v;
    return GetComponent<RectTransform>();
}

// Measures view and content in the view's space. Without content the content bounds are reset;
// without a view rect both keep their old values.
void ScrollRect::UpdateBounds() {
    RectTransform* view = viewRect();
    if (!view) return;
    Rect vr = view->rect();
    viewBounds_ = Bounds(Vector3(vr.center()), Vector3(vr.size()));
    RectTransform* c = content.Get();
    if (!c) {
        contentBounds_ = Bounds();
        return;
    }
    Vector3 mn(Mathf::Infinity, Mathf::Infinity, Mathf::Infinity);
    Vector3 mx(Mathf::NegativeInfinity, Mathf::NegativeInfinity, Mathf::NegativeInfinity);
    // GetWorldCorners syncs the content's Transforms with the layout first, so a position set a
    // moment ago is already included.
    for (Vector3 corner : c->GetWorldCorners()) {
        Vector3 p = view->transform()->InverseTransformPoint(corner);
        mn = Vector3::Min(mn, p);
        mx = Vector3::Max(mx, p);
    }
    Bounds b;
    b.SetMinMax(mn, mx);
    // Content smaller than the view counts as the view's size, placed by the content's pivot.
    Vector3 size = b.size();
    Vector3 centre = b.center;
    Vector3 excess = viewBounds_.size() - size;
    if (excess.x > 0.0f) {
        // Keeps the content's pivot side in place while the bounds grow. With a view of 100,
        // content of 60 and pivot 0, the excess is 40 and the centre moves by +20, so the left
        // edge stays where it was.
        centre.x -= excess.x * (c->pivot.x - 0.5f);
        size.x = viewBounds_.size().x;
    }
    if (excess.y > 0.0f) {
        centre.y -= excess.y * (c->pivot.y - 0.5f);
        size.y = viewBounds_.size().y;
    }
    contentBounds_ = Bounds(centre, size);
}

// Answers the correction that brings the content back to the view's edges after a move by `delta`,
// or zero where no gap would show. If the content's left edge would end up 30 to the right of the
// view's, offset.x is -30. An axis that does not scroll gets no correction.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
    Vector2 offset;
    if (movementType == MovementType::Unrestricted) return offset;
    Vector2 mn(contentBounds_.min().x + delta.x, contentBounds_.min().y + delta.y);
    Vector2 mx(contentBounds_.max().x + delta.x, contentBounds_.max().y + delta.y);
    Vector3 vmn = viewBounds_.min(), vmx = viewBounds_.max();
    if (horizontal) {
        if (mn.x > vmn.x) offset.x = vmn.x - mn.x;
        else if (mx.x < vmx.x) offset.x = vmx.x - mx.x;
    }
    if (vertical) {
        // The top edge is checked first, so it wins when both edges would show a gap.
        if (mx.y < vmx.y) offset.y = vmx.y - mx.y;
        else if (mn.y > vmn.y) offset.y = vmn.y - mn.y;
    }
    return offset;
}

float ScrollRect::RubberDelta(float overStretching, float viewSize) {
    // Written as a negation so that a NaN size is caught along with zero and negative ones.
    if (!(viewSize > 0.0f)) return 0.0f;
    // Grows ever more slowly and stays below viewSize: for a view of 100, stretching by 100 gives
    // about 35.5.
    return (1.0f - 1.0f / (Mathf::Abs(overStretching) * 0.55f / viewSize + 1.0f)) * viewSize *
           Mathf::Sign(overStretching);
}

void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
    RectTransform* c = content.Get();
    if (!c) return;
    // An axis that does not scroll keeps its current coordinate, so callers may pass a full
    // position.
    if (!horizontal) position.x = c->anchoredPosition.x;
    if (!vertical) position.y = c->anchoredPosition.y;
    if (position != c->anchoredPosition) {
        c->anchoredPosition = position;
        UpdateBounds();
    }
}

// A left press stops a glide at once, before any drag has begun.
void ScrollRect::OnInitializePotentialDrag(PointerEventData& eventData) {
    if (LeftButton(eventData)) velocity_ = Vector2::zero;
}

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
    if (!LeftButton(eventData) || !isActiveAndEnabled() || !content) return;
    UpdateBounds();
    // From where the press was, so that the content stays under the pointer once the drag
    // threshold is passed.
    pointerStartLocalCursor_ = Vector2::zero;
    RectTransformUtility::ScreenPointToLocalPointInRectangle(viewRect(), eventData.pressPosition,
                                                             eventData.pressEventCamera(), pointerStartLocalCursor_);
    // OnDrag measures from this position and the pointer start, so both must be taken together.
    contentStartPosition_ = content->anchoredPosition;
    dragging_ = true;
}

void ScrollRect::OnEndDrag(PointerEventData& eventData) {
    if (LeftButton(eventData)) dragging_ = false;
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
    if (!dragging_ || !LeftButton(eventData) || !isActiveAndEnabled() || !content) return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(viewRect(), eventData.position,
                                                                  eventData.pressEventCamera(), local))
        return;
    UpdateBounds();
    // Computed from the start of the drag instead of added up per event, so the rubber-band
    // correction is not applied on top of itself.
    Vector2 position = contentStartPosition_ + (local - pointerStartLocalCursor_);
    Vector2 offset = CalculateOffset(position - content->anchoredPosition);
    position += offset;
    if (movementType == MovementType::Elastic) {
        // Adding the offset put the content exactly at the edge; this lets part of the overshoot
        // back in. With an offset of -100 and a view of 100, the content ends about 35.5 past the
        // edge.
        if (offset.x != 0.0f) position.x -= RubberDelta(offset.x, viewBounds_.size().x);
        if (offset.y != 0.0f) position.y -= RubberDelta(offset.y, viewBounds_.size().y);
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnScroll(PointerEventData& eventData) {
    if (!isActiveAndEnabled() || !content) return;
    UpdateBounds();
    Vector2 delta = eventData.scrollDelta;
    // Wheel up is positive, but content moving up shows what lies below.
    delta.y *= -1.0f;
    if (vertical && !horizontal) {
        // With a single scrolling axis the stronger wheel direction drives it, so a sideways wheel
        // also scrolls a vertical list.
        if (Mathf::Abs(delta.x) > Mathf::Abs(delta.y)) delta.y = delta.x;
        delta.x = 0.0f;
    }
    if (horizontal && !vertical) {
        if (Mathf::Abs(delta.y) > Mathf::Abs(delta.x)) delta.x = delta.y;
        delta.y = 0.0f;
    }
    if (eventData.IsScrolling()) dragging_ = false;
    Vector2 position = content->anchoredPosition + delta * scrollSensitivity;
    // Only Clamped is limited here; Elastic content may overshoot, and LateUpdate pulls it back.
    if (movementType == MovementType::Clamped) position += CalculateOffset(position - content->anchoredPosition);
    SetContentAnchoredPosition(position);
    UpdateBounds();
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content.Get();
    if (!c) return;
    UpdateBounds();
    float dt = Time::unscaledDeltaTime();
    // With a zero delta this is how far the content is out of place right now.
    Vector2 offset = CalculateOffset(Vector2::zero);
    // Runs only with no drag in progress, so the spring and the glide do not fight the pointer.
    // The dt check skips frames in which no time passed.
    if (!dragging_ && (offset != Vector2::zero || velocity_ != Vector2::zero) && dt > 0.0f) {
        Vector2 position = c->anchoredPosition;
        for (int axis = 0; axis < 2; ++axis) {
            if (movementType == MovementType::Elastic && offset[axis] != 0.0f) {
                float speed = velocity_[axis];
                float smooth = elasticity;
                // Keeps the smoothing time above zero when elasticity is zero, negative or NaN.
                if (!(smooth > 0.0f)) smooth = 0.0001f;
                position[axis] = Mathf::SmoothDamp(c->anchoredPosition[axis], c->anchoredPosition[axis] + offset[axis],
                                                   speed, smooth, Mathf::Infinity, dt);
                // A spring speed below one unit per second is dropped, so that the movement comes
                // to rest.
                if (Mathf::Abs(speed) < 1.0f) speed = 0.0f;
                velocity_[axis] = speed;
            } else if (inertia) {
                // decelerationRate is the share of velocity left after one second, which makes the
                // decay independent of the frame rate: a rate of 0.25 over half a second halves
                // the velocity.
                velocity_[axis] *= std::pow(decelerationRate, dt);
                if (Mathf::Abs(velocity_[axis]) < 1.0f) velocity_[axis] = 0.0f;
                position[axis] += velocity_[axis] * dt;
            } else {
                velocity_[axis] = 0.0f;
            }
        }
        if (movementType == MovementType::Clamped) {
            // The glide may have carried the content past an edge, so the new position is
            // corrected before it is applied.
            offset = CalculateOffset(position - c->anchoredPosition);
            position += offset;
        }
        SetContentAnchoredPosition(position);
    }
    if (dragging_ && inertia && dt > 0.0f) {
        // Must come before UpdatePrevData, which overwrites prevPosition_ with the current
        // position.
        Vector2 newVelocity = (c->anchoredPosition - prevPosition_) / dt;
        // Blending evens out jerky pointer movement: at a dt of 0.02 the velocity goes a fifth of
        // the way to the newest value, and what it has reached is what glides on after release.
        velocity_ = Vector2::Lerp(velocity_, newVelocity, dt * 10.0f);
    }
    // Compares with the last snapshot, so moves made by other code and changes of size are
    // reported as well.
    if (!hasPrevData_ || !(viewBounds_ == prevViewBounds_) || !(contentBounds_ == prevContentBounds_) ||
        c->anchoredPosition != prevPosition_) {
        UpdateScrollbars(offset);
        if (hasPrevData_) onValueChanged.Invoke(normalizedPosition());
        UpdatePrevData();
    }
    UpdateScrollbarVisibility();
}

void ScrollRect::Rebuild() {
    // Follow scrollbars that were swapped since enabling.
    if (!(listenedHorizontal_ == horizontalScrollbar) || !(listenedVertical_ == verticalScrollbar)) {
        // The old listeners go first, so a scrollbar that is still in use does not end up
        // subscribed twice.
        if (Scrollbar* h = listenedHorizontal_.Get()) h->onValueChanged.RemoveListener(this, LISTENER_KEY);
        if (Scrollbar* v = listenedVertical_.Get()) v->onValueChanged.RemoveListener(this, LISTENER_KEY);
        if (Scrollbar* h = horizontalScrollbar.Get())
            h->onValueChanged.AddListener(this, LISTENER_KEY, [this](float v) { OnHorizontalScrollbar(v); });
        if (Scrollbar* v = verticalScrollbar.Get())
            v->onValueChanged.AddListener(this, LISTENER_KEY, [this](float x) { OnVerticalScrollbar(x); });
        listenedHorizontal_ = horizontalScrollbar;
        listenedVertical_ = verticalScrollbar;
    }
    if (!content) return;
    UpdateBounds();
    // A zero offset gives the handles their full length, with no shortening for overshoot.
    UpdateScrollbars(Vector2::zero);
    UpdateScrollbarVisibility();
}

void ScrollRect::UpdatePrevData() {
    if (RectTransform* c = content.Get()) prevPosition_ = c->anchoredPosition;
    prevViewBounds_ = viewBounds_;
    prevContentBounds_ = contentBounds_;
    hasPrevData_ = true;
}

void ScrollRect::UpdateScrollbars(Vector2 offset) {
    if (Scrollbar* h = horizontalScrollbar.Get()) {
        float cs = contentBounds_.size().x;
        // The handle covers the visible share of the content and shrinks on overshoot: a view of
        // 100 over content of 400 gives 0.25, and an offset of 20 makes it 0.2. Empty content
        // gives a full handle.
        h->SetSize(cs > 0.0f ? Mathf::Clamp01((viewBounds_.size().x - Mathf::Abs(offset.x)) / cs) : 1.0f);
        // Setting the value without notifying keeps this update from coming back through
        // OnHorizontalScrollbar as a scroll request.
        h->SetValueWithoutNotify(horizontalNormalizedPosition());
    }
    if (Scrollbar* v = verticalScrollbar.Get()) {
        float cs = contentBounds_.size().y;
        v->SetSize(cs > 0.0f ? Mathf::Clamp01((viewBounds_.size().y - Mathf::Abs(offset.y)) / cs) : 1.0f);
        v->SetValueWithoutNotify(verticalNormalizedPosition());
    }
}

void ScrollRect::UpdateScrollbarVisibility() {
    auto apply = [](Scrollbar* bar, ScrollbarVisibility visibility, bool needed) {
        if (!bar || visibility == ScrollbarVisibility::Permanent) return;
        // Compares first, so SetActive is called only on a change. The margin of 0.01 in the
        // conditions below keeps rounding from showing a bar for content that just fits.
        if (bar->gameObject()->activeSelf() != needed) bar->gameObject()->SetActive(needed);
    };
    apply(horizontalScrollbar.Get(), horizontalScrollbarVisibility,
          contentBounds_.size().x > viewBounds_.size().x + 0.01f);
    apply(verticalScrollbar.Get(), verticalScrollbarVisibility, contentBounds_.size().y > viewBounds_.size().y + 0.01f);
}

float ScrollRect::horizontalNormalizedPosition() {
    UpdateBounds();
    float cs = contentBounds_.size().x, vs = viewBounds_.size().x;
    // With nothing hidden the division below would be by zero or nearly so; the answer is then 0
    // or 1, depending on whether the content starts before the view.
    if (cs <= vs || Mathf::Approximately(cs, vs)) return viewBounds_.min().x > contentBounds_.min().x ? 1.0f : 0.0f;
    // 0 shows the left end and 1 the right: a view starting at -50 with size 100 over content
    // starting at -200 with size 400 gives 150 / 300 = 0.5.
    return (viewBounds_.min().x - contentBounds_.min().x) / (cs - vs);
}

// Works like the horizontal version, with 0 at the bottom and 1 at the top.
float ScrollRect::verticalNormalizedPosition() {
    UpdateBounds();
    float cs = contentBounds_.size().y, vs = viewBounds_.size().y;
    if (cs <= vs || Mathf::Approximately(cs, vs)) return viewBounds_.min().y > contentBounds_.min().y ? 1.0f : 0.0f;
    return (viewBounds_.min().y - contentBounds_.min().y) / (cs - vs);
}

Vector2 ScrollRect::normalizedPosition() { return {horizontalNormalizedPosition(), verticalNormalizedPosition()}; }

void ScrollRect::SetNormalizedPosition(Vector2 value) {
    SetNormalizedPositionOnAxis(value.x, 0);
    SetNormalizedPositionOnAxis(value.y, 1);
}

void ScrollRect::SetNormalizedPositionOnAxis(float value, int axis) {
    RectTransform* c = content.Get();
    if (!c) return;
    UpdateBounds();
    float hidden = contentBounds_.size()[axis] - viewBounds_.size()[axis];
    // Where the content's lower edge has to lie: with a view of 100 starting at 0, content of 400
    // and a value of 0.5, that is -150. The next line shifts the anchored position by the distance
    // still missing.
    float contentMin = viewBounds_.min()[axis] - value * hidden;
    float target = c->anchoredPosition[axis] + contentMin - contentBounds_.min()[axis];
    // Differences up to 0.01 are ignored, so rounding neither moves the content nor stops its
    // glide.
    if (Mathf::Abs(c->anchoredPosition[axis] - target) > 0.01f) {
        // Writes the field directly, so unlike SetContentAnchoredPosition it also moves an axis on
        // which scrolling is turned off.
        c->anchoredPosition[axis] = target;
        velocity_[axis] = 0.0f;
        UpdateBounds();
    }
}

}  // namespace engine
