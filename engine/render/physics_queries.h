// The two questions the render module asks the physics module: what a pointer ray hits, and
// how big an object's colliders are (the stand-in for renderer bounds in visibility tests).
#pragma once

#include "engine/core/math/bounds.h"
#include "engine/core/math/ray.h"
#include "engine/core/object.h"

namespace engine {

class GameObject;

namespace render_detail {

// What a pointer is over: the hit collider's object, and its rigidbody's object when that is
// another one. Compared by the collider's object.
struct PointerTarget {
    Ref<GameObject> object;
    Ref<GameObject> body;

    bool operator==(const PointerTarget& o) const { return object == o.object; }
    bool IsSet() const { return object.IsSet(); }
    void Reset() {
        object.Reset();
        body.Reset();
    }
};

// The nearest collider along the ray within maxDistance on the layers of layerMask; triggers
// count as the physics settings say (queriesHitTriggers).
bool RaycastPointerTarget(const Ray& ray, float maxDistance, int layerMask, PointerTarget& out);

// The union of the bounds of the object's enabled colliders; false when it has none.
bool ColliderBoundsOf(const GameObject& object, Bounds& out);

}  // namespace render_detail
}  // namespace engine
