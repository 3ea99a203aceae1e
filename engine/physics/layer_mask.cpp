// Layer names of the current engine's physics settings.
#include "engine/physics/layer_mask.h"

#include "engine/physics/internal/physics_world.h"

namespace engine {

using physics_internal::PhysicsWorld;

namespace {
// Translates between layer names and numbers using the existing world's settings, or the defaults
// when there is no world.
const physics_internal::PhysicsSettings& Settings() {
    if (PhysicsWorld* w = PhysicsWorld::Existing()) return w->settings();
    return PhysicsWorld::DefaultSettings();
}
}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
    if (name.empty()) return -1;
    const auto& names = Settings().layerNames;
    // If two layers share a name, the lower number wins.
    for (int i = 0; i < LAYER_COUNT; ++i)
        if (names[i] == name) return i;
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= LAYER_COUNT) return {};
    return Settings().layerNames[layer];
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    uint32_t mask = 0;
    for (std::string_view n : names) {
        int layer = NameToLayer(n);
        // Layers 0 and 5 give 1 | 32 = 33; the unsigned shift also allows layer 31.
        if (layer >= 0) mask |= 1u << layer;
    }
    return static_cast<int>(mask);
}

}  // namespace engine
