// Row and column layout.
#include "engine/ui/layout_group.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/layout_utility.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_state.h"

namespace engine {

using ui_detail::UIState;

// Measures and places the children of a row or column, one axis at a time, with axis 0 for width
// and axis 1 for height. CalculateLayoutInputHorizontal has to run first, because it collects the
// children that the other passes use. CalcAlongAxis then stores the total min, preferred and
// flexible sizes of an axis, and SetChildrenAlongAxis reads them back to share out the space along
// the row or column. Across it, each child is fitted on its own.
ENGINE_DEFINE_TYPE(LayoutGroup, "LayoutGroup") {}
ENGINE_DEFINE_TYPE(HorizontalOrVerticalLayoutGroup, "HorizontalOrVerticalLayoutGroup") {}
ENGINE_DEFINE_TYPE(HorizontalLayoutGroup, "HorizontalLayoutGroup") {}
ENGINE_DEFINE_TYPE(VerticalLayoutGroup, "VerticalLayoutGroup") {}

namespace {

bool IgnoresLayout(GameObject* go) {
    for (const auto& c : go->components()) {
        auto* ignorer = dynamic_cast<ILayoutIgnorer*>(c.get());
        if (!ignorer || c->IsDestroyed()) continue;
        auto* b = dynamic_cast<Behaviour*>(c.get());
        // A disabled Behaviour has no say, while an ignorer that is not a Behaviour is always
        // asked. One that answers yes is enough to leave the object out.
        if ((!b || b->isActiveAndEnabled()) && ignorer->IgnoresLayout()) return true;
    }
    return false;
}

}  // namespace

// The measuring of free space uses rectTransform() without a null check, so it depends on this
// requirement.
void LayoutGroup::Awake() { RequireRectTransform(gameObject()); }

void LayoutGroup::OnEnable() {
    // Counts the enabled groups, so each enable has to be matched by one disable.
    if (UIState* s = UIState::Get()) ++s->layoutControllers;
}

void LayoutGroup::OnDisable() {
    if (UIState* s = UIState::Find()) --s->layoutControllers;
}

RectTransform* LayoutGroup::rectTransform() const { return GetComponent<RectTransform>(); }

void LayoutGroup::CalculateLayoutInputHorizontal() {
    // The list is rebuilt only here. The vertical and placing passes use the children as they were
    // at this point, through plain pointers that do not keep them alive.
    rectChildren_.clear();
    for (Transform* child : transform()->children()) {
        GameObject* go = child->gameObject();
        if (!go->activeInHierarchy()) continue;
        RectTransform* rt = go->GetComponent<RectTransform>();
        if (!rt || IgnoresLayout(go)) continue;
        rectChildren_.push_back(rt);
    }
}

void LayoutGroup::SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis) {
    totalMin_[axis] = totalMin;
    totalPreferred_[axis] = totalPreferred;
    totalFlexible_[axis] = totalFlexible;
}

float LayoutGroup::GetAlignmentOnAxis(int axis) const {
    int a = static_cast<int>(childAlignment);
    // Reads the anchor as a cell in a grid of three columns, numbered row by row. Value 5 gives 5
    // % 3 = 2, so 1.0 across, and 5 / 3 = 1, so 0.5 down. The division has to stay in integers.
    return axis == 0 ? static_cast<float>(a % 3) * 0.5f : static_cast<float>(a / 3) * 0.5f;
}

float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
    float required =
        requiredSpaceWithoutPadding + static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
    float available = rectTransform()->rect().size()[axis];
    // With a width of 200, padding of 10 on both sides and content of 100, the surplus is 80 and
    // centred content starts at 10 + 40 = 50. Content that is too large makes the surplus
    // negative, so centred content sticks out equally past both paddings.
    float surplus = available - required;
    return static_cast<float>(axis == 0 ? padding.left : padding.top) + surplus * GetAlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform* rect, int axis, float pos, float scaleFactor) {
    SetChildAlongAxis(rect, axis, pos, rect->sizeDelta[axis], scaleFactor);
}

void LayoutGroup::SetChildAlongAxis(RectTransform* rect, int axis, float pos, float size, float scaleFactor) {
    if (!rect) return;
    // With both anchors on one point, sizeDelta is the actual size and anchoredPosition is
    // measured from the parent's top-left corner.
    rect->anchorMin = Vector2::up;
    rect->anchorMax = Vector2::up;
    rect->sizeDelta[axis] = size;
    // Converts the leading edge to the pivot position. At pos 20 and size 100, a pivot of 0.5
    // gives x = 70. Vertically y points up while pos runs down, so a pivot of 0.25 gives -20 - 75
    // = -95. The scale affects only this offset, not the stored size.
    rect->anchoredPosition[axis] = axis == 0 ? pos + size * rect->pivot[axis] * scaleFactor
                                             : -pos - size * (1.0f - rect->pivot[axis]) * scaleFactor;
}

void HorizontalOrVerticalLayoutGroup::GetChildSizes(RectTransform* child, int axis, bool controlSize, bool forceExpand,
                                                    float& min, float& preferred, float& flexible) const {
    if (!controlSize) {
        // A child whose size is not controlled can neither shrink nor grow, so its current size
        // serves as both min and preferred.
        min = child->sizeDelta[axis];
        preferred = min;
        flexible = 0.0f;
    } else {
        min = LayoutUtility::GetMinSize(child, axis);
        preferred = LayoutUtility::GetPreferredSize(child, axis);
        flexible = LayoutUtility::GetFlexibleSize(child, axis);
    }
    // Raises 0 to 1 but leaves a larger share alone. For an uncontrolled child this widens only
    // the space reserved for it, not the child.
    if (forceExpand) flexible = Mathf::Max(flexible, 1.0f);
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
    float combinedPadding = static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
    bool controlSize = axis == 0 ? childControlWidth : childControlHeight;
    bool useScale = axis == 0 ? childScaleWidth : childScaleHeight;
    bool forceExpand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    float totalMin = combinedPadding, totalPreferred = combinedPadding, totalFlexible = 0.0f;
    // True when measuring across the direction of the children: the height of a row or the width
    // of a column. There the largest child decides; in the other case the sizes add up.
    bool alongOtherAxis = isVertical != (axis == 1);
    for (RectTransform* child : rectChildren_) {
        float min, preferred, flexible;
        GetChildSizes(child, axis, controlSize, forceExpand, min, preferred, flexible);
        if (useScale) {
            float s = child->transform()->localScale()[axis];
            min *= s;
            preferred *= s;
            flexible *= s;
        }
        if (alongOtherAxis) {
            totalMin = Mathf::Max(min + combinedPadding, totalMin);
            totalPreferred = Mathf::Max(preferred + combinedPadding, totalPreferred);
            totalFlexible = Mathf::Max(flexible, totalFlexible);
        } else {
            totalMin += min + spacing;
            totalPreferred += preferred + spacing;
            totalFlexible += flexible;
        }
    }
    if (!alongOtherAxis && !rectChildren_.empty()) {
        // The loop adds spacing after every child, so the last one is taken back. Mins of 50, 30
        // and 20 with spacing 10 and total padding 10 give 140 - 10 = 130. Without children only
        // the padding remains.
        totalMin -= spacing;
        totalPreferred -= spacing;
    }
    // A child may report a preferred size below its min; the total must not, since the placing
    // step interpolates from min to preferred.
    totalPreferred = Mathf::Max(totalMin, totalPreferred);
    SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
    float size = rectTransform()->rect().size()[axis];
    bool controlSize = axis == 0 ? childControlWidth : childControlHeight;
    bool useScale = axis == 0 ? childScaleWidth : childScaleHeight;
    bool forceExpand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    float alignment = GetAlignmentOnAxis(axis);
    bool alongOtherAxis = isVertical != (axis == 1);
    int count = static_cast<int>(rectChildren_.size());
    // Reversing changes only the order of placement: with three children, step 0 takes child 2.
    // The totals stay the same.
    auto childAt = [&](int i) { return rectChildren_[static_cast<size_t>(reverseArrangement ? count - 1 - i : i)]; };

    if (alongOtherAxis) {
        float inner = size - static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
        for (int i = 0; i < count; ++i) {
            RectTransform* child = childAt(i);
            float min, preferred, flexible;
            GetChildSizes(child, axis, controlSize, forceExpand, min, preferred, flexible);
            float scale = useScale ? child->transform()->localScale()[axis] : 1.0f;
            // With an inner size of 100, min 20 and preferred 60, a child gets 60, or 100 if it is
            // flexible. If the inner size is below min, the child keeps min and sticks out.
            float required = Mathf::Clamp(inner, min, flexible > 0.0f ? size : preferred);
            float start = GetStartOffset(axis, required * scale);
            if (controlSize) {
                SetChildAlongAxis(child, axis, start, required, scale);
            } else {
                // The child keeps its own size and is aligned inside its cell: a child of 40 in a
                // cell of 100, centred, moves by 30.
                float offsetInCell = (required - child->sizeDelta[axis]) * alignment;
                SetChildAlongAxis(child, axis, start + offsetInCell, scale);
            }
        }
        return;
    }

    float pos = static_cast<float>(axis == 0 ? padding.left : padding.top);
    float flexibleMultiplier = 0.0f;
    float surplus = size - GetTotalPreferredSize(axis);
    if (surplus > 0.0f) {
        // Nothing can grow, so the whole block is moved by the alignment. The stored total
        // includes padding, which is taken off because GetStartOffset adds it again.
        if (GetTotalFlexibleSize(axis) == 0.0f)
            pos = GetStartOffset(axis, GetTotalPreferredSize(axis) -
                                           static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical()));
        else if (GetTotalFlexibleSize(axis) > 0.0f) flexibleMultiplier = surplus / GetTotalFlexibleSize(axis);
    }
    float minMaxLerp = 0.0f;
    // Between min and preferred, all children move by the same fraction. For totals of 100 and 200
    // and a size of 150 it is 0.5, so a child with 40 and 80 gets 60. Equal totals are skipped to
    // avoid dividing by zero.
    if (GetTotalMinSize(axis) != GetTotalPreferredSize(axis))
        minMaxLerp =
            Mathf::Clamp01((size - GetTotalMinSize(axis)) / (GetTotalPreferredSize(axis) - GetTotalMinSize(axis)));
    for (int i = 0; i < count; ++i) {
        RectTransform* child = childAt(i);
        float min, preferred, flexible;
        GetChildSizes(child, axis, controlSize, forceExpand, min, preferred, flexible);
        float scale = useScale ? child->transform()->localScale()[axis] : 1.0f;
        // A surplus of 100 over a flexible total of 4 gives 25 per unit, so children with shares 1
        // and 3 grow by 25 and 75.
        float childSize = Mathf::Lerp(min, preferred, minMaxLerp) + flexible * flexibleMultiplier;
        if (controlSize) {
            SetChildAlongAxis(child, axis, pos, childSize, scale);
        } else {
            float offsetInCell = (childSize - child->sizeDelta[axis]) * alignment;
            SetChildAlongAxis(child, axis, pos + offsetInCell, scale);
        }
        // childSize is unscaled, while the totals were built from scaled sizes, so the scale is
        // applied here to keep the children within the measured length.
        pos += childSize * scale + spacing;
    }
}

void HorizontalLayoutGroup::CalculateLayoutInputHorizontal() {
    // The base call has to come first, as CalcAlongAxis loops over the list it fills.
    LayoutGroup::CalculateLayoutInputHorizontal();
    CalcAlongAxis(0, false);
}
void HorizontalLayoutGroup::CalculateLayoutInputVertical() { CalcAlongAxis(1, false); }
void HorizontalLayoutGroup::SetLayoutHorizontal() { SetChildrenAlongAxis(0, false); }
void HorizontalLayoutGroup::SetLayoutVertical() { SetChildrenAlongAxis(1, false); }

void VerticalLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    CalcAlongAxis(0, true);
}
// Works on the children collected by the horizontal pass, which therefore has to run before it.
void VerticalLayoutGroup::CalculateLayoutInputVertical() { CalcAlongAxis(1, true); }
void VerticalLayoutGroup::SetLayoutHorizontal() { SetChildrenAlongAxis(0, true); }
void VerticalLayoutGroup::SetLayoutVertical() { SetChildrenAlongAxis(1, true); }

}  // namespace engine
