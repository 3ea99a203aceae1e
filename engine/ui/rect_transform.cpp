// Rect computation from anchors, and the sync of the layout into Transforms.
#include "engine/ui/rect_transform.h"

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/canvas.h"

namespace engine {

// Computes UI rects on demand from anchors, size delta and pivot, and writes the resulting
// positions into Transforms. rect() and LayoutLocalPosition() read the fields of the element and
// its ancestors and cache nothing, so a changed field counts at once. The Transforms follow only
// when ApplyToTransform or ForceUpdateRectTransforms runs, which GetWorldCorners does by itself.
ENGINE_DEFINE_TYPE(RectTransform, "RectTransform") {}

namespace {

RectTransform* RectOf(const Transform* t) { return t ? t->gameObject()->GetComponent<RectTransform>() : nullptr; }

// A root canvas in screen space answers its own size; anything else follows its fields.
bool DrivenSize(const RectTransform& rt, Vector2& size) {
    Canvas* c = rt.GetComponent<Canvas>();
    // Nested, disabled and world-space canvases use the anchor formula instead; `size` is written
    // only when the answer is true.
    if (!c || !c->isActiveAndEnabled() || !c->isRootCanvas() || c->renderMode == RenderMode::WorldSpace) return false;
    size = c->canvasSize();
    return true;
}

}  // namespace

RectTransform* RequireRectTransform(GameObject* go) {
    if (!go) return nullptr;
    if (auto* rt = go->GetComponent<RectTransform>()) return rt;
    return go->AddComponent<RectTransform>();
}

RectTransform* RectTransform::parentRect() const {
    Transform* t = transform();
    return t ? RectOf(t->parent()) : nullptr;
}

Canvas* RectTransform::canvas() const {
    for (Transform* t = transform(); t; t = t->parent())
        for (Canvas* c : t->gameObject()->GetComponents<Canvas>())
            if (c->isActiveAndEnabled()) return c;
    return nullptr;
}

// Recurses up through the parents, whose sizes the anchors scale. With a parent 200 wide, anchors
// 0 to 1 and a sizeDelta of -20, the width is 180, and a pivot of 0.5 puts the left edge at -90.
// Without a parent rect the size is sizeDelta alone.
Rect RectTransform::rect() const {
    Vector2 size;
    if (!DrivenSize(*this, size)) {
        Vector2 parentSize;
        if (RectTransform* p = parentRect()) parentSize = p->rect().size();
        size = (anchorMax - anchorMin) * parentSize + sizeDelta;
    }
    return Rect(-(pivot * size), size);
}

Vector2 RectTransform::LayoutLocalPosition() const {
    Rect parent;
    if (RectTransform* p = parentRect()) parent = p->rect();
    // The pivot picks the reference point between the anchors: anchors 0 and 1 with pivot 0.25
    // give a point a quarter of the way across the parent.
    Vector2 anchorPoint{Mathf::LerpUnclamped(anchorMin.x, anchorMax.x, pivot.x),
                        Mathf::LerpUnclamped(anchorMin.y, anchorMax.y, pivot.y)};
    return parent.position() + parent.size() * anchorPoint + anchoredPosition;
}

Vector2 RectTransform::offsetMin() const { return anchoredPosition - sizeDelta * pivot; }

Vector2 RectTransform::offsetMax() const { return anchoredPosition + sizeDelta * (Vector2::one - pivot); }

// Moves the lower-left corner and leaves offsetMax as it was: the size shrinks by the shift, and
// the position moves by the share of it that lies beyond the pivot. With pivot 0.5, a shift of 10
// takes 10 off the size and moves the position by 5.
void RectTransform::SetOffsetMin(Vector2 value) {
    Vector2 offset = value - (anchoredPosition - sizeDelta * pivot);
    sizeDelta -= offset;
    anchoredPosition += offset * (Vector2::one - pivot);
}

// The mirror of SetOffsetMin: the size grows by the shift and offsetMin stays.
void RectTransform::SetOffsetMax(Vector2 value) {
    Vector2 offset = value - (anchoredPosition + sizeDelta * (Vector2::one - pivot));
    sizeDelta += offset;
    anchoredPosition += offset * pivot;
}

std::array<Vector3, 4> RectTransform::GetLocalCorners() const {
    Rect r = rect();
    return {Vector3(r.xMin(), r.yMin(), 0), Vector3(r.xMin(), r.yMax(), 0), Vector3(r.xMax(), r.yMax(), 0),
            Vector3(r.xMax(), r.yMin(), 0)};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    ForceUpdateRectTransforms();
    std::array<Vector3, 4> corners = GetLocalCorners();
    for (Vector3& c : corners) c = transform()->TransformPoint(c);
    return corners;
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    int i = static_cast<int>(axis);
    Vector2 parentSize;
    if (RectTransform* p = parentRect()) parentSize = p->rect().size();
    // Only the part the anchors do not supply is stored: for size 150 in a parent 200 wide with
    // anchors 0 and 1, sizeDelta becomes -50.
    sizeDelta[i] = size - parentSize[i] * (anchorMax[i] - anchorMin[i]);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    int axis = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
    bool end = edge == Edge::Top || edge == Edge::Right;
    float anchor = end ? 1.0f : 0.0f;
    anchorMin[axis] = anchor;
    anchorMax[axis] = anchor;
    sizeDelta[axis] = size;
    // The position is that of the pivot, so its distance to the chosen edge is added to the inset.
    // Right edge, inset 10, size 100 and pivot 0.5 give -60, which puts the right side 10 inside
    // the parent.
    anchoredPosition[axis] = end ? -inset - size * (1.0f - pivot[axis]) : inset + size * pivot[axis];
}

void RectTransform::ApplyToTransform() const {
    Transform* t = transform();
    if (!t) return;
    if (Canvas* c = GetComponent<Canvas>(); c && c->isActiveAndEnabled() && c->isRootCanvas()) {
        c->UpdateRootTransform();
        return;
    }
    if (!parentRect()) return;  // the top of a tree that no canvas places keeps its Transform
    Vector2 p = LayoutLocalPosition();
    Vector3 local = t->localPosition();
    // Writes only on a difference, so an unchanged layout does not touch the Transform; z is
    // passed through.
    if (local.x != p.x || local.y != p.y) t->SetLocalPosition({p.x, p.y, local.z});
}

void RectTransform::ForceUpdateRectTransforms() const {
    std::vector<const RectTransform*> chain;
    for (const RectTransform* r = this; r; r = r->parentRect()) chain.push_back(r);
    // The chain was gathered from this element upwards, so walking it backwards updates ancestors
    // first.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) (*it)->ApplyToTransform();
}

}  // namespace engine
