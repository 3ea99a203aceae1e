// The per-engine list of enabled lights, and the ambient light.
#include "engine/render/light.h"

#include <algorithm>

#include "engine/core/engine.h"

namespace engine {

// Lights put a reference to themselves in the current engine's registry when enabled and take it
// out when disabled; allLights() reads that list in order, leaving out lights that are gone or
// inactive. The ambient colour is a single global shared by all engines, so a change lasts until
// the next SetAmbientLight() or Reset().
ENGINE_DEFINE_TYPE(Light, "Light") { type.Method("SetIntensity", &Light::SetIntensity); }

namespace render_detail {

struct LightRegistry {
    explicit LightRegistry(Engine&) {}
    std::vector<Ref<Light>> enabled;
};

}  // namespace render_detail

using render_detail::LightRegistry;

void Light::OnEnable() {
    if (LightRegistry* reg = CurrentLocal<LightRegistry>()) reg->enabled.emplace_back(this);
}

void Light::OnDisable() {
    // Also sweeps out references to lights that no longer exist, so dead entries do not pile up.
    if (LightRegistry* reg = FindCurrentLocal<LightRegistry>())
        std::erase_if(reg->enabled, [this](const Ref<Light>& l) { return l.SameObject(this) || !l; });
}

std::vector<Light*> Light::allLights() {
    std::vector<Light*> out;
    LightRegistry* reg = FindCurrentLocal<LightRegistry>();
    if (!reg) return out;
    for (const Ref<Light>& ref : reg->enabled)
        if (Light* l = ref.Get(); l && l->isActiveAndEnabled()) out.push_back(l);
    return out;
}

namespace {
const Color DEFAULT_AMBIENT{0.21f, 0.23f, 0.26f, 1.0f};
Color g_ambient = DEFAULT_AMBIENT;
}  // namespace

Color RenderSettings::ambientLight() { return g_ambient; }
void RenderSettings::SetAmbientLight(Color c) { g_ambient = c; }
void RenderSettings::Reset() { g_ambient = DEFAULT_AMBIENT; }

}  // namespace engine
