// Garments on the generated humanoid: wearing the hard hat rebinds its skin to the character's
// bones by name (a bone the character lacks stays unbound), two wears hang two garments, one
// take-off removes one; the scripted action stores what it wore; and a golden image of the
// player wearing it.
#include <gtest/gtest.h>

#include "engine/animation/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/render/light.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/serialization/asset_registry.h"
#include "engine/serialization/instantiate.h"
#include "framework/characters/animation/character_animator.h"
#include "framework/characters/character.h"
#include "framework/inventory_skins/action_instantiate_skin.h"
#include "framework/inventory_skins/skinmesh_manager.h"
#include "tests/engine/render/render_fixture.h"
#include "tests/support/engine_fixture.h"

namespace {

using namespace engine;
using Orvane::Characters::Character;
using Orvane::Inventory::ActionInstantiateSkin;
using Orvane::Inventory::SkinmeshManager;

GameObject* LoadAsset(const std::string& path) {
    std::string error;
    auto* found = dynamic_cast<GameObject*>(AssetRegistry::Load(path, GameObject::StaticType(), error));
    EXPECT_NE(found, nullptr) << error;
    return found;
}

// The player template copied into the scene, its model root, and the hard hat's template.
struct Dressing {
    Dressing() {
        SceneManager::SetActiveScene(SceneManager::CreateScene("Garments"));
        hat = LoadAsset("templates/garments/hard_hat.prefab.json");
        player = Instantiate(LoadAsset("templates/characters/player.prefab.json"), Vector3(), Quaternion::identity);
        character = player ? player->GetComponent<Character>() : nullptr;
        model = SkinmeshManager::ModelRoot(character);
    }
    std::vector<GameObject*> Garments() const {
        std::vector<GameObject*> found;
        for (Transform* child : model->children())
            if (child->gameObject()->name == "Skinwear-HardHat") found.push_back(child->gameObject());
        return found;
    }
    GameObject* hat = nullptr;
    GameObject* player = nullptr;
    Character* character = nullptr;
    Transform* model = nullptr;
};

class GarmentsTest : public testing_support::EngineTest {};

TEST_F(GarmentsTest, WearingRebindsTheSkinToTheCharactersBonesByName) {
    Dressing d;
    ASSERT_NE(d.character, nullptr);
    ASSERT_NE(d.model, nullptr);
    GameObject* worn = SkinmeshManager::Wear(d.hat, d.character);
    ASSERT_NE(worn, nullptr);
    EXPECT_EQ(worn->name, "Skinwear-HardHat");
    EXPECT_EQ(worn->transform()->parent(), d.model);
    Step();  // the copy's own children (the template's bone objects and skin) go at the frame's end
    auto skins = worn->GetComponentsInChildren<SkinnedMeshRenderer>();
    ASSERT_EQ(skins.size(), 1u);
    EXPECT_EQ(skins[0]->gameObject()->name, "Shell");
    const auto& bones = skins[0]->bones();
    const auto& skeleton = skins[0]->model->skeleton.bones;
    ASSERT_EQ(bones.size(), skeleton.size());
    const SkinmeshManager::Bones characterBones(d.model);
    for (size_t i = 0; i < bones.size(); ++i) {
        if (skeleton[i].name == "Brim") {
            EXPECT_FALSE(bones[i]) << "the humanoid has no Brim bone";
            continue;
        }
        ASSERT_TRUE(bones[i]) << skeleton[i].name;
        EXPECT_EQ(bones[i].Get(), characterBones.Get(skeleton[i].name)) << skeleton[i].name;
        EXPECT_NE(bones[i]->gameObject()->transform()->parent(), worn->transform());  // the character's, not the copy's
    }

    // Two wears hang two garments of one name; one take-off leaves one.
    EXPECT_NE(SkinmeshManager::Wear(d.hat, d.character), nullptr);
    EXPECT_EQ(d.Garments().size(), 2u);
    EXPECT_EQ(SkinmeshManager::TakeOff(d.hat, d.character), nullptr);
    Step();
    ASSERT_EQ(d.Garments().size(), 1u);

    // The skin deforms with the character: bending the character's chest moves the hat's head
    // bone and its unbound brim with it, and leaves its hips where they were.
    auto* left = d.Garments()[0]->GetComponentInChildren<SkinnedMeshRenderer>();
    ASSERT_NE(left, nullptr);
    size_t headIndex = 0, brimIndex = 0, hipsIndex = 0;
    for (size_t i = 0; i < skeleton.size(); ++i) {
        if (skeleton[i].name == "Head") headIndex = i;
        if (skeleton[i].name == "Brim") brimIndex = i;
        if (skeleton[i].name == "Hips") hipsIndex = i;
    }
    std::vector<Matrix4x4> before, after;
    ASSERT_TRUE(left->ComputeSkinMatrices(before));
    characterBones.Get("Chest")->SetLocalRotation(Quaternion::Euler(0, 0, 60));
    ASSERT_TRUE(left->ComputeSkinMatrices(after));
    auto moved = [&](size_t i) {
        return (after[i].MultiplyPoint(Vector3()) - before[i].MultiplyPoint(Vector3())).magnitude();
    };
    EXPECT_GT(moved(headIndex), 0.1f);
    EXPECT_GT(moved(brimIndex), 0.1f);
    EXPECT_LT(moved(hipsIndex), 1e-4f);
}

TEST_F(GarmentsTest, MissingPiecesWearNothing) {
    Dressing d;
    ASSERT_NE(d.character, nullptr);
    EXPECT_EQ(SkinmeshManager::Wear(nullptr, d.character), nullptr);
    EXPECT_EQ(SkinmeshManager::Wear(d.hat, nullptr), nullptr);
    EXPECT_EQ(SkinmeshManager::TakeOff(d.hat, nullptr), nullptr);
    // A character whose animator has no engine animator.
    d.character->GetCharacterAnimator()->animator = nullptr;
    EXPECT_EQ(SkinmeshManager::Wear(d.hat, d.character), nullptr);
    EXPECT_TRUE(d.Garments().empty());

    // Of two nodes with one name, the later one (depth first) is the bone.
    GameObject* root = GameObject::Create("R");
    GameObject* a = GameObject::Create("Bone");
    GameObject* mid = GameObject::Create("Mid");
    GameObject* b = GameObject::Create("Bone");
    a->transform()->SetParent(root->transform());
    mid->transform()->SetParent(root->transform());
    b->transform()->SetParent(mid->transform());
    SkinmeshManager::Bones bones(root->transform());
    EXPECT_EQ(bones.Get("Bone"), b->transform());
    EXPECT_EQ(bones.Get("Nothing"), nullptr);
}

TEST_F(GarmentsTest, ActionWearsTakesOffAndStoresTheGarment) {
    Dressing d;
    ASSERT_NE(d.character, nullptr);
    GameObject* host = GameObject::Create("Host");
    auto* wear = host->AddComponent<ActionInstantiateSkin>();
    wear->prefab.value = d.hat;
    wear->storeReference.variableType = Orvane::Variables::VariableProperty::GetVarType::LocalVariable;
    // Invoker: the player. No local variable to store into: the garment is worn all the same.
    EXPECT_TRUE(wear->InstantExecute(d.player, {}, 0));
    EXPECT_EQ(d.Garments().size(), 1u);
    // An invoker that is no character wears nothing.
    EXPECT_TRUE(wear->InstantExecute(host, {}, 0));
    EXPECT_EQ(d.Garments().size(), 1u);
    wear->action = ActionInstantiateSkin::Operation::Remove;
    EXPECT_TRUE(wear->InstantExecute(d.player, {}, 0));
    Step();
    EXPECT_TRUE(d.Garments().empty());
}

class GarmentGolden : public render_test::RenderTest {};

TEST_F(GarmentGolden, ThePlayerWearingTheHardHat) {
    if (IsSkipped()) return;
    goldenFolder = "tests/framework/inventory_skins/golden";
    GameObject* cam = GameObject::Create("Camera");
    cam->transform()->SetPosition({0.6f, 1.85f, 1.1f});
    cam->transform()->LookAt(Vector3(0, 1.5f, 0));
    auto* c = cam->AddComponent<Camera>();
    c->clearFlags = CameraClearFlags::SolidColor;
    c->backgroundColor = Color(0.12f, 0.14f, 0.18f, 1);
    GameObject* sun = GameObject::Create("Sun");
    sun->transform()->SetEulerAngles({40, 200, 0});
    auto* light = sun->AddComponent<Light>();
    light->type = LightType::Directional;
    Dressing d;
    ASSERT_NE(d.character, nullptr);
    ASSERT_NE(SkinmeshManager::Wear(d.hat, d.character), nullptr);
    for (int i = 0; i < 5; ++i) engine.Step(0.02);
    render_test::Frame frame = Draw();
    EXPECT_EQ(Graphics::lastFrameStats().renderersDrawn, 2);  // the body and the hat
    ExpectMatchesGolden(frame, "player_hard_hat");
}

}  // namespace
