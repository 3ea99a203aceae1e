// The contracts of automatic layout: elements report minimum, preferred and flexible sizes;
// controllers set the sizes and positions of rects. The layout pass asks elements bottom-up and
// lets controllers act top-down, first across (horizontal), then down (vertical).
#pragma once

namespace engine {

class ILayoutElement {
public:
    virtual ~ILayoutElement() = default;
    // Called children first, before the sizes below are read for that axis.
    virtual void CalculateLayoutInputHorizontal() {}
    virtual void CalculateLayoutInputVertical() {}
    // A negative value means "no opinion" and leaves the decision to lower-priority elements.
    virtual float GetMinWidth() const { return -1.0f; }
    virtual float GetPreferredWidth() const { return -1.0f; }
    virtual float GetFlexibleWidth() const { return -1.0f; }
    virtual float GetMinHeight() const { return -1.0f; }
    virtual float GetPreferredHeight() const { return -1.0f; }
    virtual float GetFlexibleHeight() const { return -1.0f; }
    virtual int GetLayoutPriority() const { return 0; }
};

class ILayoutController {
public:
    virtual ~ILayoutController() = default;
    virtual void SetLayoutHorizontal() = 0;
    virtual void SetLayoutVertical() = 0;
};

// Places its children.
class ILayoutGroup : public ILayoutController {};

// Sizes its own rect; runs before the groups on the same object.
class ILayoutSelfController : public ILayoutController {};

// An element that layout groups leave alone.
class ILayoutIgnorer {
public:
    virtual ~ILayoutIgnorer() = default;
    virtual bool IgnoresLayout() const = 0;
};

}  // namespace engine
