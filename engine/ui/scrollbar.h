// A bar whose handle shows and sets a position (0..1) of something larger than its view; size
// is the visible share. Dragging moves the handle; pressing beside it steps by one size per
// frame towards the pointer while held.
#pragma once

#include "engine/core/event.h"
#include "engine/core/routine.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_state.h"

namespace engine {

class Scrollbar : public Selectable,
                  public IBeginDragHandler,
                  public IDragHandler,
                  public IInitializePotentialDragHandler,
                  public ui_detail::ICanvasElement {
    ENGINE_OBJECT(Scrollbar, Selectable)
public:
    enum class Direction : int { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

    Ref<RectTransform> handleRect;
    Direction direction = Direction::LeftToRight;
    // 0: continuous; otherwise the value snaps to this many positions.
    int numberOfSteps = 0;
    Event<float> onValueChanged;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("handleRect", handleRect);
        v("direction", direction);
        v("value", value_);
        v("size", size_);
        v("numberOfSteps", numberOfSteps);
        v("onValueChanged", onValueChanged);
    }

    void OnEnable() override;
    void OnDisable() override;

    float value() const;
    void SetValue(float value) { Set(value, true); }
    void SetValueWithoutNotify(float value) { Set(value, false); }
    float size() const noexcept { return size_; }
    void SetSize(float value);

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnInitializePotentialDrag(PointerEventData& eventData) override;

    void Rebuild() override;

private:
    void Set(float value, bool sendCallback);
    void UpdateVisuals();
    void UpdateDrag(PointerEventData& eventData);
    bool MayDrag(const PointerEventData& eventData) const;
    Routine ClickRepeat(Ref<Camera> camera);
    int axis() const { return direction == Direction::LeftToRight || direction == Direction::RightToLeft ? 0 : 1; }
    bool reverseValue() const { return direction == Direction::RightToLeft || direction == Direction::TopToBottom; }

    float value_ = 0.0f;
    float size_ = 0.2f;
    Vector2 offset_;
    Vector2 pointerPosition_;
    bool pointerDownAndNotDragging_ = false;
};

}  // namespace engine
