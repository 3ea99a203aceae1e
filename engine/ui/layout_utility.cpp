// Layout property lookup by priority.
#include "engine/ui/layout_utility.h"

#include <climits>

#include "engine/core/game_object.h"
#include "engine/ui/layout_interfaces.h"
#include "engine/ui/rect_transform.h"

namespace engine {

// Answers minimum, preferred and flexible sizes by scanning the components on a rect's object. The
// size getters share this one scan and pass in a callback that reads the wanted property, with
// axis 0 meaning width and any other value height. Destroyed and disabled components are passed
// over. A null rect gives 0, whatever the default value is.
float LayoutUtility::GetLayoutProperty(RectTransform* rect, const std::function<float(const ILayoutElement&)>& property,
                                       float defaultValue) {
    if (!rect) return 0.0f;
    float value = defaultValue;
    int bestPriority = INT_MIN;
    for (const auto& c : rect->gameObject()->components()) {
        if (c->IsDestroyed()) continue;
        auto* element = dynamic_cast<ILayoutElement*>(c.get());
        if (!element) continue;
        if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && !b->isActiveAndEnabled()) continue;
        int priority = element->GetLayoutPriority();
        if (priority < bestPriority) continue;
        float prop = property(*element);
        // Skipping before bestPriority is raised keeps an element without an opinion from hiding
        // lower ones: if priority 1 answers -1 and two elements of priority 0 answer 40 and 60,
        // the result is 60.
        if (prop < 0.0f) continue;
        if (priority > bestPriority) {
            value = prop;
            bestPriority = priority;
        } else if (prop > value) {
            value = prop;
        }
    }
    return value;
}

float LayoutUtility::GetMinSize(RectTransform* rect, int axis) {
    return axis == 0 ? GetLayoutProperty(
                           rect, [](const ILayoutElement& e) { return e.GetMinWidth(); }, 0.0f)
                     : GetLayoutProperty(
                           rect, [](const ILayoutElement& e) { return e.GetMinHeight(); }, 0.0f);
}

float LayoutUtility::GetPreferredSize(RectTransform* rect, int axis) {
    float preferred = axis == 0 ? GetLayoutProperty(
                                      rect, [](const ILayoutElement& e) { return e.GetPreferredWidth(); }, 0.0f)
                                : GetLayoutProperty(
                                      rect, [](const ILayoutElement& e) { return e.GetPreferredHeight(); }, 0.0f);
    // The two sizes may come from different components, so they are compared here: preferred 30
    // with minimum 50 gives 50.
    return preferred > GetMinSize(rect, axis) ? preferred : GetMinSize(rect, axis);
}

float LayoutUtility::GetFlexibleSize(RectTransform* rect, int axis) {
    return axis == 0 ? GetLayoutProperty(
                           rect, [](const ILayoutElement& e) { return e.GetFlexibleWidth(); }, 0.0f)
                     : GetLayoutProperty(
                           rect, [](const ILayoutElement& e) { return e.GetFlexibleHeight(); }, 0.0f);
}

}  // namespace engine
