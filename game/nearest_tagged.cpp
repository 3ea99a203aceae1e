// Nearest-by-tag search over the tag index.
#include "game/nearest_tagged.h"

#include "engine/core/transform.h"

// Walks the tag index once, skipping inactive or destroyed objects. The best distance starts at
// infinity, so when nothing matches the result holds a null object and infinity.
NearestTagged FindNearestTagged(std::string_view tag, engine::Vector3 from) {
    NearestTagged best;
    for (engine::GameObject* go : engine::GameObject::TaggedObjects(tag)) {
        if (!go->activeInHierarchy() || go->IsDestroyed()) continue;
        const float distance = engine::Vector3::Distance(from, go->transform()->position());
        if (distance < best.distance) {
            best.distance = distance;
            best.object = go;
        }
    }
    return best;
}
