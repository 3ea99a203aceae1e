// A value between a minimum and a maximum, set by dragging or clicking along its area. The fill
// rect stretches to the value and the handle rect sits at it (both through their anchors).
#pragma once

#include "engine/core/event.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_state.h"

namespace engine {

class Slider : public Selectable,
               public IDragHandler,
               public IInitializePotentialDragHandler,
               public ui_detail::ICanvasElement {
    ENGINE_OBJECT(Slider, Selectable)
public:
    enum class Direction : int { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    Direction direction = Direction::LeftToRight;
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    Event<float> onValueChanged;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("fillRect", fillRect);
        v("handleRect", handleRect);
        v("direction", direction);
        v("minValue", minValue);
        v("maxValue", maxValue);
        v("wholeNumbers", wholeNumbers);
        v("value", value_);
        v("onValueChanged", onValueChanged);
    }

    void OnEnable() override;
    void OnDisable() override;

    float value() const noexcept { return value_; }
    // Clamped to the range (and rounded for whole numbers); onValueChanged fires when it changes.
    void SetValue(float value) { Set(value, true); }
    void SetValueWithoutNotify(float value) { Set(value, false); }
    // 0..1 across the range (0 when the range is empty).
    float normalizedValue() const;
    void SetNormalizedValue(float value);

    void OnPointerDown(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnInitializePotentialDrag(PointerEventData& eventData) override;

    // Re-clamps after the range changed and updates the fill and handle.
    void Rebuild() override;

private:
    void Set(float value, bool sendCallback);
    float ClampValue(float value) const;
    void UpdateVisuals();
    void UpdateDrag(PointerEventData& eventData, Camera* cam);
    bool MayDrag(const PointerEventData& eventData) const;
    int axis() const { return direction == Direction::LeftToRight || direction == Direction::RightToLeft ? 0 : 1; }
    bool reverseValue() const { return direction == Direction::RightToLeft || direction == Direction::TopToBottom; }

    float value_ = 0.0f;
    Vector2 offset_;
};

}  // namespace engine
