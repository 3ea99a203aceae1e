// Screen points onto rect planes.
#include "engine/ui/rect_transform_utility.h"

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/math/plane.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/ui/rect_transform.h"

namespace engine {

// Maps screen points onto the planes of UI rects and tests whether they fall inside. Each test
// builds on the one before: a ray through the point meets the rect's plane, the hit is turned into
// the rect's own space, and that is compared with the rect. The Transforms are synced with the
// layout before the ray is cast. The bounds calculation works apart from this chain, from world
// corners.
Ray RectTransformUtility::ScreenPointToRay(Camera* cam, Vector2 screenPoint) {
    if (cam) return cam->ScreenPointToRay(Vector3(screenPoint));
    return Ray(Vector3(screenPoint.x, screenPoint.y, -100.0f), Vector3::forward);
}

Vector2 RectTransformUtility::WorldToScreenPoint(Camera* cam, Vector3 worldPoint) {
    if (!cam) return {worldPoint.x, worldPoint.y};
    Vector3 p = cam->WorldToScreenPoint(worldPoint);
    return {p.x, p.y};
}

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(RectTransform* rect, Vector2 screenPoint, Camera* cam,
                                                              Vector3& worldPoint) {
    // The output is cleared first, so a failed call leaves zero in it.
    worldPoint = Vector3::zero;
    if (!rect) return false;
    rect->ForceUpdateRectTransforms();
    Transform* t = rect->transform();
    Ray ray = ScreenPointToRay(cam, screenPoint);
    Plane plane(t->rotation() * Vector3::back, t->position());
    float along = Vector3::Dot(ray.direction, plane.normal);
    // A ray almost parallel to the plane would make the division below blow up.
    if (Mathf::Abs(along) < 1e-12f) return false;
    // Distance along the ray to the plane. An overlay ray from z -100 towards a plane at z 0 that
    // faces it has `along` -1 and gives 100.
    float enter = (-Vector3::Dot(ray.origin, plane.normal) - plane.distance) / along;
    // An overlay ray starts in front of the screen plane, so points behind its origin still count.
    if (cam && enter < 0.0f) return false;
    worldPoint = ray.GetPoint(enter);
    return true;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(RectTransform* rect, Vector2 screenPoint, Camera* cam,
                                                              Vector2& localPoint) {
    localPoint = Vector2::zero;
    Vector3 world;
    if (!ScreenPointToWorldPointInRectangle(rect, screenPoint, cam, world)) return false;
    Vector3 local = rect->transform()->InverseTransformPoint(world);
    localPoint = {local.x, local.y};
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(RectTransform* rect, Vector2 screenPoint, Camera* cam,
                                                        Vector4 padding) {
    Vector2 local;
    // The plane has no edges, so a hit on it says nothing yet about being inside the rect.
    if (!ScreenPointToLocalPointInRectangle(rect, screenPoint, cam, local)) return false;
    Rect r = rect->rect();
    Rect inner =
        Rect::MinMaxRect(r.xMin() + padding.x, r.yMin() + padding.y, r.xMax() - padding.z, r.yMax() - padding.w);
    // All four edges count as inside. The comparison is made in the rect's own space, so it also
    // holds for rotated and scaled elements, and padding is in local units.
    return local.x >= inner.xMin() && local.x <= inner.xMax() && local.y >= inner.yMin() && local.y <= inner.yMax();
}

Bounds RectTransformUtility::CalculateRelativeRectTransformBounds(Transform* root, Transform* child) {
    if (!root || !child) return Bounds(Vector3::zero, Vector3::zero);
    // Starting from the infinities lets the first corner set both limits; the early return for an
    // empty list keeps them out of the result.
    Vector3 vMin(Mathf::Infinity, Mathf::Infinity, Mathf::Infinity);
    Vector3 vMax(Mathf::NegativeInfinity, Mathf::NegativeInfinity, Mathf::NegativeInfinity);
    std::vector<RectTransform*> rects = child->gameObject()->GetComponentsInChildren<RectTransform>(false);
    if (rects.empty()) return Bounds(Vector3::zero, Vector3::zero);
    for (RectTransform* r : rects) {
        for (Vector3 c : r->GetWorldCorners()) {
            // All four corners are converted because a rotation relative to `root` can make any of
            // them the extreme one.
            Vector3 p = root->InverseTransformPoint(c);
            vMin = Vector3::Min(vMin, p);
            vMax = Vector3::Max(vMax, p);
        }
    }
    Bounds b;
    b.SetMinMax(vMin, vMax);
    return b;
}

}  // namespace engine
