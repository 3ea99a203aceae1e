// Conversions between screen points and UI rects. A camera of none means a screen-space overlay,
// whose world space is screen pixels.
#pragma once

#include "engine/core/math/bounds.h"
#include "engine/core/math/ray.h"
#include "engine/core/math/vector2.h"
#include "engine/core/math/vector3.h"
#include "engine/core/math/vector4.h"

namespace engine {

class Camera;
class RectTransform;
class Transform;

class RectTransformUtility {
public:
    // The ray through a screen point: the camera's, or straight into the screen without one.
    static Ray ScreenPointToRay(Camera* cam, Vector2 screenPoint);
    static Vector2 WorldToScreenPoint(Camera* cam, Vector3 worldPoint);

    // Where the ray through the point meets the rect's plane; false when it runs parallel or
    // the plane is behind the camera.
    static bool ScreenPointToWorldPointInRectangle(RectTransform* rect, Vector2 screenPoint, Camera* cam,
                                                   Vector3& worldPoint);
    // The same in the rect's own space (origin at its pivot).
    static bool ScreenPointToLocalPointInRectangle(RectTransform* rect, Vector2 screenPoint, Camera* cam,
                                                   Vector2& localPoint);
    // Padding (left, bottom, right, top) shrinks the rect; negative values grow it.
    static bool RectangleContainsScreenPoint(RectTransform* rect, Vector2 screenPoint, Camera* cam = nullptr,
                                             Vector4 padding = {});

    // The bounds of a rect and its descendants' rects in the space of `root`.
    static Bounds CalculateRelativeRectTransformBounds(Transform* root, Transform* child);
};

}  // namespace engine
