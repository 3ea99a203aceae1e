// The six planes that bound what a camera sees, and the box test that culling uses.
#pragma once

#include <array>

#include "engine/core/math/bounds.h"
#include "engine/core/math/matrix4x4.h"
#include "engine/core/math/plane.h"

namespace engine {

enum class FrustumPlane { Left = 0, Right = 1, Bottom = 2, Top = 3, Near = 4, Far = 5 };

struct Frustum {
    // Normals point inwards: a point is inside when it is on the positive side of all six.
    std::array<Plane, 6> planes;

    // From a world-to-clip matrix (projection * view) in OpenGL clip space (-w..w on each axis).
    static Frustum FromMatrix(const Matrix4x4& worldToClip);

    const Plane& operator[](FrustumPlane p) const { return planes[static_cast<size_t>(p)]; }

    bool Contains(Vector3 point) const;
    // Conservative: a box near a corner may pass while outside, never the other way round.
    bool Intersects(const Bounds& bounds) const;
};

}  // namespace engine
