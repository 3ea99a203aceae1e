// Scene queries on fixed scenes: rays, shape casts and overlaps, their order, distances and
// filtering by layer and trigger settings.
#include <algorithm>
#include <cmath>

#include "engine/physics/layer_mask.h"
#include "tests/engine/physics/physics_fixture.h"

namespace physics_tests {
namespace {

using engine::Collider;
using engine::Physics;
using engine::QueryTriggerInteraction;
using engine::Ray;
using engine::RaycastHit;
using engine::Vector3;

// Two boxes on the +Z axis: "Near" spans z 4.5..5.5, "Far" spans z 9..11.
class TwoBoxes : public PhysicsTest {
protected:
    // Both boxes are solid, on layer 0 and without a Rigidbody. No step is run, so the tests below
    // query colliders that have only just been created.
    void SetUp() override {
        nearBox = Box("Near", {0, 0, 5}, {1, 1, 1});
        farBox = Box("Far", {0, 0, 10}, {2, 2, 2});
    }
    // Set afresh for each test, because gtest builds a new fixture object every time; the fixture
    // itself never deletes the boxes.
    engine::GameObject* nearBox = nullptr;
    engine::GameObject* farBox = nullptr;
};

// A ray's distance runs to the face it enters: 5 - 0.5 = 4.5 for Near and 10 - 1 = 9 for Far.
TEST_F(TwoBoxes, RaycastAllReportsBothNearestFirstWithExactDistances) {
    auto hits = Physics::RaycastAll(Ray({0, 0, 0}, {0, 0, 1}));
    // Has to be an ASSERT: the lines below index the vector, so a wrong count must end the test
    // here.
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].collider->gameObject(), nearBox);
    EXPECT_NEAR(hits[0].distance, 4.5f, 1e-4f);
    EXPECT_TRUE(engine::Approximately(hits[0].point, Vector3(0, 0, 4.5f), 1e-4f));
    EXPECT_TRUE(engine::Approximately(hits[0].normal, Vector3(0, 0, -1), 1e-4f));
    EXPECT_EQ(hits[1].collider->gameObject(), farBox);
    EXPECT_NEAR(hits[1].distance, 9.0f, 1e-4f);

    // From the other side the order turns round.
    auto back = Physics::RaycastAll(Ray({0, 0, 20}, {0, 0, -1}));
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0].collider->gameObject(), farBox);
    // Starting at z = 20 the ray enters through the back faces: 20 - 11 = 9 for Far and 20 - 5.5 =
    // 14.5 for Near.
    EXPECT_NEAR(back[0].distance, 9.0f, 1e-4f);
    EXPECT_NEAR(back[1].distance, 14.5f, 1e-4f);
}

TEST_F(TwoBoxes, RaycastGivesTheNearerAndRespectsMaxDistance) {
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->gameObject(), nearBox);
    EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
    EXPECT_EQ(hit.transform(), nearBox->transform());
    // Neither box was given a Rigidbody, so a hit on a bare collider reports a null body.
    EXPECT_EQ(hit.rigidbody(), nullptr);

    // The limit ends 0.1 short of Near's face at 4.5; the 4.6 limit below ends 0.1 past it.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 4.4f));
    // The struct still held Near from the call above, so this shows that a miss clears it and
    // leaves no stale collider behind.
    EXPECT_EQ(hit.collider, nullptr);
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 4.6f));
    EXPECT_FALSE(Physics::Raycast({0, 2, 0}, {0, 0, 1}));  // passes above both
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}));  // no direction
}

TEST_F(TwoBoxes, NonAllocKeepsTheNearestThatFit) {
    RaycastHit results[4];
    // The return value is the number of entries written, not the size of the buffer; only the
    // first two entries are read afterwards.
    EXPECT_EQ(Physics::RaycastNonAlloc(Ray({0, 0, 0}, {0, 0, 1}), results, 4), 2);
    EXPECT_EQ(results[0].collider->gameObject(), nearBox);
    EXPECT_EQ(results[1].collider->gameObject(), farBox);
    // With room for one, the one kept is the nearest, whatever order Bullet found them in.
    RaycastHit one[1];
    EXPECT_EQ(Physics::RaycastNonAlloc(Ray({0, 0, 20}, {0, 0, -1}), one, 1), 1);
    EXPECT_EQ(one[0].collider->gameObject(), farBox);
}

// Layer masks and trigger interaction, on one ray through a trigger (layer 9), a solid box
// (layer 8), a box on "Ignore Raycast" and a plain box (layer 0), in that order.
struct FilterCase {
    // Also becomes the gtest case name through the lambda at the end of the table, so it must be
    // unique and hold only letters, digits and underscores.
    const char* name;
    // Bit n selects layer n, so 1 << 8 lets through layer 8 alone.
    int mask;
    QueryTriggerInteraction qti;
    // Decides about triggers only when qti is UseGlobal; Ignore and Collide override it.
    bool globalHitsTriggers;
    // Listed in the order the ray meets the boxes, nearest first. An empty list means that the
    // single Raycast must miss as well.
    std::vector<std::string> expected;
};

// Each FilterCase runs in its own fixture, with its own engine and a newly built row of boxes.
class QueryFilters : public PhysicsTest, public ::testing::WithParamInterface<FilterCase> {};

TEST_P(QueryFilters, FilterAsAsked) {
    const FilterCase& c = GetParam();
    // The four boxes are 1 deep and 2 apart, so they never touch and the ray enters them at 1.5,
    // 3.5, 5.5 and 7.5. That makes the order of the names unambiguous.
    Box("Trigger", {0, 0, 2}, {1, 1, 1}, 9, true);
    Box("Layer8", {0, 0, 4}, {1, 1, 1}, 8);
    Box("IgnoreRaycast", {0, 0, 6}, {1, 1, 1}, 2);
    Box("Default", {0, 0, 8}, {1, 1, 1}, 0);
    // Set in every case, whatever its qti, so that no expectation leans on the default; it has to
    // come before the queries.
    Physics::SetQueriesHitTriggers(c.globalHitsTriggers);

    std::vector<std::string> names;
    for (const RaycastHit& h : Physics::RaycastAll(Ray({0, 0, 0}, {0, 0, 1}), engine::Mathf::Infinity, c.mask, c.qti))
        names.push_back(h.collider->gameObject()->name);
    // Compared unsorted, so this checks the nearest-first order along with the filtering.
    EXPECT_EQ(names, c.expected);

    RaycastHit hit;
    bool any = Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, engine::Mathf::Infinity, c.mask, c.qti);
    ASSERT_EQ(any, !c.expected.empty());
    // Guards front(), which is undefined on an empty vector, and the collider, which is null after
    // a miss.
    if (any) {
        EXPECT_EQ(hit.collider->gameObject()->name, c.expected.front());
    }

    // Overlaps filter the same way (a box around all four).
    std::vector<std::string> overlapping;
    // The second argument holds half extents: 4 each way from z = 5 covers z 1..9, while the boxes
    // span 1.5..8.5. Taken as a full size it would cover only 3..7 and lose the first and last
    // box.
    for (Collider* col : Physics::OverlapBox({0, 0, 5}, {1, 1, 4}, engine::Quaternion::identity, c.mask, c.qti))
        overlapping.push_back(col->gameObject()->name);
    // Overlaps are compared as sets: both lists are sorted by name, so the order in which
    // colliders are returned does not matter.
    std::sort(overlapping.begin(), overlapping.end());
    std::vector<std::string> expectedSorted = c.expected;
    std::sort(expectedSorted.begin(), expectedSorted.end());
    EXPECT_EQ(overlapping, expectedSorted);
}

// Leaves out layer 2, which is why none of the first four cases expects "IgnoreRaycast"; only
// AllLayers or an explicit bit 2 brings that box in.
constexpr int ALL_BUT_IGNORE = Physics::DefaultRaycastLayers;

// The two override cases set the global flag against the qti, so the result shows which one won. A
// collider must pass both filters: TriggerLayerIgnoringTriggers selects layer 9 by mask, yet finds
// nothing because its only box is a trigger.
INSTANTIATE_TEST_SUITE_P(
    Table, QueryFilters,
    ::testing::Values(
        FilterCase{"DefaultsHitTriggersButNotIgnoreRaycast",
                   ALL_BUT_IGNORE,
                   QueryTriggerInteraction::UseGlobal,
                   true,
                   {"Trigger", "Layer8", "Default"}},
        FilterCase{
            "GlobalOffSkipsTriggers", ALL_BUT_IGNORE, QueryTriggerInteraction::UseGlobal, false, {"Layer8", "Default"}},
        FilterCase{
            "IgnoreOverridesGlobalOn", ALL_BUT_IGNORE, QueryTriggerInteraction::Ignore, true, {"Layer8", "Default"}},
        FilterCase{"CollideOverridesGlobalOff",
                   ALL_BUT_IGNORE,
                   QueryTriggerInteraction::Collide,
                   false,
                   {"Trigger", "Layer8", "Default"}},
        FilterCase{"AllLayersIncludesIgnoreRaycast",
                   Physics::AllLayers,
                   QueryTriggerInteraction::Ignore,
                   true,
                   {"Layer8", "IgnoreRaycast", "Default"}},
        FilterCase{"OneLayer", 1 << 8, QueryTriggerInteraction::UseGlobal, true, {"Layer8"}},
        FilterCase{"TriggerLayerOnly", 1 << 9, QueryTriggerInteraction::UseGlobal, true, {"Trigger"}},
        FilterCase{"TriggerLayerIgnoringTriggers", 1 << 9, QueryTriggerInteraction::Ignore, true, {}},
        FilterCase{
            "TwoLayers", (1 << 0) | (1 << 2), QueryTriggerInteraction::UseGlobal, true, {"IgnoreRaycast", "Default"}},
        FilterCase{"NoLayers", 0, QueryTriggerInteraction::Collide, true, {}}),
    [](const ::testing::TestParamInfo<FilterCase>& info) { return std::string(info.param.name); });

TEST_F(TwoBoxes, SphereCastReportsTheTravelOfTheSphere) {
    RaycastHit hit;
    ASSERT_TRUE(Physics::SphereCast({0, 0, 0}, 0.5f, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->gameObject(), nearBox);
    // The distance is how far the centre moved, 4.5 - 0.5 = 4.0, whereas the point below lies on
    // the box's surface at z = 4.5.
    EXPECT_NEAR(hit.distance, 4.0f, 1e-3f);
    EXPECT_TRUE(engine::Approximately(hit.point, Vector3(0, 0, 4.5f), 1e-3f));
    EXPECT_TRUE(engine::Approximately(hit.normal, Vector3(0, 0, -1), 1e-3f));

    // Off-centre the sphere meets the box's edge: it travels until its surface reaches the edge,
    // 0.3 to the side of its path, i.e. 4.5 - sqrt(0.5^2 - 0.3^2).
    ASSERT_TRUE(Physics::SphereCast({0.8f, 0, 0}, 0.5f, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 4.1f, 1e-3f);

    // Past the near box's side it reaches the far one's edge, 0.2 to the side.
    ASSERT_TRUE(Physics::SphereCast({1.2f, 0, 0}, 0.5f, {0, 0, 1}, hit));
    // At x = 1.2 the path runs 0.7 from Near's side at x = 0.5, more than the radius, so the
    // sphere clears it. Far's side is at x = 1, which gives 9 - sqrt(0.21), about 8.54.
    EXPECT_EQ(hit.collider->gameObject(), farBox);
    EXPECT_NEAR(hit.distance, 9 - std::sqrt(0.5f * 0.5f - 0.2f * 0.2f), 1e-3f);
    // The limit applies to the centre's travel too: contact needs 4.0, so 3.9 misses although the
    // sphere's front gets to z = 4.4.
    EXPECT_FALSE(Physics::SphereCast({0, 0, 0}, 0.5f, {0, 0, 1}, hit, 3.9f));

    auto all = Physics::SphereCastAll({0, 0, 0}, 0.5f, {0, 0, 1});
    ASSERT_EQ(all.size(), 2u);
    EXPECT_NEAR(all[0].distance, 4.0f, 1e-3f);
    // The cast carries on through Near, and Far is met at 9 - 0.5 = 8.5.
    EXPECT_NEAR(all[1].distance, 8.5f, 1e-3f);
}

TEST_F(TwoBoxes, CapsuleAndBoxCastsReportTravel) {
    RaycastHit hit;
    // A capsule lying across the path, its caps at x = -1 and x = 1.
    ASSERT_TRUE(Physics::CapsuleCast({-1, 0, 0}, {1, 0, 0}, 0.25f, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->gameObject(), nearBox);
    // Only the radius counts along the path, as the capsule's axis lies across it: 4.5 - 0.25 =
    // 4.25.
    EXPECT_NEAR(hit.distance, 4.25f, 1e-3f);
    // The size is given as half extents, so the front face leads the centre by 0.25 and the travel
    // is again 4.25; read as a full size it would be 4.375.
    ASSERT_TRUE(Physics::BoxCast({0, 0, 0}, {0.25f, 0.25f, 0.25f}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 4.25f, 1e-3f);
}

// JustIn and JustOut straddle the radius of 2.1 by 0.05 and 0.1, so moving a box or changing the
// radius slightly can alter the expected lists.
TEST_F(PhysicsTest, OverlapSphereFindsExactlyTheCollidersTouchingIt) {
    // Sphere of radius 2.1 around (0, 0, 7).
    Box("Inside", {0, 0, 5}, {1, 1, 1});  // nearest point 1.5 away
    Box("Touching", {0, 0, 10}, {2, 2, 2});  // nearest point 2.0 away
    Box("JustIn", {2.55f, 0, 7}, {1, 1, 1});  // nearest face at 2.05
    Box("JustOut", {2.7f, 0, 7}, {1, 1, 1});  // nearest face at 2.2
    Ball("BallOut", {0, 2.4f, 8.4f}, 0.05f, false);  // surface 2.73 away
    Ball("BallIn", {0, 0, 7}, 0.1f, false);  // at the centre
    // Sorts by name to make the result independent of query order; the expected lists must
    // therefore be alphabetical.
    auto names = [](const std::vector<Collider*>& cs) {
        std::vector<std::string> out;
        for (Collider* c : cs) out.push_back(c->gameObject()->name);
        std::sort(out.begin(), out.end());
        return out;
    };
    EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 7}, 2.1f)),
              (std::vector<std::string>{"BallIn", "Inside", "JustIn", "Touching"}));
    EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 7}, 1.0f)), (std::vector<std::string>{"BallIn"}));
    EXPECT_TRUE(Physics::CheckSphere({0, 0, 7}, 1.0f));
    EXPECT_FALSE(Physics::CheckSphere({0, 10, 7}, 1.0f));

    Collider* buffer[2];
    // Four colliders match but the buffer holds two, so the count is capped at what was written.
    // Which two they are is left unchecked.
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 0, 7}, 2.1f, buffer, 2), 2);

    // With its caps this capsule spans z 4.7..9.3 but is only 0.1 thick. It therefore reaches into
    // Inside and Touching, while JustIn, starting at x = 2.05, stays clear.
    EXPECT_EQ(names(Physics::OverlapCapsule({0, 0, 4.8f}, {0, 0, 9.2f}, 0.1f)),
              (std::vector<std::string>{"BallIn", "Inside", "Touching"}));
}

// No step is run anywhere in this test, so each query itself has to take account of the changes
// made just before it.
TEST_F(PhysicsTest, QueriesSeeCollidersCreatedAndMovedThisFrame) {
    auto* box = Box("Box", {0, 0, 5}, {1, 1, 1});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);

    // Moved without a step in between.
    box->transform()->SetPosition({0, 0, 7});
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 6.5f, 1e-4f);
    // Scaled: sizes follow the world scale.
    box->transform()->SetLocalScale({1, 1, 4});
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    // The scaled box is 4 deep around z = 7, so its front face is at 7 - 2 = 5.
    EXPECT_NEAR(hit.distance, 5.0f, 1e-4f);

    // A parent's move carries its child's collider.
    auto* parent = engine::GameObject::Create("Parent");
    auto* child = Box("Child", {0, 3, 0}, {1, 1, 1});
    // The parent is still at the origin here, so attaching leaves the child in place; the later
    // move by 2 puts its face at 2 - 0.5 = 1.5.
    child->transform()->SetParent(parent->transform());
    parent->transform()->SetPosition({0, 0, 2});
    ASSERT_TRUE(Physics::Raycast({0, 3, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->gameObject(), child);
    EXPECT_NEAR(hit.distance, 1.5f, 1e-4f);

    // Field set right after the component was added.
    auto* wide = engine::GameObject::Create("Wide");
    wide->transform()->SetPosition({0, -3, 3});
    // The size is written after AddComponent has returned. A depth of 4 around z = 3 puts the face
    // at 1; a box still 1 deep would give 2.5.
    wide->AddComponent<engine::BoxCollider>()->size = {1, 1, 4};
    ASSERT_TRUE(Physics::Raycast({0, -3, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 1.0f, 1e-4f);

    // Gone once disabled or destroyed.
    box->GetComponent<engine::BoxCollider>()->SetEnabled(false);
    // Child and Wide sit 3 units above and below this ray, so the miss can only come from the
    // disabled collider.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100.0f));
    engine::Object::DestroyImmediate(wide);
    EXPECT_FALSE(Physics::Raycast({0, -3, 0}, {0, 0, 1}));
}

TEST_F(PhysicsTest, RaysHitBodyCollidersAndReportTheirBody) {
    auto* body = Ball("Body", {0, 0, 5}, 0.5f);
    auto* childObject = Box("Part", {0, 0, 8}, {1, 1, 1});
    // Part keeps its world position when attached: the hit at 8 - 0.5 = 7.5 below would be at 12.5
    // if z = 8 had become an offset from the ball.
    childObject->transform()->SetParent(body->transform());
    auto* rb = body->GetComponent<engine::Rigidbody>();
    rb->isKinematic = true;
    auto hits = Physics::RaycastAll(Ray({0, 0, 0}, {0, 0, 1}));
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].collider->gameObject(), body);
    EXPECT_NEAR(hits[0].distance, 4.5f, 1e-4f);
    EXPECT_EQ(hits[0].rigidbody(), rb);
    EXPECT_EQ(hits[1].collider->gameObject(), childObject);
    EXPECT_NEAR(hits[1].distance, 7.5f, 1e-4f);
    // Part has no Rigidbody of its own, so its hit reports the one on its parent, and
    // attachedRigidbody agrees.
    EXPECT_EQ(hits[1].rigidbody(), rb);
    EXPECT_EQ(hits[1].collider->attachedRigidbody(), rb);
}

// A plain TEST, so no fixture creates an engine. Scene queries then come back as a miss or an
// empty list, while gravity and layer names can still be read.
TEST(PhysicsWithoutEngine, QueriesAnswerNothing) {
    EXPECT_FALSE(engine::Physics::Raycast({0, 0, 0}, {0, 0, 1}));
    EXPECT_TRUE(engine::Physics::OverlapSphere({0, 0, 0}, 1).empty());
    EXPECT_EQ(engine::Physics::gravity(), engine::Vector3(0, -9.81f, 0));
    EXPECT_EQ(engine::LayerMask::NameToLayer("Water"), 4);
}

}  // namespace
}  // namespace physics_tests
