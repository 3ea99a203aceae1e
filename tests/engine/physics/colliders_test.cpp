// Collider shapes: sizes under world scale, bounds, closest points, single-collider rays,
// mesh and height field colliders, and the reflected fields scene files set.
#include <algorithm>

#include "engine/core/debug.h"
#include "engine/core/reflection.h"
#include "engine/core/type_info.h"
#include "engine/physics/configurable_joint.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/terrain_collider.h"
#include "tests/engine/physics/physics_fixture.h"

namespace physics_tests {
namespace {

using engine::Bounds;
using engine::Physics;
using engine::Quaternion;
using engine::Ray;
using engine::RaycastHit;
using engine::Vector3;

bool Near(Vector3 a, Vector3 b, float tolerance = 1e-3f) { return engine::Approximately(a, b, tolerance); }

TEST_F(PhysicsTest, BoundsFollowScaleRotationAndShapeKind) {
    auto* box = Box("Box", {1, 2, 3}, {1, 2, 4});
    box->transform()->SetLocalScale({2, 1, 1});
    Bounds b = box->GetComponent<engine::Collider>()->bounds();
    EXPECT_TRUE(Near(b.center, {1, 2, 3}));
    EXPECT_TRUE(Near(b.size(), {2, 2, 4}));
    // Turned 90 degrees about Y, its X and Z sizes swap.
    box->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
    b = box->GetComponent<engine::Collider>()->bounds();
    EXPECT_TRUE(Near(b.size(), {4, 2, 2}));

    // A sphere scales by its largest axis; centre offsets scale too.
    auto* ball = Ball("Ball", {0, 0, 0}, 0.5f, false);
    ball->transform()->SetLocalScale({1, 3, 2});
    ball->GetComponent<engine::SphereCollider>()->center = {0, 1, 0};
    Physics::SyncTransforms();
    b = ball->GetComponent<engine::Collider>()->bounds();
    EXPECT_TRUE(Near(b.center, {0, 3, 0}));
    EXPECT_TRUE(Near(b.size(), {3, 3, 3}));

    // Capsules lie along their direction; the height is end to end.
    auto* capsuleObject = engine::GameObject::Create("Capsule");
    auto* capsule = capsuleObject->AddComponent<engine::CapsuleCollider>();
    capsule->radius = 0.5f;
    capsule->height = 3;
    capsule->direction = 2;
    Physics::SyncTransforms();
    EXPECT_TRUE(Near(capsule->bounds().size(), {1, 1, 3}));
    capsule->direction = 0;
    capsuleObject->transform()->SetLocalScale({2, 1, 1});
    Physics::SyncTransforms();
    EXPECT_TRUE(Near(capsule->bounds().size(), {6, 1, 1}));

    // Not in the world: empty bounds at the object.
    capsule->SetEnabled(false);
    EXPECT_EQ(capsule->bounds().size(), Vector3::zero);
}

TEST_F(PhysicsTest, ClosestPointAndColliderRaycast) {
    auto* box = Box("Box", {0, 0, 0}, {2, 2, 2}, 8);
    auto* c = box->GetComponent<engine::Collider>();
    EXPECT_TRUE(Near(c->ClosestPoint({5, 0, 0}), {1, 0, 0}));
    EXPECT_TRUE(Near(c->ClosestPoint({3, 3, 0}), {1, 1, 0}));
    EXPECT_EQ(c->ClosestPoint({0.5f, 0.2f, 0}), Vector3(0.5f, 0.2f, 0));  // inside
    auto* ball = Ball("Ball", {0, 5, 0}, 1, false);
    EXPECT_TRUE(Near(ball->GetComponent<engine::Collider>()->ClosestPoint({0, 5, 3}), {0, 5, 1}));

    // A collider's own ray ignores layers and everything else in the way.
    RaycastHit hit;
    ASSERT_TRUE(c->Raycast(Ray({-5, 0, 0}, {1, 0, 0}), hit, 10));
    EXPECT_EQ(hit.collider, c);
    EXPECT_NEAR(hit.distance, 4.0f, 1e-4f);
    EXPECT_TRUE(Near(hit.normal, {-1, 0, 0}));
    EXPECT_FALSE(c->Raycast(Ray({-5, 0, 0}, {1, 0, 0}), hit, 3.9f));
    EXPECT_FALSE(c->Raycast(Ray({-5, 3, 0}, {1, 0, 0}), hit, 10));
}

TEST_F(PhysicsTest, PrimitiveMeshCollidersAreOneSided) {
    auto* plane = engine::GameObject::Create("Plane");
    plane->transform()->SetPosition({0, 1, 0});
    auto* mesh = plane->AddComponent<engine::MeshCollider>();
    mesh->mesh = "Plane";
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({4.5f, 5, -4.5f}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider, mesh);
    EXPECT_NEAR(hit.distance, 4.0f, 1e-4f);
    EXPECT_TRUE(Near(hit.normal, {0, 1, 0}));
    EXPECT_GE(hit.triangleIndex, 0);
    EXPECT_FALSE(Physics::Raycast({5.5f, 5, 0}, {0, -1, 0}));  // beyond the 10 x 10 plane
    EXPECT_FALSE(Physics::Raycast({0, -5, 0}, {0, 1, 0}));  // from behind
    EXPECT_TRUE(Near(mesh->bounds().size(), {10, 0, 10}, 0.05f));

    auto* quad = engine::GameObject::Create("Quad");
    quad->transform()->SetPosition({20, 0, 0});
    quad->AddComponent<engine::MeshCollider>()->mesh = "Quad";
    EXPECT_TRUE(Physics::Raycast({20, 0, -5}, {0, 0, 1}));  // its face looks at -Z
    EXPECT_FALSE(Physics::Raycast({20, 0, 5}, {0, 0, -1}));

    // A cube mesh is hit from outside on each face, never from inside.
    auto* cube = engine::GameObject::Create("Cube");
    cube->transform()->SetPosition({-20, 0, 0});
    cube->AddComponent<engine::MeshCollider>()->mesh = "Cube";
    for (Vector3 d : {Vector3::right, Vector3::left, Vector3::up, Vector3::down, Vector3::forward, Vector3::back}) {
        ASSERT_TRUE(Physics::Raycast(Vector3(-20, 0, 0) - d * 3, d, hit)) << d;
        EXPECT_NEAR(hit.distance, 2.5f, 1e-4f) << d;
        EXPECT_TRUE(Near(hit.normal, -d)) << d;
        EXPECT_FALSE(Physics::Raycast({-20, 0, 0}, d, 1.0f)) << d;
    }
}

TEST_F(PhysicsTest, MeshFromCodeConvexAndOnBodies) {
    auto* go = engine::GameObject::Create("Ramp");
    auto* mesh = go->AddComponent<engine::MeshCollider>();
    engine::LogCapture log;
    EXPECT_FALSE(mesh->SetMesh({{0, 0, 0}, {0, 0, 1}}, {0, 1, 2}));
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "out of range"));
    // One triangle facing up, 2 m on a side.
    ASSERT_TRUE(mesh->SetMesh({{0, 0, 0}, {0, 0, 2}, {2, 0, 0}}, {0, 1, 2}));
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0.5f, 3, 0.5f}, {0, -1, 0}, hit));
    EXPECT_NEAR(hit.distance, 3.0f, 1e-4f);
    EXPECT_EQ(hit.triangleIndex, 0);
    EXPECT_FALSE(Physics::Raycast({1.5f, 3, 1.5f}, {0, -1, 0}));  // the other half of the square

    // A convex cube on a dynamic body falls and rests on a floor.
    Floor();
    auto* crate = engine::GameObject::Create("Crate");
    crate->transform()->SetPosition({5, 3, 0});
    auto* hull = crate->AddComponent<engine::MeshCollider>();
    hull->mesh = "Cube";
    hull->convex = true;
    crate->AddComponent<engine::Rigidbody>();
    Steps(150);
    EXPECT_NEAR(crate->transform()->position().y, 0.5f, 0.03f);
}

TEST_F(PhysicsTest, TerrainColliderAnswersItsHeights) {
    auto* go = engine::GameObject::Create("Terrain");
    go->transform()->SetPosition({100, 0, 100});
    auto* terrain = go->AddComponent<engine::TerrainCollider>();
    terrain->width = 20;
    terrain->length = 20;
    terrain->height = 2;
    // 5 x 5 samples 5 m apart: a bump of 1 (2 m) at the middle sample, 0.5 at the far corner.
    std::vector<float> heights(25, 0.0f);
    heights[2 * 5 + 2] = 1;
    heights[24] = 0.5f;
    terrain->SetHeights(5, 5, heights);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({110, 10, 110}, {0, -1, 0}, hit));
    EXPECT_NEAR(hit.point.y, 2.0f, 1e-3f);
    EXPECT_EQ(hit.collider, terrain);
    EXPECT_GT(hit.normal.y, 0.8f);  // facing up, tilted by the slopes around the bump
    ASSERT_TRUE(Physics::Raycast({100.001f, 10, 100.001f}, {0, -1, 0}, hit));
    EXPECT_NEAR(hit.point.y, 0.0f, 1e-3f);
    ASSERT_TRUE(Physics::Raycast({119.999f, 10, 119.999f}, {0, -1, 0}, hit));
    EXPECT_NEAR(hit.point.y, 1.0f, 1e-3f);
    // Halfway along a grid line the height is halfway too.
    ASSERT_TRUE(Physics::Raycast({107.5f, 10, 110}, {0, -1, 0}, hit));
    EXPECT_NEAR(hit.point.y, 1.0f, 1e-3f);
    EXPECT_FALSE(Physics::Raycast({99, 10, 110}, {0, -1, 0}));  // off the grid
    EXPECT_FALSE(Physics::Raycast({110, -10, 110}, {0, 1, 0}));  // from below

    // A ball comes to rest on a flat part of it.
    auto* ball = Ball("Ball", {102.5f, 2, 102.5f}, 0.25f);
    Steps(100);
    EXPECT_NEAR(ball->transform()->position().y, 0.25f, 0.02f);

    // A grid that does not match its samples is refused with an error.
    engine::LogCapture log;
    terrain->resolutionX = 4;
    Steps(1);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "TerrainCollider"));
    EXPECT_FALSE(Physics::Raycast({110, 10, 110}, {0, -1, 0}));
}

// Field names, in declaration order, as a scene file sets them.
class FieldNames : public engine::FieldVisitor {
public:
    std::vector<std::string> names;
    void Visit(const char* name, void*, const engine::FieldType&) override { names.emplace_back(name); }
};

std::vector<std::string> FieldsOf(const char* typeName) {
    const engine::TypeInfo* type = engine::TypeRegistry::Find(typeName);
    if (!type || !type->reflect) return {};
    engine::ObjectPtr<engine::Object> obj(type->Create());
    FieldNames v;
    type->reflect(*obj, v);
    return v.names;
}

TEST(PhysicsReflection, ComponentsAreRegisteredByNameWithTheirFields) {
    for (const char* name : {"Collider", "BoxCollider", "SphereCollider", "CapsuleCollider", "MeshCollider",
                             "TerrainCollider", "Rigidbody", "CharacterController", "ConfigurableJoint"}) {
        const engine::TypeInfo* type = engine::TypeRegistry::Find(name);
        ASSERT_NE(type, nullptr) << name;
        EXPECT_EQ(type->FullName(), name);
        EXPECT_TRUE(type->IsComponent());
    }
    EXPECT_TRUE(engine::TypeRegistry::Find("Collider")->IsAbstract());
    EXPECT_TRUE(engine::TypeRegistry::Find("BoxCollider")->IsA(engine::Collider::StaticType()));
    using V = std::vector<std::string>;
    EXPECT_EQ(FieldsOf("BoxCollider"), (V{"isTrigger", "center", "material", "size"}));
    EXPECT_EQ(FieldsOf("CapsuleCollider"), (V{"isTrigger", "center", "material", "radius", "height", "direction"}));
    EXPECT_EQ(FieldsOf("Rigidbody"), (V{"mass", "drag", "angularDrag", "useGravity", "isKinematic", "detectCollisions",
                                        "constraints", "collisionDetectionMode", "maxAngularVelocity"}));
    auto cc = FieldsOf("CharacterController");
    for (const char* f : {"slopeLimit", "stepOffset", "skinWidth", "minMoveDistance", "radius", "height", "center"})
        EXPECT_NE(std::find(cc.begin(), cc.end(), f), cc.end()) << f;
    auto joint = FieldsOf("ConfigurableJoint");
    EXPECT_EQ(joint.front(), "connectedBody");
}

TEST_F(PhysicsTest, ComponentsAddedByTypeWork) {
    auto* go = engine::GameObject::Create("ByName");
    go->transform()->SetPosition({0, 0, 5});
    ASSERT_NE(go->AddComponent(*engine::TypeRegistry::Find("BoxCollider")), nullptr);
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
}

}  // namespace
}  // namespace physics_tests
