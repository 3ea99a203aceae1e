// Reading the layout sizes of a rect: of the active layout elements on its object, the highest
// priority ones with an opinion (a value of 0 or more) decide, the largest value winning ties.
#pragma once

#include <functional>

namespace engine {

class ILayoutElement;
class RectTransform;

class LayoutUtility {
public:
    static float GetMinSize(RectTransform* rect, int axis);
    // Never below the minimum size.
    static float GetPreferredSize(RectTransform* rect, int axis);
    static float GetFlexibleSize(RectTransform* rect, int axis);
    static float GetMinWidth(RectTransform* rect) { return GetMinSize(rect, 0); }
    static float GetPreferredWidth(RectTransform* rect) { return GetPreferredSize(rect, 0); }
    static float GetFlexibleWidth(RectTransform* rect) { return GetFlexibleSize(rect, 0); }
    static float GetMinHeight(RectTransform* rect) { return GetMinSize(rect, 1); }
    static float GetPreferredHeight(RectTransform* rect) { return GetPreferredSize(rect, 1); }
    static float GetFlexibleHeight(RectTransform* rect) { return GetFlexibleSize(rect, 1); }

    static float GetLayoutProperty(RectTransform* rect, const std::function<float(const ILayoutElement&)>& property,
                                   float defaultValue);
};

}  // namespace engine
