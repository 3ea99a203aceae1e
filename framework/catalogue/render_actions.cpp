// Renderer, light and quality actions.
#include "framework/catalogue/render_actions.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/quality_settings.h"
#include "framework/core/easing.h"

namespace Orvane::Core {

// Actions here read their settings with the invoker when they run, then write them to a renderer,
// probe, light or the quality level. InstantExecute returns true even when its target is missing,
// so an absent object counts as finished. The blend shape action works only as a routine. The
// probe action chooses: InstantExecute returns false to leave the capture to Execute. Both
// routines yield nullptr while they wait and 0 at the end.
ENGINE_DEFINE_TYPE(ActionChangeColor, "Orvane.Core.ActionChangeColor") {}
ENGINE_DEFINE_TYPE(ActionChangeTexture, "Orvane.Core.ActionChangeTexture") {}
ENGINE_DEFINE_TYPE(ActionChangeMaterial, "Orvane.Core.ActionChangeMaterial") {}
ENGINE_DEFINE_TYPE(ActionBlendShape, "Orvane.Core.ActionBlendShape") {}
ENGINE_DEFINE_TYPE(ActionReflectionProbes, "Orvane.Core.ActionReflectionProbes") {}
ENGINE_DEFINE_TYPE(ActionLight, "Orvane.Core.ActionLight") {}
ENGINE_DEFINE_TYPE(ActionQualitySettings, "Orvane.Core.ActionQualitySettings") {}

namespace {

// Null stands both for a target that resolves to nothing and for an object without a renderer, so
// callers need a single test.
engine::Renderer* RendererOf(const TargetGameObject& target, engine::GameObject* invoker) {
    engine::GameObject* go = target.GetGameObject(invoker);
    return go ? go->GetComponent<engine::Renderer>() : nullptr;
}

}  // namespace

bool ActionChangeColor::InstantExecute(engine::GameObject* invoker, const ActionArray&, int) {
    if (engine::Renderer* r = RendererOf(target, invoker)) r->material()->color = color.GetValue(invoker);
    return true;
}

bool ActionChangeTexture::InstantExecute(engine::GameObject* invoker, const ActionArray&, int) {
    if (engine::Renderer* r = RendererOf(target, invoker)) r->material()->mainTexture = texture.GetValue(invoker);
    return true;
}

bool ActionChangeMaterial::InstantExecute(engine::GameObject* invoker, const ActionArray&, int) {
    engine::Renderer* r = RendererOf(targetRenderer, invoker);
    // A value like 0.9 is slot 0, as an integer conversion truncates.
    const float slot = materialIndex.GetValue(invoker);
    // The finite test must precede the cast, since NaN and infinity have no integer value. A slot
    // of -0.5 also truncates to 0 and replaces the material, while 1.0 leaves the renderer as it
    // is.
    if (r && material.Get() && std::isfinite(slot) && static_cast<long>(slot) == 0)
        r->SetSharedMaterial(material.Get());
    return true;
}

engine::Routine ActionBlendShape::Execute(engine::GameObject* invoker, const ActionArray&, int) {
    std::vector<SMRData> shapes;
    if (engine::GameObject* go = skinnedMeshRenderer.GetGameObject(invoker)) {
        const std::string name = blendShape.GetValue(invoker);
        const float to = weight.GetValue(invoker);
        // Each skin keeps its own shape index and starting weight, so skins that start at
        // different weights all blend to the same target. A negative index means the mesh lacks
        // the shape, and that skin is left out.
        for (engine::SkinnedMeshRenderer* skin : go->GetComponentsInChildren<engine::SkinnedMeshRenderer>()) {
            int index = skin->GetBlendShapeIndex(name);
            if (index >= 0) shapes.push_back({engine::Ref(skin), index, skin->GetBlendShapeWeight(index), to});
        }
    }
    const float start = engine::Time::time();
    // With a duration of 0 the condition fails at once, so the division below never sees a zero.
    // With a duration of 2, half a second in gives t = 0.25.
    while (!shapes.empty() && engine::Time::time() - start < duration) {
        const float t = (engine::Time::time() - start) / duration;
        // The reference is tested on every pass because a skin may be destroyed between two
        // frames.
        for (const SMRData& d : shapes)
            if (engine::SkinnedMeshRenderer* skin = d.skin.Get())
                skin->SetBlendShapeWeight(d.index, Easing::QuadInOut(d.initWeight, d.targetWeight, t));
        co_yield nullptr;
    }
    // The loop ends before writing t = 1, so this sets the exact target; for a zero duration it is
    // the only write.
    for (const SMRData& d : shapes)
        if (engine::SkinnedMeshRenderer* skin = d.skin.Get()) skin->SetBlendShapeWeight(d.index, d.targetWeight);
    co_yield 0;
}

bool ActionReflectionProbes::InstantExecute(engine::GameObject*, const ActionArray&, int) {
    engine::ReflectionProbe* probe = reflectionProbe.Get();
    if (!probe) return true;
    // Tested after the missing probe, so the routine is asked for only when there is something to
    // wait on.
    if (waitTillComplete) return false;
    renderID = probe->RenderProbe();
    return true;
}

engine::Routine ActionReflectionProbes::Execute(engine::GameObject*, const ActionArray&, int) {
    if (engine::ReflectionProbe* probe = reflectionProbe.Get()) {
        renderID = probe->RenderProbe();
        // A probe removed meanwhile ends the wait.
        while ((probe = reflectionProbe.Get()) && !probe->IsFinishedRendering(renderID)) co_yield nullptr;
    }
    co_yield 0;
}

bool ActionLight::InstantExecute(engine::GameObject*, const ActionArray&, int) {
    engine::Light* light = lightTarget.Get();
    if (!light) return true;
    // Each flag guards one property; those left unticked keep the light's present value.
    if (changeRange) light->range = range;
    if (changeIntensity) light->intensity = intensity;
    if (changeColor) light->color = color;
    return true;
}

bool ActionQualitySettings::InstantExecute(engine::GameObject* invoker, const ActionArray&, int) {
    // 2.9 gives level 2 and NaN gives 0. Clamping before the cast keeps huge values within int
    // range: 1e12 becomes 1000000.
    const float value = level.GetValue(invoker);
    // Truncated toward zero; levels out of range are clamped by the engine.
    const int index = std::isfinite(value) ? static_cast<int>(std::clamp(value, -1e6f, 1e6f)) : 0;
    engine::QualitySettings::SetQualityLevel(index, applyExpensiveSettings);
    return true;
}

}  // namespace Orvane::Core
