// Layout groups place the active children of their rect (those not ignoring layout): the base
// keeps padding, alignment and the sizes reported to the parent; the horizontal and vertical
// groups lay children out in a row or a column, sharing leftover space by flexible size.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math/vector2.h"
#include "engine/ui/layout_interfaces.h"
#include "engine/ui/text_generator.h"

namespace engine {

class RectTransform;

struct RectOffset {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;

    int horizontal() const { return left + right; }
    int vertical() const { return top + bottom; }

    template <class V> void Reflect(V& v) {
        v("left", left);
        v("right", right);
        v("top", top);
        v("bottom", bottom);
    }
};

class LayoutGroup : public Behaviour, public ILayoutElement, public ILayoutGroup {
    ENGINE_OBJECT(LayoutGroup, Behaviour)
public:
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("padding", padding);
        v("childAlignment", childAlignment);
    }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Collects the children it places; subclasses then total their sizes.
    void CalculateLayoutInputHorizontal() override;

    float GetMinWidth() const override { return totalMin_.x; }
    float GetPreferredWidth() const override { return totalPreferred_.x; }
    float GetFlexibleWidth() const override { return totalFlexible_.x; }
    float GetMinHeight() const override { return totalMin_.y; }
    float GetPreferredHeight() const override { return totalPreferred_.y; }
    float GetFlexibleHeight() const override { return totalFlexible_.y; }

    RectTransform* rectTransform() const;
    // The children placed in the last layout pass.
    const std::vector<RectTransform*>& rectChildren() const noexcept { return rectChildren_; }

protected:
    LayoutGroup() = default;

    float GetTotalMinSize(int axis) const { return totalMin_[axis]; }
    float GetTotalPreferredSize(int axis) const { return totalPreferred_[axis]; }
    float GetTotalFlexibleSize(int axis) const { return totalFlexible_[axis]; }
    void SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis);
    // Where content of that size starts along the axis, given padding and alignment.
    float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;
    float GetAlignmentOnAxis(int axis) const;
    // Children are anchored to the parent's top-left corner; pos runs right and down.
    static void SetChildAlongAxis(RectTransform* rect, int axis, float pos, float scaleFactor = 1.0f);
    static void SetChildAlongAxis(RectTransform* rect, int axis, float pos, float size, float scaleFactor);

    std::vector<RectTransform*> rectChildren_;

private:
    Vector2 totalMin_, totalPreferred_, totalFlexible_;
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
    ENGINE_OBJECT(HorizontalOrVerticalLayoutGroup, LayoutGroup)
public:
    float spacing = 0.0f;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;
    // Whether the group sets its children's sizes (else it only positions them).
    bool childControlWidth = true;
    bool childControlHeight = true;
    bool childScaleWidth = false;
    bool childScaleHeight = false;
    bool reverseArrangement = false;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("spacing", spacing);
        v("childForceExpandWidth", childForceExpandWidth);
        v("childForceExpandHeight", childForceExpandHeight);
        v("childControlWidth", childControlWidth);
        v("childControlHeight", childControlHeight);
        v("childScaleWidth", childScaleWidth);
        v("childScaleHeight", childScaleHeight);
        v("reverseArrangement", reverseArrangement);
    }

protected:
    HorizontalOrVerticalLayoutGroup() = default;
    void CalcAlongAxis(int axis, bool isVertical);
    void SetChildrenAlongAxis(int axis, bool isVertical);

private:
    void GetChildSizes(RectTransform* child, int axis, bool controlSize, bool forceExpand, float& min, float& preferred,
                       float& flexible) const;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
    ENGINE_OBJECT(HorizontalLayoutGroup, HorizontalOrVerticalLayoutGroup)
public:
    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
    ENGINE_OBJECT(VerticalLayoutGroup, HorizontalOrVerticalLayoutGroup)
public:
    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;
};

}  // namespace engine
