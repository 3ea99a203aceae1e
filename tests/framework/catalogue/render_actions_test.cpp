// The renderer, light and quality actions: authored by field name in a scene, on a renderer's
// own material copy, with their missing targets, and drawn (colour and material changes in a
// golden image).
#include <gtest/gtest.h>

#include "engine/animation/model_asset.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/quality_settings.h"
#include "engine/serialization/asset_registry.h"
#include "engine/serialization/json_fields.h"
#include "engine/serialization/scene_file.h"
#include "framework/catalogue/render_actions.h"
#include "tests/engine/render/render_fixture.h"
#include "tests/framework/catalogue/catalogue_fixtures.h"

namespace {

using namespace Orvane::Core;

class RenderActionsTest : public catalogue_fixtures::CatalogueActionsTest {
protected:
    // The quality settings are static and outlive a test, so levels or a level chosen here would
    // otherwise carry over into the next one.
    ~RenderActionsTest() override { engine::QualitySettings::Reset(); }
    // Builds a scene from JSON text. Construction is ended for the loaded objects together, once
    // the whole text has been read, so rows can refer to each other by id whatever their order.
    void Load(const std::string& text) {
        engine::Scene* scene = engine::SceneManager::CreateScene("Authored");
        auto objects =
            engine::SceneFile::Load(engine::ParseJson(text, "authored.scene.json"), "authored.scene.json", *scene);
        engine.EndConstruction(objects);
    }
};

TEST_F(RenderActionsTest, AuthoredRowsChangeColourTextureMaterialLightAndQuality) {
    engine::QualitySettings::Reset();
    // The Trigger on Runner reaches the action list through ref 7, and nothing in the test body
    // starts it, so the authored rows must work from loading to execution. Refs 1 and 3 name
    // objects, ref 5 the Light component itself. Painted, Untouched and Swapped share the grass
    // material, which makes Untouched the control: a change written to the shared material would
    // show on it.
    Load(R"({
      "format": "busdefense-scene/1",
      "objects": [
        { "id": 1, "name": "Painted", "components": [ { "type": "MeshFilter", "primitive": 3 },
          { "type": "MeshRenderer", "sharedMaterial": { "asset": "materials/grass.asset.json" } } ] },
        { "id": 2, "name": "Untouched", "components": [ { "type": "MeshFilter", "primitive": 3 },
          { "type": "MeshRenderer", "sharedMaterial": { "asset": "materials/grass.asset.json" } } ] },
        { "id": 3, "name": "Swapped", "components": [ { "type": "MeshFilter", "primitive": 3 },
          { "type": "MeshRenderer", "sharedMaterial": { "asset": "materials/grass.asset.json" } } ] },
        { "id": 4, "name": "Lamp", "components": [ { "type": "Light", "id": 5, "lightType": 2 } ] },
        { "id": 6, "name": "Runner", "components": [
          { "type": "Trigger", "items": [ { "option": 1, "actions": { "ref": 7 } } ] },
          { "type": "Actions", "id": 7, "actionsList": { "type": "IActionsList", "actions": [
            { "type": "ActionChangeColor", "target": { "gameObject": { "ref": 1 } },
              "color": { "value": [1, 0, 0, 1] } },
            { "type": "ActionChangeTexture", "target": { "gameObject": { "ref": 1 } },
              "texture": { "value": { "asset": "Resources/Orvane/Inventory/Coin.png" } } },
            { "type": "ActionChangeMaterial", "material": { "asset": "materials/wall.asset.json" },
              "targetRenderer": { "gameObject": { "ref": 3 } }, "materialIndex": { "value": 0.9 } },
            { "type": "ActionChangeMaterial", "material": { "asset": "materials/road.asset.json" },
              "targetRenderer": { "gameObject": { "ref": 3 } }, "materialIndex": { "value": 1 } },
            { "type": "ActionLight", "lightTarget": { "ref": 5 }, "changeRange": true, "range": 25,
              "changeIntensity": false, "intensity": 7, "changeColor": true, "color": [0, 0, 1, 1] },
            { "type": "ActionQualitySettings", "level": { "value": 2.9 }, "applyExpensiveSettings": true }
          ] } } ] }
      ]
    })");
    // One short step is enough, since none of the six actions has to wait.
    StepSeconds(0.1);
    auto* painted = engine::GameObject::Find("Painted")->GetComponent<engine::MeshRenderer>();
    auto* untouched = engine::GameObject::Find("Untouched")->GetComponent<engine::MeshRenderer>();
    auto* swapped = engine::GameObject::Find("Swapped")->GetComponent<engine::MeshRenderer>();
    auto* lamp = engine::GameObject::Find("Lamp")->GetComponent<engine::Light>();
    // The painted renderer draws its own copy; the shared material is left as it was.
    EXPECT_EQ(painted->drawnMaterial()->color, engine::Color(1, 0, 0, 1));
    // An ASSERT, because the next line reads through this pointer.
    ASSERT_NE(painted->drawnMaterial()->mainTexture.Get(), nullptr);
    EXPECT_GT(painted->drawnMaterial()->mainTexture->width(), 0);
    EXPECT_NE(untouched->drawnMaterial()->color, engine::Color(1, 0, 0, 1));
    // The same pointer, not merely an equal colour: a renderer that no action has touched still
    // draws the shared material and has no copy of its own.
    EXPECT_EQ(untouched->drawnMaterial(), untouched->sharedMaterial.Get());
    // Slot 0.9 is slot 0; slot 1 is beyond the one slot a renderer has.
    std::string error;
    // Loading the same path again yields the same material object, so pointers can be compared.
    // Had slot 1 been accepted, the later road material would have replaced the wall.
    EXPECT_EQ(swapped->sharedMaterial.Get(),
              engine::AssetRegistry::Load("materials/wall.asset.json", engine::Material::StaticType(), error));
    EXPECT_EQ(lamp->range, 25);
    EXPECT_EQ(lamp->intensity, 1);  // its flag was off
    EXPECT_EQ(lamp->color, engine::Color(0, 0, 1, 1));
    // 2.9 gives 2, where rounding to the nearest level would have given 3.
    EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 2);  // truncated
    // The refused slot 1 is part of this run too, so it must not be reported as an error.
    EXPECT_EQ(log.Count(engine::LogType::Error), 0);
}

TEST_F(RenderActionsTest, MissingTargetsDoNothingAndTheListGoesOn) {
    auto* color = NewAction<ActionChangeColor>();
    auto* texture = NewAction<ActionChangeTexture>();
    auto* material = NewAction<ActionChangeMaterial>();
    auto* light = NewAction<ActionLight>();
    // With this flag on, the action has a change to make and so has to cope with having no light
    // to make it on.
    light->changeRange = true;
    engine::GameObject* bare = engine::GameObject::Create("Bare");  // no renderer
    color->target.gameObject = bare;
    texture->target.gameObject = bare;
    material->targetRenderer.gameObject = bare;
    // Called directly, without a list. InstantExecute returning true means the action has
    // finished, which is what lets a list go on to its next row.
    for (IAction* a : std::initializer_list<IAction*>{color, texture, material, light})
        EXPECT_TRUE(a->InstantExecute(bare, {}, 0));
    // A material action with no material leaves the renderer's material alone.
    engine::GameObject* cube = engine::CreatePrimitive(engine::PrimitiveType::Cube);
    // The ObjectPtr holds the material until the end of the test, while the renderer is handed its
    // plain pointer. The check below compares against that same object.
    auto own = engine::Material::Create(engine::ShaderKind::Lit, engine::Color::white);
    cube->GetComponent<engine::MeshRenderer>()->sharedMaterial = own.get();
    material->targetRenderer.gameObject = cube;
    EXPECT_TRUE(material->InstantExecute(cube, {}, 0));
    EXPECT_EQ(cube->GetComponent<engine::MeshRenderer>()->sharedMaterial.Get(), own.get());
}

TEST_F(RenderActionsTest, QualityLevelsAreTruncatedAndClampedAndCheapSwitchesKeepTheSamples) {
    // Two levels that differ in their sample counts, 0 for A and 8 for B, starting at A. The
    // sample count therefore shows whether a switch applied the expensive settings.
    engine::QualitySettings::SetLevels(
        {{"A", engine::ShadowQuality::Disable, 0, 256, 0, 0}, {"B", engine::ShadowQuality::All, 80, 2048, 8, 0}}, 0);
    auto* action = NewAction<ActionQualitySettings>();
    struct Case {
        float level;
        bool expensive;
        int expectedLevel, expectedSamples;
    };
    // The order matters, as each case starts from the state the last one left. 1.7 is cut to level
    // 1, but the switch is cheap and keeps A's 0 samples; -0.5 is cut to 0; 1 with the expensive
    // settings brings in B's 8 samples; 99 is clamped to 1 and -3 to 0.
    const Case cases[] = {
        {1.7f, false, 1, 0}, {-0.5f, true, 0, 0}, {1, true, 1, 8}, {99, true, 1, 8}, {-3, true, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        action->level = Orvane::Variables::NumberProperty(c.level);
        action->applyExpensiveSettings = c.expensive;
        // The target may be null because this action works on the global settings and not on an
        // object.
        EXPECT_TRUE(action->InstantExecute(nullptr, {}, 0));
        EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), c.expectedLevel);
        EXPECT_EQ(engine::QualitySettings::antiAliasing(), c.expectedSamples);
    }
}

TEST_F(RenderActionsTest, BlendShapeEasesEverySkinBelowTheObjectThatHasTheShape) {
    auto model = engine::MakeObject<engine::ModelAsset>();
    // The last number is the shape's default weight, from which the easing starts. Smile sits at
    // index 1, so using index 0 by mistake would move Blink and be caught below.
    model->skin.blendShapes = {{"Blink", {}, {}, 0.0f}, {"Smile", {}, {}, 0.2f}};
    auto other = engine::MakeObject<engine::ModelAsset>();
    // This model has no Smile. Its renderer sits below the same object, so the search reaches it
    // and must pass over it.
    other->skin.blendShapes = {{"Frown", {}, {}, 0.0f}};
    engine::GameObject* face = engine::GameObject::Create("Face");
    auto* head = face->AddComponent<engine::SkinnedMeshRenderer>();
    head->model = model.get();
    engine::GameObject* child = engine::GameObject::Create("Lips");
    child->transform()->SetParent(face->transform(), false);
    auto* lips = child->AddComponent<engine::SkinnedMeshRenderer>();
    lips->model = model.get();
    engine::GameObject* brow = engine::GameObject::Create("Brow");
    brow->transform()->SetParent(face->transform(), false);
    auto* frown = brow->AddComponent<engine::SkinnedMeshRenderer>();
    frown->model = other.get();
    auto* action = NewAction<ActionBlendShape>();
    // Only the parent is named as the target; Lips and Brow can be found through the hierarchy
    // alone.
    action->skinnedMeshRenderer.gameObject = face;
    action->blendShape = Orvane::Variables::StringProperty(std::string("Smile"));
    action->duration = 1.0f;
    action->weight = Orvane::Variables::NumberProperty(1.0f);
    Orvane::Core::Actions* list = Run(action);
    StepSeconds(0.5);
    // Halfway on QuadInOut is halfway between the start (0.2, the model's default) and 1.
    EXPECT_NEAR(head->GetBlendShapeWeight(1), 0.6f, 0.06f);
    EXPECT_NEAR(lips->GetBlendShapeWeight(1), 0.6f, 0.06f);
    StepUntilDone(list);
    // At the end the weight must be the target itself, not the value of the last frame before it.
    EXPECT_FLOAT_EQ(head->GetBlendShapeWeight(1), 1.0f);
    EXPECT_FLOAT_EQ(lips->GetBlendShapeWeight(1), 1.0f);
    EXPECT_EQ(head->GetBlendShapeWeight(0), 0.0f);  // the other shape is left alone
    EXPECT_EQ(frown->GetBlendShapeWeight(0), 0.0f);
    // Duration 0 sets it at once; an unknown name changes nothing.
    action->duration = 0;
    action->weight = Orvane::Variables::NumberProperty(0.3f);
    StepUntilDone(Run(action));
    EXPECT_FLOAT_EQ(head->GetBlendShapeWeight(1), 0.3f);
    action->blendShape = Orvane::Variables::StringProperty(std::string("Wink"));
    // 0.9 differs from the 0.3 now in place, so a write to any shape of this index would show.
    action->weight = Orvane::Variables::NumberProperty(0.9f);
    StepUntilDone(Run(action));
    EXPECT_FLOAT_EQ(head->GetBlendShapeWeight(1), 0.3f);
}

TEST_F(RenderActionsTest, ReflectionProbesStartACaptureAndWaitOnlyWhileFramesAreDrawn) {
    auto* action = NewAction<ActionReflectionProbes>();
    EXPECT_TRUE(action->InstantExecute(nullptr, {}, 0));  // no probe: nothing
    auto* probe = engine::GameObject::Create("Probe")->AddComponent<engine::ReflectionProbe>();
    action->reflectionProbe = probe;
    EXPECT_TRUE(action->InstantExecute(nullptr, {}, 0));
    // The call without a probe started no capture, so this is the probe's first. The run below
    // gets 2, which shows that a second capture was started and not the first one reused.
    EXPECT_EQ(action->renderID, 1);
    // Still due, because a capture is carried out when frames are drawn and none has been.
    EXPECT_TRUE(probe->CaptureDue());
    // Waiting, with nothing drawn here (no surface), ends rather than hanging.
    action->waitTillComplete = true;
    Orvane::Core::Actions* list = Run(action);
    // A result below the limit of 10 means that the list ended by itself and was not cut off by
    // the limit.
    EXPECT_LT(StepUntilDone(list, 10), 10);
    EXPECT_EQ(action->renderID, 2);
}

// Two cubes sharing a white material, lit: one turned red by ActionChangeColor, the other given
// a blue material by ActionChangeMaterial.
using DrawnRenderActions = render_test::RenderTest;

TEST_F(DrawnRenderActions, ColourAndMaterialShowInTheFrame) {
    using namespace engine;
    // Placed in front of and above the origin and aimed at it, so that both cubes, at x -1.2 and
    // 1.2, are in view.
    GameObject* cam = GameObject::Create("Camera");
    cam->transform()->SetPosition({0, 1.5f, -5});
    cam->transform()->LookAt(Vector3::zero);
    auto* camera = cam->AddComponent<Camera>();
    // A plain background keeps the golden image down to the cubes and their lighting.
    camera->clearFlags = CameraClearFlags::SolidColor;
    GameObject* sun = GameObject::Create("Sun");
    sun->transform()->SetRotation(Quaternion::Euler(40, 30, 0));
    sun->AddComponent<Light>()->type = LightType::Directional;
    // Both pointers are kept to the end of the test, because the renderers and the swap action are
    // given plain pointers to these materials.
    auto white = Material::Create(ShaderKind::Lit, Color::white);
    auto blue = Material::Create(ShaderKind::Lit, Color(0.2f, 0.3f, 1, 1));
    GameObject* left = CreatePrimitive(PrimitiveType::Cube);
    left->transform()->SetPosition({-1.2f, 0, 0});
    GameObject* right = CreatePrimitive(PrimitiveType::Cube);
    right->transform()->SetPosition({1.2f, 0, 0});
    // One material for both cubes: if the colour change went into it, the right cube and
    // white->color would change as well.
    for (GameObject* go : {left, right}) go->GetComponent<MeshRenderer>()->sharedMaterial = white.get();
    auto* paint = GameObject::Create("Paint")->AddComponent<ActionChangeColor>();
    paint->target.gameObject = left;
    paint->color = Orvane::Variables::ColorProperty(Color(1, 0.1f, 0.1f, 1));
    auto* swap = GameObject::Create("Swap")->AddComponent<ActionChangeMaterial>();
    swap->targetRenderer.gameObject = right;
    swap->material = blue.get();
    // Drawn before either action runs. It proves that the cubes started out alike, so that the
    // colours in the second frame come from the actions.
    render_test::Frame before = Draw();
    paint->InstantExecute(nullptr, {}, 0);
    swap->InstantExecute(nullptr, {}, 0);
    render_test::Frame after = Draw();
    // The cubes' centres: the left one red now, the right one blue, both white before.
    Vector3 l = camera->WorldToScreenPoint({-1.2f, 0, -0.5f});
    Vector3 r = camera->WorldToScreenPoint({1.2f, 0, -0.5f});
    auto at = [](const render_test::Frame& f, Vector3 p) {
        // Screen y counts up from the bottom while the frame's rows count down from the top, hence
        // the flip: in a frame 100 pixels high, y 30 is row 69.
        return f.At(static_cast<int>(p.x), f.height - 1 - static_cast<int>(p.y));
    };
    EXPECT_NEAR(at(before, l).r, at(before, l).b, 20);  // white under a slightly blue ambient light
    // The margin of 80 is well above the 20 allowed between the channels before, so the bluish
    // ambient light cannot pass for a change of colour.
    EXPECT_GT(at(after, l).r, at(after, l).b + 80);
    EXPECT_GT(at(after, r).b, at(after, r).r + 80);
    EXPECT_EQ(white->color, Color::white);  // the shared material kept its colour
    // Has to be set before the comparison, which looks for the golden image in this folder.
    goldenFolder = "tests/framework/catalogue/golden";
    ExpectMatchesGolden(after, "colour_and_material");
}

}  // namespace
