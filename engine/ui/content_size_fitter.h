// Sizes its own rect to its content's minimum or preferred size (a list's content that grows
// with its items, a label that fits its text).
#pragma once

#include "engine/core/component.h"
#include "engine/ui/layout_interfaces.h"

namespace engine {

class ContentSizeFitter : public Behaviour, public ILayoutSelfController {
    ENGINE_OBJECT(ContentSizeFitter, Behaviour)
public:
    enum class FitMode : int { Unconstrained = 0, MinSize = 1, PreferredSize = 2 };

    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("horizontalFit", horizontalFit);
        v("verticalFit", verticalFit);
    }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void SetLayoutHorizontal() override { Fit(0); }
    void SetLayoutVertical() override { Fit(1); }

private:
    void Fit(int axis);
};

// Overrides the layout sizes of its object, or takes it out of its parent's layout group.
// A negative size leaves that size to the other layout elements on the object.
class LayoutElement : public Behaviour, public ILayoutElement, public ILayoutIgnorer {
    ENGINE_OBJECT(LayoutElement, Behaviour)
public:
    bool ignoreLayout = false;
    float minWidth = -1.0f;
    float minHeight = -1.0f;
    float preferredWidth = -1.0f;
    float preferredHeight = -1.0f;
    float flexibleWidth = -1.0f;
    float flexibleHeight = -1.0f;
    int layoutPriority = 1;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("ignoreLayout", ignoreLayout);
        v("minWidth", minWidth);
        v("minHeight", minHeight);
        v("preferredWidth", preferredWidth);
        v("preferredHeight", preferredHeight);
        v("flexibleWidth", flexibleWidth);
        v("flexibleHeight", flexibleHeight);
        v("layoutPriority", layoutPriority);
    }

    float GetMinWidth() const override { return minWidth; }
    float GetMinHeight() const override { return minHeight; }
    float GetPreferredWidth() const override { return preferredWidth; }
    float GetPreferredHeight() const override { return preferredHeight; }
    float GetFlexibleWidth() const override { return flexibleWidth; }
    float GetFlexibleHeight() const override { return flexibleHeight; }
    int GetLayoutPriority() const override { return layoutPriority; }
    bool IgnoresLayout() const override { return ignoreLayout; }
};

}  // namespace engine
