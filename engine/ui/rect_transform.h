// The 2D layout of a UI element: anchors in its parent's rect, pivot, anchored position and size
// delta. A game object keeps its one Transform; a RectTransform beside it holds the layout and
// drives the Transform's local x and y (z, rotation and scale stay the Transform's own) for every
// element whose parent is also laid out, so world positions, cameras and physics see the UI
// where it is laid out. Move UI elements through anchoredPosition, not through the Transform.
#pragma once

#include <array>

#include "engine/core/component.h"
#include "engine/core/math/rect.h"
#include "engine/core/math/vector2.h"
#include "engine/core/math/vector3.h"

namespace engine {

class Canvas;

class RectTransform : public Component {
    ENGINE_OBJECT(RectTransform, Component)
public:
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Edge { Left = 0, Right = 1, Top = 2, Bottom = 3 };

    // Normalised points of the parent's rect that the corners follow.
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    // The pivot relative to the point between the anchors that the pivot names.
    Vector2 anchoredPosition{};
    // The size beyond the distance between the anchors.
    Vector2 sizeDelta{100, 100};
    // Normalised point of the own rect that is the transform's origin.
    Vector2 pivot{0.5f, 0.5f};

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("anchorMin", anchorMin);
        v("anchorMax", anchorMax);
        v("anchoredPosition", anchoredPosition);
        v("sizeDelta", sizeDelta);
        v("pivot", pivot);
    }

    // The rect in the element's own space (origin at the pivot), computed now from the anchors
    // and the parent's rect. A screen-space root canvas is as big as what it covers.
    Rect rect() const;
    // The parent's RectTransform, none at the top of a UI tree.
    RectTransform* parentRect() const;

    // Lower-left and upper-right corners relative to the anchors.
    Vector2 offsetMin() const;
    Vector2 offsetMax() const;
    void SetOffsetMin(Vector2 value);
    void SetOffsetMax(Vector2 value);

    // Corners in order bottom-left, top-left, top-right, bottom-right.
    std::array<Vector3, 4> GetLocalCorners() const;
    // Brings the Transforms of this element and its ancestors in line with the layout first.
    std::array<Vector3, 4> GetWorldCorners() const;

    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Anchors the element to one edge of its parent, `inset` from it, `size` long.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

    // The pivot's position in the parent's space as the layout puts it.
    Vector2 LayoutLocalPosition() const;
    // Writes the layout into the Transform of this element and of every ancestor in its UI tree.
    void ForceUpdateRectTransforms() const;
    // Writes this element's layout into its Transform (its parent assumed up to date).
    void ApplyToTransform() const;

    // The nearest enabled canvas on this object or above it.
    Canvas* canvas() const;
};

// Adds a RectTransform to the object when it has none; answers the object's one.
RectTransform* RequireRectTransform(GameObject* go);

}  // namespace engine
