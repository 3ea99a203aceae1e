// A scroll view: its content rect moves inside the viewport by dragging, the scroll wheel and
// the scrollbars, kept in bounds elastically or strictly, with inertia after a drag (on the
// unscaled clock, like all UI motion). Content smaller than the view counts as filling it.
#pragma once

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/math/bounds.h"
#include "engine/ui/event_interfaces.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scrollbar.h"
#include "engine/ui/ui_state.h"

namespace engine {

class ScrollRect : public Behaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IEndDragHandler,
                   public IDragHandler,
                   public IScrollHandler,
                   public ui_detail::ICanvasElement {
    ENGINE_OBJECT(ScrollRect, Behaviour)
public:
    enum class MovementType : int { Unrestricted = 0, Elastic = 1, Clamped = 2 };
    enum class ScrollbarVisibility : int { Permanent = 0, AutoHide = 1, AutoHideAndExpandViewport = 2 };

    Ref<RectTransform> content;
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;
    float scrollSensitivity = 1.0f;
    // Unset: the scroll view's own rect.
    Ref<RectTransform> viewport;
    Ref<Scrollbar> horizontalScrollbar;
    Ref<Scrollbar> verticalScrollbar;
    // Hiding deactivates the scrollbar's object while the content fits the view.
    ScrollbarVisibility horizontalScrollbarVisibility = ScrollbarVisibility::Permanent;
    ScrollbarVisibility verticalScrollbarVisibility = ScrollbarVisibility::Permanent;
    Event<Vector2> onValueChanged;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("content", content);
        v("horizontal", horizontal);
        v("vertical", vertical);
        v("movementType", movementType);
        v("elasticity", elasticity);
        v("inertia", inertia);
        v("decelerationRate", decelerationRate);
        v("scrollSensitivity", scrollSensitivity);
        v("viewport", viewport);
        v("horizontalScrollbar", horizontalScrollbar);
        v("verticalScrollbar", verticalScrollbar);
        v("horizontalScrollbarVisibility", horizontalScrollbarVisibility);
        v("verticalScrollbarVisibility", verticalScrollbarVisibility);
        v("onValueChanged", onValueChanged);
    }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    Vector2 velocity() const noexcept { return velocity_; }
    void SetVelocity(Vector2 v) { velocity_ = v; }
    void StopMovement() { velocity_ = Vector2::zero; }
    bool isDragging() const noexcept { return dragging_; }

    // 0 at the left / bottom end of the content, 1 at the right / top.
    Vector2 normalizedPosition();
    void SetNormalizedPosition(Vector2 value);
    float horizontalNormalizedPosition();
    float verticalNormalizedPosition();
    void SetHorizontalNormalizedPosition(float value) { SetNormalizedPositionOnAxis(value, 0); }
    void SetVerticalNormalizedPosition(float value) { SetNormalizedPositionOnAxis(value, 1); }

    RectTransform* viewRect() const;
    // In the viewport's space, as of the last update.
    Bounds viewBounds() const noexcept { return viewBounds_; }
    Bounds contentBounds() const noexcept { return contentBounds_; }

    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnScroll(PointerEventData& eventData) override;

    // Keeps bounds and scrollbars in step with layout changes.
    void Rebuild() override;

private:
    void UpdateBounds();
    Vector2 CalculateOffset(Vector2 delta) const;
    void SetContentAnchoredPosition(Vector2 position);
    void SetNormalizedPositionOnAxis(float value, int axis);
    void UpdateScrollbars(Vector2 offset);
    void UpdateScrollbarVisibility();
    void UpdatePrevData();
    void OnHorizontalScrollbar(float value) { SetNormalizedPositionOnAxis(value, 0); }
    void OnVerticalScrollbar(float value) { SetNormalizedPositionOnAxis(value, 1); }
    static float RubberDelta(float overStretching, float viewSize);

    Bounds viewBounds_, contentBounds_, prevViewBounds_, prevContentBounds_;
    Vector2 velocity_;
    Vector2 pointerStartLocalCursor_;
    Vector2 contentStartPosition_;
    Vector2 prevPosition_;
    bool dragging_ = false;
    bool hasPrevData_ = false;
    Ref<Scrollbar> listenedHorizontal_, listenedVertical_;
};

}  // namespace engine
