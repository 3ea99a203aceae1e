// Actions on how things are drawn: a renderer's colour, texture and material, blend shape
// weights, reflection probe captures, a light's range, intensity and colour, and the engine's
// quality level.
#pragma once

#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/reflection_probe.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "framework/catalogue/target_game_object.h"
#include "framework/core/iaction.h"
#include "framework/variables/properties.h"

namespace Orvane::Core {

// Sets the main colour of the target renderer's own material copy (other users of the shared
// material keep theirs).
class ActionChangeColor : public IAction {
    ENGINE_OBJECT(ActionChangeColor, IAction)
public:
    using IAction::InstantExecute;

    TargetGameObject target{TargetGameObject::Target::GameObject};
    Variables::ColorProperty color;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("target", target);
        v("color", color);
    }

    bool InstantExecute(engine::GameObject* target, const ActionArray& actions, int index) override;
};

class ActionChangeTexture : public IAction {
    ENGINE_OBJECT(ActionChangeTexture, IAction)
public:
    using IAction::InstantExecute;

    TargetGameObject target{TargetGameObject::Target::GameObject};
    Variables::Texture2DProperty texture;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("target", target);
        v("texture", texture);
    }

    bool InstantExecute(engine::GameObject* target, const ActionArray& actions, int index) override;
};

// Replaces material slot materialIndex of the resolved object's renderer; renderers here have
// one slot, so only index 0 is replaced.
class ActionChangeMaterial : public IAction {
    ENGINE_OBJECT(ActionChangeMaterial, IAction)
public:
    using IAction::InstantExecute;

    engine::Ref<engine::Material> material;
    TargetGameObject targetRenderer{TargetGameObject::Target::GameObject};
    Variables::NumberProperty materialIndex{0.0f};

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("material", material);
        v("targetRenderer", targetRenderer);
        v("materialIndex", materialIndex);
    }

    bool InstantExecute(engine::GameObject* target, const ActionArray& actions, int index) override;
};

// Routine: moves the named blend shape of every skinned renderer on the resolved object or its
// children to `weight` over `duration` seconds of the game clock (QuadInOut), then sets it exactly.
class ActionBlendShape : public IAction {
    ENGINE_OBJECT(ActionBlendShape, IAction)
public:
    using IAction::Execute;

    struct SMRData {
        engine::Ref<engine::SkinnedMeshRenderer> skin;
        int index = -1;
        float initWeight = 0.0f;
        float targetWeight = 0.0f;
    };

    TargetGameObject skinnedMeshRenderer{TargetGameObject::Target::GameObject};
    Variables::StringProperty blendShape;
    float duration = 0.0f;
    Variables::NumberProperty weight{0.0f};

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("skinnedMeshRenderer", skinnedMeshRenderer);
        v("blendShape", blendShape);
        v("duration", duration);
        v("weight", weight);
    }

    engine::Routine Execute(engine::GameObject* target, const ActionArray& actions, int index) override;
};

// Starts a capture of the probe; with waitTillComplete a routine that waits for the frame that
// drew it.
class ActionReflectionProbes : public IAction {
    ENGINE_OBJECT(ActionReflectionProbes, IAction)
public:
    using IAction::Execute;
    using IAction::InstantExecute;

    engine::Ref<engine::ReflectionProbe> reflectionProbe;
    bool waitTillComplete = false;
    int renderID = 0;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("reflectionProbe", reflectionProbe);
        v("waitTillComplete", waitTillComplete);
        v("renderID", renderID);
    }

    bool InstantExecute(engine::GameObject* target, const ActionArray& actions, int index) override;
    engine::Routine Execute(engine::GameObject* target, const ActionArray& actions, int index) override;
};

class ActionLight : public IAction {
    ENGINE_OBJECT(ActionLight, IAction)
public:
    using IAction::InstantExecute;

    engine::Ref<engine::Light> lightTarget;
    bool changeRange = false;
    float range = 10.0f;
    bool changeIntensity = false;
    float intensity = 1.0f;
    bool changeColor = false;
    engine::Color color = engine::Color::white;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("lightTarget", lightTarget);
        v("changeRange", changeRange);
        v("range", range);
        v("changeIntensity", changeIntensity);
        v("intensity", intensity);
        v("changeColor", changeColor);
        v("color", color);
    }

    bool InstantExecute(engine::GameObject* target, const ActionArray& actions, int index) override;
};

class ActionQualitySettings : public IAction {
    ENGINE_OBJECT(ActionQualitySettings, IAction)
public:
    using IAction::InstantExecute;

    Variables::NumberProperty level{0.0f};
    bool applyExpensiveSettings = true;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("level", level);
        v("applyExpensiveSettings", applyExpensiveSettings);
    }

    bool InstantExecute(engine::GameObject* target, const ActionArray& actions, int index) override;
};

}  // namespace Orvane::Core
