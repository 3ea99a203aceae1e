// Nearest-by-tag search over the tag index.
#include "game/nearest_tagged.h"

#include <cmath>
#include <limits>

#include "engine/core/transform.h"

NearestTagged FindNearestTagged(std::string_view tag, engine::Vector3 from) {
    NearestTagged best;
    // Squared distances first; the root only for a candidate that may be nearer, and the test on
    // roots decides, so that candidates whose distances round to the same float keep the first.
    float bestSquared = std::numeric_limits<float>::infinity();
    for (engine::GameObject* go : engine::GameObject::TaggedObjects(tag)) {
        if (!go->activeInHierarchy() || go->IsDestroyed()) continue;
        const float squared = (from - go->transform()->position()).sqrMagnitude();
        if (!(squared < bestSquared)) continue;
        const float distance = std::sqrt(squared);
        if (distance < best.distance) {
            best.distance = distance;
            best.object = go;
            bestSquared = squared;
        }
    }
    return best;
}
