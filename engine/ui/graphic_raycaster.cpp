// Graphic hit tests in drawing order.
#include "engine/ui/graphic_raycaster.h"

#include <algorithm>
#include <functional>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_transform_utility.h"

namespace engine {

// Turns a pointer position into a list of the graphics it hits on this raycaster's canvas. Raycast
// first rejects pointers outside the view, then measures how far away the nearest blocking
// collider is, and walks the whole tree of the root canvas to number graphics in drawing order.
// Candidates that survive are sorted, tested for facing and distance, and appended to the caller's
// list. The priority, camera and root queries share the same cached canvas lookup, so they agree
// on which canvas they answer for.
ENGINE_DEFINE_TYPE(GraphicRaycaster, "GraphicRaycaster") {}

namespace {

// The raycaster that owns a node's graphics: the one on the nearest canvas that has one.
GraphicRaycaster* OwnRaycaster(GameObject* go) {
    // A disabled canvas or raycaster claims nothing: the null answer makes the walk in Raycast
    // keep the owner inherited from the parent node.
    for (Canvas* c : go->GetComponents<Canvas>()) {
        if (!c->isActiveAndEnabled()) continue;
        for (GraphicRaycaster* r : go->GetComponents<GraphicRaycaster>())
            if (r->isActiveAndEnabled()) return r;
    }
    return nullptr;
}

struct Candidate {
    Graphic* graphic;
    int depth;
};

}  // namespace

Canvas* GraphicRaycaster::canvas() const {
    Canvas* c = canvas_.Get();
    if (c && !c->IsDestroyed()) return c;
    c = GetComponent<Canvas>();
    canvas_ = Ref<Canvas>(c);
    return c;
}

Camera* GraphicRaycaster::eventCamera() const {
    Canvas* c = canvas();
    return c ? c->eventCamera() : nullptr;
}

int GraphicRaycaster::sortOrderPriority() const {
    Canvas* c = canvas();
    // Only an overlay canvas ranks by its own sorting order; in other modes, or with no canvas,
    // the base class answers.
    if (c && c->effectiveRenderMode() == RenderMode::ScreenSpaceOverlay) return c->effectiveSortingOrder();
    return BaseRaycaster::sortOrderPriority();
}

int GraphicRaycaster::renderOrderPriority() const {
    Canvas* c = canvas();
    if (c && c->effectiveRenderMode() == RenderMode::ScreenSpaceOverlay) return c->renderOrder();
    return BaseRaycaster::renderOrderPriority();
}

const BaseRaycaster* GraphicRaycaster::rootRaycaster() const {
    Canvas* c = canvas();
    if (!c) return this;
    // Raycasters of canvases nested under one root answer with the same object, the first enabled
    // raycaster on the root canvas. Without one, each is its own root.
    for (GraphicRaycaster* r : c->rootCanvas()->GetComponents<GraphicRaycaster>())
        if (r->isActiveAndEnabled()) return r;
    return this;
}

void GraphicRaycaster::Raycast(PointerEventData& eventData, std::vector<RaycastResult>& results) {
    Canvas* c = canvas();
    if (!c || !c->isActiveAndEnabled()) return;
    Camera* cam = eventCamera();
    Vector2 pos = eventData.position;
    bool overlay = c->effectiveRenderMode() == RenderMode::ScreenSpaceOverlay;
    if (!overlay && !cam) return;  // a world-space canvas with no camera to be seen through
    // With a camera its viewport bounds the pointer; an overlay canvas without one falls back to
    // the pixel rect of its root.
    if (cam) {
        if (!cam->isActiveAndEnabled() || !cam->pixelRect().Contains(pos)) return;
    } else if (!c->rootCanvas()->pixelRect().Contains(pos)) {
        return;
    }
    Ray ray = RectTransformUtility::ScreenPointToRay(cam, pos);

    // Infinity stands for no blocker, so the distance check further down then rejects nothing.
    float hitDistance = Mathf::Infinity;
    if (cam && !overlay && (blockingObjects == BlockingObjects::ThreeD || blockingObjects == BlockingObjects::All)) {
        RaycastHit hit;
        // Colliders count only over the depth between the clip planes: near 0.5 and far 100 give a
        // reach of 99.5.
        float reach = cam->farClipPlane - cam->nearClipPlane;
        if (reach > 0.0f && Physics::Raycast(ray, hit, reach, blockingMask)) hitDistance = hit.distance;
    }

    // Drawing order counts every graphic of the root canvas, so that hits from nested canvases
    // compare with those of their root.
    std::vector<Candidate> candidates;
    int depth = 0;
    std::function<void(Transform*, GraphicRaycaster*)> walk = [&](Transform* t, GraphicRaycaster* owner) {
        GameObject* go = t->gameObject();
        if (!go->activeInHierarchy()) return;
        // A nested canvas with its own raycaster takes over its whole subtree; one without leaves
        // its graphics to the owner passed down. Graphics above any raycaster have a null owner
        // and are skipped.
        if (GraphicRaycaster* own = OwnRaycaster(go)) owner = own;
        for (Graphic* g : go->GetComponents<Graphic>()) {
            if (!g->isActiveAndEnabled()) continue;
            // The number is taken before the filters, so graphics that are skipped still count.
            // Parents come before children: a root graphic gets 0, its first child 1, that child's
            // child 2 and the second child 3.
            int d = depth++;
            if (owner != this || !g->raycastTarget) continue;
            RectTransform* rt = g->rectTransform();
            if (!rt || !RectTransformUtility::RectangleContainsScreenPoint(rt, pos, cam)) continue;
            if (cam && cam->WorldToScreenPoint(t->position()).z > cam->farClipPlane) continue;
            if (!g->Raycast(pos, cam)) continue;
            candidates.push_back({g, d});
        }
        for (Transform* child : t->children()) walk(child, owner);
    };
    Canvas* root = c->rootCanvas();
    walk(root->transform(), nullptr);
    // The highest number is drawn last and lies on top, so it must come first.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& a, const Candidate& b) { return a.depth > b.depth; });

    for (const Candidate& cand : candidates) {
        Transform* t = cand.graphic->transform();
        Vector3 forward = t->forward();
        if (ignoreReversedGraphics) {
            // The dot product is positive when the graphic's forward points away from the viewer,
            // which is the readable side. With the camera at the origin looking along +z, near
            // plane 0.5 and a graphic at z 10, forward +z gives 9.5 and passes, while -z gives
            // -9.5 and is dropped.
            bool facing = cam ? Vector3::Dot(t->position() - cam->transform()->position() -
                                                 cam->transform()->forward() * cam->nearClipPlane,
                                             forward) >= 0.0f
                              : Vector3::Dot(Vector3::forward, forward) > 0.0f;
            if (!facing) continue;
        }
        float distance = 0.0f;
        Vector3 world;
        RectTransformUtility::ScreenPointToWorldPointInRectangle(cand.graphic->rectTransform(), pos, cam, world);
        if (cam && !overlay) {
            // Intersects the ray with the plane of the graphic. A ray almost parallel to it would
            // divide by nearly zero, and a negative distance lies behind the ray's origin.
            float along = Vector3::Dot(forward, ray.direction);
            if (Mathf::Abs(along) < 1e-12f) continue;
            distance = Vector3::Dot(forward, t->position() - ray.origin) / along;
            if (distance < 0.0f) continue;
        }
        // With a collider at 8, a graphic at 10 is hidden and one at 5 is kept. Overlay graphics
        // stay at distance 0 and always pass.
        if (distance >= hitDistance) continue;
        RaycastResult r;
        r.gameObject = cand.graphic->gameObject();
        r.module = this;
        r.fromUI = isUI();
        r.distance = distance;
        // The index continues over hits already in the list, which may come from other raycasters.
        r.index = static_cast<int>(results.size());
        r.depth = cand.depth;
        Canvas* own = cand.graphic->canvas();
        r.sortingOrder = own ? own->effectiveSortingOrder() : c->effectiveSortingOrder();
        r.worldPosition = world;
        r.worldNormal = -forward;
        r.screenPosition = pos;
        results.push_back(r);
    }
}

}  // namespace engine
