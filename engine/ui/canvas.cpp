// Canvas registration, sorting and the placement of screen-space root canvases.
#include "engine/ui/canvas.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_state.h"

namespace engine {

using ui_detail::UIState;

// Registers enabled canvases, finds the root of each canvas tree and derives sorting, render mode,
// camera and size from it. FindCanvas carries the rest: a canvas is a root when the search from
// its parent finds nothing. UpdateRootTransform turns the results into the Transform of a
// screen-space root; it reads scaleFactor, so a new scale shows only after it runs again.
ENGINE_DEFINE_TYPE(Canvas, "Canvas") {}

// Disabled and inactive canvases are passed over, so a subtree then belongs to the next enabled
// canvas above it.
Canvas* FindCanvas(const GameObject* go) {
    for (const Transform* t = go ? go->transform() : nullptr; t; t = t->parent())
        for (Canvas* c : t->gameObject()->GetComponents<Canvas>())
            if (c->isActiveAndEnabled()) return c;
    return nullptr;
}

void Canvas::Awake() { RequireRectTransform(gameObject()); }

void Canvas::OnEnable() {
    if (UIState* s = UIState::Get()) {
        // Each enable takes a new number, so a canvas switched off and on again draws over others
        // with the same sorting order.
        order_ = s->nextCanvasOrder++;
        UIState::Add(s->canvases, this);
    }
}

void Canvas::OnDisable() {
    if (UIState* s = UIState::Find()) UIState::Remove(s->canvases, this);
}

RectTransform* Canvas::rectTransform() const { return GetComponent<RectTransform>(); }

bool Canvas::isRootCanvas() const {
    Transform* t = transform();
    return !t || !FindCanvas(t->parent() ? t->parent()->gameObject() : nullptr);
}

Canvas* Canvas::rootCanvas() const {
    // Not being a root means that a parent with an enabled canvas above exists, so neither step of
    // this climb can meet a null.
    const Canvas* c = this;
    while (!c->isRootCanvas()) c = FindCanvas(c->transform()->parent()->gameObject());
    return const_cast<Canvas*>(c);
}

int Canvas::effectiveSortingOrder() const {
    if (isRootCanvas() || overrideSorting) return sortingOrder;
    // Recurses upwards until a root or an overriding canvas answers: below an overriding canvas of
    // order 5, a plain nested one sorts with 5.
    return FindCanvas(transform()->parent()->gameObject())->effectiveSortingOrder();
}

int Canvas::renderOrder() const { return rootCanvas()->order_; }

RenderMode Canvas::effectiveRenderMode() const {
    const Canvas* root = rootCanvas();
    if (root->renderMode == RenderMode::ScreenSpaceCamera && !root->worldCamera) return RenderMode::ScreenSpaceOverlay;
    return root->renderMode;
}

Camera* Canvas::eventCamera() const {
    const Canvas* root = rootCanvas();
    switch (effectiveRenderMode()) {
        case RenderMode::ScreenSpaceOverlay: return nullptr;
        case RenderMode::ScreenSpaceCamera: return root->worldCamera.Get();
        case RenderMode::WorldSpace: return root->worldCamera ? root->worldCamera.Get() : Camera::main();
    }
    return nullptr;
}

Rect Canvas::pixelRect() const {
    // The effective mode is ScreenSpaceCamera only when the root has a camera, so the pointer
    // needs no check here.
    if (effectiveRenderMode() == RenderMode::ScreenSpaceCamera) return rootCanvas()->worldCamera->pixelRect();
    return Rect(0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
}

Vector2 Canvas::canvasSize() const {
    // A factor of zero or less counts as 1, which keeps the division valid. 1920x1080 pixels at
    // factor 2 give 960x540 units.
    float s = scaleFactor > 0.0f ? scaleFactor : 1.0f;
    return pixelRect().size() / s;
}

void Canvas::UpdateRootTransform() {
    if (!isRootCanvas() || renderMode == RenderMode::WorldSpace) return;
    RectTransform* rt = rectTransform();
    Transform* t = transform();
    if (!rt || !t) return;
    Vector2 size = canvasSize();
    rt->sizeDelta = size;
    // With both anchors on one point, sizeDelta is the full size of the rect.
    rt->anchorMin = rt->anchorMax = Vector2::zero;
    rt->anchoredPosition = size * rt->pivot;
    float s = scaleFactor > 0.0f ? scaleFactor : 1.0f;
    Vector3 position;
    Quaternion rotation = Quaternion::identity;
    float scale = s;
    Rect pixels = pixelRect();
    if (effectiveRenderMode() == RenderMode::ScreenSpaceOverlay) {
        // World units are screen pixels: the lower-left corner sits at the screen's.
        position = Vector3(pixels.position() + pixels.size() * rt->pivot);
    } else {
        Camera* cam = worldCamera.Get();
        Transform* ct = cam->transform();
        // Height of the camera's view in world units at planeDistance: a 60 degree view at
        // distance 100 is 2 * 100 * tan(30°), about 115.5 high.
        float height = cam->orthographic ? 2.0f * cam->orthographicSize
                                         : 2.0f * planeDistance * Mathf::Tan(cam->fieldOfView * 0.5f * Mathf::Deg2Rad);
        // World units per pixel times pixels per canvas unit: 115.5 / 1080 * 2 is about 0.214 per
        // canvas unit.
        scale = pixels.height > 0.0f ? height / pixels.height * s : 1.0f;
        rotation = ct->rotation();
        // The rect's centre lies on the camera's axis.
        Vector2 centreOffset = (Vector2(0.5f, 0.5f) - rt->pivot) * size * scale;
        // The Transform sits at the pivot, so the offset from pivot to centre is taken off: a
        // pivot of (0, 0) lands half a size left of and below the axis.
        position = ct->position() + ct->forward() * planeDistance - rotation * Vector3(centreOffset);
    }
    // Values are written only when they differ. World values under a parent are computed through
    // it and carry rounding, hence the tolerances.
    if (t->parent()) {
        // A canvas under another object still lands where the screen needs it.
        if (!Approximately(t->position(), position, 1e-4f)) t->SetPosition(position);
        if (Quaternion::Angle(t->rotation(), rotation) > 1e-3f) t->SetRotation(rotation);
    } else {
        if (t->localPosition() != position) t->SetLocalPosition(position);
        if (!(t->localRotation() == rotation)) t->SetLocalRotation(rotation);
    }
    Vector3 scale3(scale, scale, scale);
    if (t->localScale() != scale3) t->SetLocalScale(scale3);
}

void Canvas::ForceUpdateCanvases() {
    if (UIState* s = UIState::Get()) s->LayoutPass();
}

}  // namespace engine
