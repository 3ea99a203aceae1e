// The collider collector: navigation-static objects' solid colliders become build geometry.
#include "tests/engine/navigation/nav_fixture.h"

#include "engine/physics/mesh_collider.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/physics/terrain_collider.h"

using namespace engine;
using nav_test::NavTest;

namespace {

// Builds a navigation mesh from physics colliders and probes which of them shaped it. The helper
// makes an object at a position with the navigation-static flag set, and the test gives each one a
// different collider. The build is given no explicit sources, so its geometry comes from
// collectors. Sample points then tell solid colliders from ignored ones.
GameObject* Static(const char* name, Vector3 at) {
    auto* go = GameObject::Create(name);
    go->transform()->SetPosition(at);
    go->navigationStatic = true;
    return go;
}

}  // namespace

TEST_F(NavTest, CollidersOfNavigationStaticObjectsBuildTheMesh) {
    auto* floor = Static("Floor", {0, 0, 0})->AddComponent<BoxCollider>();
    floor->size = {20, 0.2f, 20};
    // The centre is lowered by half the 0.2 thickness, which puts the top of the floor at y = 0.
    floor->center = {0, -0.1f, 0};
    Static("Pillar", {-5, 1, -5})->AddComponent<SphereCollider>()->radius = 1.0f;
    auto* post = Static("Post", {5, 0, -5})->AddComponent<CapsuleCollider>();
    post->radius = 0.6f;
    post->height = 4;
    Static("Trigger", {5, 1, 5})->AddComponent<BoxCollider>()->isTrigger = true;  // not solid: ignored
    auto* off = Static("Disabled", {-5, 1, 5})->AddComponent<BoxCollider>();
    off->size = {3, 2, 3};
    off->SetEnabled(false);
    auto* plane = Static("Plane", {40, 0, 0})->AddComponent<MeshCollider>();
    plane->mesh = "Plane";
    auto* terrain = Static("Terrain", {60, 0, -5})->AddComponent<TerrainCollider>();
    terrain->width = 10;
    terrain->length = 10;
    // Of the nine heights only the middle one is raised. The last sample below, at x = 65 and z =
    // 0, is half the 10 x 10 extent away from the object's position.
    terrain->SetHeights(3, 3, {0, 0, 0, 0, 0.1f, 0, 0, 0, 0});
    auto* notStatic = GameObject::Create("Loose")->AddComponent<BoxCollider>();
    notStatic->size = {4, 4, 4};

    // Floor, pillar, post, plane and terrain make five. The trigger, the disabled box and the
    // loose box are left out.
    EXPECT_EQ(NavMeshBuilder::CollectSources(SceneManager::GetActiveScene()).size(), 5u);
    ASSERT_TRUE(NavMesh::BuildForScene(SceneManager::GetActiveScene()));
    NavMeshHit hit;
    EXPECT_TRUE(NavMesh::SamplePosition({0, 0, 0}, hit, 0.3f, NavMesh::AllAreas));  // the loose box adds nothing
    EXPECT_FALSE(NavMesh::SamplePosition({-5, 0, -5}, hit, 0.5f, NavMesh::AllAreas));  // under the sphere
    EXPECT_FALSE(NavMesh::SamplePosition({5, 0, -5}, hit, 0.5f, NavMesh::AllAreas));  // at the capsule
    EXPECT_TRUE(NavMesh::SamplePosition({5, 0, 5}, hit, 0.3f, NavMesh::AllAreas));  // trigger
    EXPECT_TRUE(NavMesh::SamplePosition({-5, 0, 5}, hit, 0.3f, NavMesh::AllAreas));  // disabled
    EXPECT_TRUE(NavMesh::SamplePosition({40, 0, 0}, hit, 0.3f, NavMesh::AllAreas));  // plane faces up
    EXPECT_TRUE(NavMesh::SamplePosition({65, 0.1f, 0}, hit, 0.3f, NavMesh::AllAreas));  // terrain
}
