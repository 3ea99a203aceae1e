// The build experience: empty pads greyed while the money is short of the price and bright once it
// covers it, built pads keeping their own colour; the range ring around a built or tapped turret.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/material.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/trail_renderer.h"
#include "framework/variables/variables_manager.h"
#include "game/build_manager.h"
#include "game/feel/pad_price.h"
#include "game/feel/range_ring.h"
#include "game/node.h"
#include "game/turret.h"
#include "game/turret_anim.h"
#include "tests/game/services_fixture.h"

using namespace engine;
using Orvane::Variables::VariablesManager;
using services_test::ServicesTest;

namespace {

class PadPriceTest : public ServicesTest {
protected:
    // A node with its pad as a level has it: a child mesh with the shared pad material.
    MeshRenderer* MakePad(const char* name, Vector3 at) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(at);
        nodes.push_back(go->AddComponent<Node>());
        GameObject* pad = GameObject::Create(std::string(name) + "Pad");
        pad->transform()->SetParent(go->transform(), false);
        pad->AddComponent<MeshFilter>()->primitive = PrimitiveType::Cylinder;
        auto* renderer = pad->AddComponent<MeshRenderer>();
        renderer->sharedMaterial = padMaterial.get();
        return renderer;
    }

    ObjectPtr<Material> padMaterial = Material::Create(ShaderKind::Lit, Color(0.35f, 0.55f, 0.85f, 1));
    std::vector<Node*> nodes;
};

}  // namespace

TEST_F(PadPriceTest, EmptyPadsFollowTheMoneyAgainstThePriceAndBuiltOnesKeepTheirColour) {
    VariablesManager::SetGlobal("Price-Cannon", 80.0f);
    VariablesManager::SetGlobal("Money", 79.0f);
    MeshRenderer* first = MakePad("Node1", {-5, 0, 0});
    MeshRenderer* second = MakePad("Node2", {5, 0, 0});
    auto* prices = GameObject::Create("PadPrices")->AddComponent<PadPrices>();
    Step();
    EXPECT_EQ(first->drawnMaterial()->color, prices->unaffordable) << "one short of the price";
    EXPECT_EQ(second->drawnMaterial()->color, prices->unaffordable);

    VariablesManager::SetGlobal("Money", 80.0f);
    Step();
    EXPECT_EQ(first->drawnMaterial()->color, prices->affordable) << "exactly the price builds";

    // A built pad shows its own colour whatever the money, and the shared material is untouched.
    GameObject* tower = GameObject::Create("Tower");
    nodes[0]->turret = tower;
    VariablesManager::SetGlobal("Money", 10.0f);
    Step();
    EXPECT_EQ(first->drawnMaterial()->color, padMaterial->color);
    EXPECT_EQ(second->drawnMaterial()->color, prices->unaffordable);
    EXPECT_EQ(padMaterial->color, Color(0.35f, 0.55f, 0.85f, 1));

    // Its turret gone (sold or refused), the pad is empty again.
    Object::Destroy(tower);
    VariablesManager::SetGlobal("Money", 200.0f);
    Step(2);  // destroyed at the end of the first frame
    EXPECT_EQ(first->drawnMaterial()->color, prices->affordable);

    // Another level's price variable.
    prices->priceVariable = "Price-Gun";
    VariablesManager::SetGlobal("Price-Gun", 250.0f);
    Step();
    EXPECT_EQ(second->drawnMaterial()->color, prices->unaffordable);
}

TEST_F(PadPriceTest, BuildingOrTappingATurretShowsItsRangeForAWhile) {
    GameObject* ringObject = GameObject::Create("RangeRing");
    auto* line = ringObject->AddComponent<LineRenderer>();
    auto* ring = ringObject->AddComponent<RangeRing>();
    ring->showFor = 1;
    EXPECT_FALSE(ring->Shown()) << "hidden until something is selected";

    GameObject* cannon = GameObject::CreateIn(engine.templateScene(), "Cannon", true);
    cannon->AddComponent<TurretAnim>()->range = 16;
    GameObject* managerObject = GameObject::Create("BuildManager");
    managerObject->SetActive(false);
    managerObject->AddComponent<BuildManager>()->standardTurretPrefab = cannon;
    managerObject->SetActive(true);
    MakePad("Node1", {4, 0, -2});
    Step();

    nodes[0]->OnMouseDown();
    ASSERT_NE(nodes[0]->turret.Get(), nullptr);
    EXPECT_EQ(ring->Selected(), nodes[0]->turret.Get()) << "a new turret shows its range";
    EXPECT_TRUE(ring->Shown());
    ASSERT_EQ(line->positions.size(), 65u);
    for (const Vector3& p : line->positions) EXPECT_NEAR(p.magnitude(), 16.0f, 1e-3f);
    const Vector3 centre = ringObject->transform()->position();
    EXPECT_NEAR(centre.x, 4, 1e-4f);
    EXPECT_NEAR(centre.z, -2, 1e-4f);

    Step(60);  // 1.2 s
    EXPECT_FALSE(ring->Shown()) << "gone after its time";
    nodes[0]->OnMouseDown();  // a tap on the built pad selects it again
    EXPECT_TRUE(ring->Shown());

    // A turret of the other kind, with another range; a turret destroyed hides the ring.
    GameObject* gun = GameObject::Create("Gun");
    gun->AddComponent<Turret>()->range = 9;
    ring->Select(gun);
    EXPECT_NEAR(line->positions[7].magnitude(), 9.0f, 1e-3f);
    Object::Destroy(gun);
    Step(2);
    EXPECT_FALSE(ring->Shown());
    EXPECT_EQ(ring->Selected(), nullptr);

    // Something that is not a turret selects nothing.
    ring->Select(GameObject::Create("Crate"));
    EXPECT_FALSE(ring->Shown());
}
