// Building meshes (explicit sources, scene loads, additive scenes) and querying them:
// sampling, paths and rays.
#include "tests/engine/navigation/nav_fixture.h"

#include <limits>

using namespace engine;
using nav_test::BoxAt;
using nav_test::NavTest;
using nav_test::WALL_END_X;

namespace {

float PathLength(const NavMeshPath& p) {
    float total = 0;
    for (size_t i = 1; i < p.corners.size(); ++i) total += Vector3::Distance(p.corners[i - 1], p.corners[i]);
    return total;
}

}  // namespace

TEST_F(NavTest, SamplePositionSnapsWithinMaxDistanceOnly) {
    BuildFloorWithWall();
    struct Case {
        Vector3 source;
        float maxDistance;
        bool found;
        Vector3 expected;  // when found
    };
    // The walkable edge of the floor is one agent radius (0.5) in from its side at x = 10,
    // give or take the voxels (0.15) of the build.
    const Case cases[] = {
        {{3, 0.5f, -3}, 1.0f, true, {3, 0, -3}}, {{10.0f, 0, -3}, 1.0f, true, {9.5f, 0, -3}},
        {{3, 1.5f, -3}, 1.0f, false, {}},        {{10.6f, 0, -3}, 1.0f, false, {}},
        {{3, 0, 0}, 1.0f, true, {3, 0, -0.7f}},  // inside the wall: the nearest free floor
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "source " << c.source << " max " << c.maxDistance);
        NavMeshHit hit;
        hit.hit = !c.found;  // must be overwritten either way
        EXPECT_EQ(NavMesh::SamplePosition(c.source, hit, c.maxDistance, NavMesh::AllAreas), c.found);
        EXPECT_EQ(hit.hit, c.found);
        if (!c.found) continue;
        EXPECT_NEAR(hit.position.x, c.expected.x, 0.35f);
        EXPECT_NEAR(hit.position.y, c.expected.y, 0.15f);
        EXPECT_NEAR(hit.position.z, c.expected.z, 0.35f);
        EXPECT_NEAR(hit.distance, Vector3::Distance(hit.position, c.source), 1e-4f);
        EXPECT_LE(hit.distance, c.maxDistance);
        EXPECT_EQ(hit.mask, 1 << NavMesh::WALKABLE_AREA);
    }
}

TEST_F(NavTest, PathGoesAroundTheWallFromSourceToTarget) {
    BuildFloorWithWall();
    NavMeshPath path;
    const Vector3 from{0, 0, -5}, to{0, 0, 5};
    ASSERT_TRUE(NavMesh::CalculatePath(from, to, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
    ASSERT_GE(path.corners.size(), 3u);
    const Vector3 first = path.corners.front(), last = path.corners.back();
    EXPECT_NEAR(first.x, from.x, 0.01f);
    EXPECT_NEAR(first.z, from.z, 0.01f);
    EXPECT_NEAR(first.y, 0, 0.15f);
    EXPECT_NEAR(last.x, to.x, 0.01f);
    EXPECT_NEAR(last.z, to.z, 0.01f);
    float maxX = -1e9f;
    for (const Vector3& c : path.corners) maxX = std::max(maxX, c.x);
    EXPECT_GT(maxX, WALL_END_X);
    EXPECT_GT(PathLength(path), 2 * std::sqrt(5.0f * 5.0f + WALL_END_X * WALL_END_X) - 0.1f);

    // Restricting the areas to ones the mesh does not have finds nothing.
    EXPECT_FALSE(NavMesh::CalculatePath(from, to, 1 << 3, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathInvalid);
    EXPECT_TRUE(path.corners.empty());
}

TEST_F(NavTest, UnreachableTargetsGivePartialOrInvalidPaths) {
    auto sources = nav_test::FloorWithWall();
    sources.push_back(BoxAt({-6, 3, -6}, {3, 0.2f, 3}));  // a platform out of reach, top at y = 3.1
    sources.push_back(BoxAt({5, 1, -6}, {2, 2, 2}));  // a closed box on the floor
    ASSERT_TRUE(NavMesh::BuildForScene(scene(), sources));

    NavMeshPath path;
    const Vector3 from{0, 0, -5};
    ASSERT_TRUE(NavMesh::CalculatePath(from, {-6, 3.1f, -6}, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathPartial);
    EXPECT_LT(path.corners.back().y, 0.5f);  // it ends on the floor, not on the platform
    EXPECT_NEAR(path.corners.front().z, from.z, 0.01f);

    EXPECT_FALSE(NavMesh::CalculatePath(from, {5, 1, -6}, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathInvalid);

    // A source off the mesh gives no path at all.
    EXPECT_FALSE(NavMesh::CalculatePath({40, 0, 40}, {0, 0, 5}, NavMesh::AllAreas, path));
}

TEST_F(NavTest, RaycastStopsAtTheWallAndPassesThroughTheGap) {
    BuildFloorWithWall();
    NavMeshHit hit;
    EXPECT_TRUE(NavMesh::Raycast({0, 0, -5}, {0, 0, 5}, hit, NavMesh::AllAreas));
    EXPECT_TRUE(hit.hit);
    EXPECT_NEAR(hit.position.z, -0.7f, 0.35f);  // wall face at -0.2, less the agent radius
    EXPECT_NEAR(hit.distance, 4.3f, 0.35f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 0.05f);

    EXPECT_FALSE(NavMesh::Raycast({8, 0, -5}, {8, 0, 5}, hit, NavMesh::AllAreas));
    EXPECT_FALSE(hit.hit);
    EXPECT_NEAR(hit.position.z, 5.0f, 1e-3f);

    // A ray that starts off the mesh is blocked where it starts.
    EXPECT_TRUE(NavMesh::Raycast({30, 0, 0}, {0, 0, 0}, hit, NavMesh::AllAreas));
    EXPECT_EQ(hit.distance, 0.0f);
}

TEST_F(NavTest, ScenesKeepTheirOwnMeshesAndQueriesSeeAllOfThem) {
    BuildFloorWithWall();
    Scene* other = SceneManager::CreateScene("NavTestOther");
    ASSERT_TRUE(NavMesh::BuildForScene(other, {BoxAt({40, -0.1f, 0}, {6, 0.2f, 6})}));
    NavMeshHit hit;
    EXPECT_TRUE(NavMesh::SamplePosition({40, 0, 0}, hit, 0.5f, NavMesh::AllAreas));
    EXPECT_TRUE(NavMesh::SamplePosition({0, 0, -5}, hit, 0.5f, NavMesh::AllAreas));
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath({0, 0, -5}, {40, 0, 0}, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathPartial);  // the meshes are not joined

    // Overlapping scenes: the nearest surface wins.
    Scene* upper = SceneManager::CreateScene("NavTestUpper");
    ASSERT_TRUE(NavMesh::BuildForScene(upper, {BoxAt({0, 1.0f, -5}, {4, 0.2f, 4})}));
    ASSERT_TRUE(NavMesh::SamplePosition({0, 1.2f, -5}, hit, 0.5f, NavMesh::AllAreas));
    EXPECT_NEAR(hit.position.y, 1.1f, 0.15f);
    ASSERT_TRUE(NavMesh::SamplePosition({0, 0.1f, -5}, hit, 0.5f, NavMesh::AllAreas));
    EXPECT_NEAR(hit.position.y, 0.0f, 0.15f);

    // Unloading a scene drops its mesh; rebuilding replaces it.
    SceneManager::UnloadSceneAsync(other);
    Step(1);
    EXPECT_FALSE(NavMesh::SamplePosition({40, 0, 0}, hit, 0.5f, NavMesh::AllAreas));
    ASSERT_TRUE(NavMesh::BuildForScene(scene(), {BoxAt({0, -0.1f, 0}, {4, 0.2f, 4})}));
    EXPECT_FALSE(NavMesh::SamplePosition({8, 0, -8}, hit, 0.5f, NavMesh::AllAreas));
    EXPECT_TRUE(NavMesh::SamplePosition({0, 0, 0}, hit, 0.5f, NavMesh::AllAreas));
}

TEST_F(NavTest, LoadingASceneBuildsItsMeshWithItsOwnSettings) {
    SceneManager::RegisterScene("NavTestLevel", [](Scene& s) {
        nav_test::StaticBox(&s, "Floor", {0, -0.1f, 0}, {20, 0.2f, 20});
        auto* hidden = nav_test::StaticBox(&s, "Inactive", {0, 3, 0}, {20, 0.2f, 20});
        hidden->SetActive(false);  // inactive objects add nothing
        auto* decor = GameObject::CreateIn(&s, "NotStatic");
        decor->AddComponent<nav_test::TestBox>()->size = {4, 4, 4};  // not navigation-static: ignored
        auto* settings = GameObject::CreateIn(&s, "Settings")->AddComponent<NavMeshSettings>();
        settings->agentRadius = 1.5f;
    });
    SceneManager::LoadScene("NavTestLevel");
    Step(1);
    Scene* level = SceneManager::GetSceneByName("NavTestLevel");
    ASSERT_NE(level, nullptr);
    EXPECT_TRUE(NavMesh::HasMesh(level));
    EXPECT_EQ(NavMesh::SettingsForScene(level).agentRadius, 1.5f);
    NavMeshHit hit;
    ASSERT_TRUE(NavMesh::SamplePosition({10, 0, 0}, hit, 2.0f, NavMesh::AllAreas));
    EXPECT_NEAR(hit.position.x, 8.5f, 0.35f);  // kept 1.5 from the edge
    ASSERT_TRUE(NavMesh::SamplePosition({0, 0, 0}, hit, 0.5f, NavMesh::AllAreas));
    EXPECT_NEAR(hit.position.y, 0.0f, 0.15f);  // neither the inactive slab nor the decor counted
}

TEST_F(NavTest, BuildWithoutGeometryFailsWithAWarning) {
    LogCapture log;
    EXPECT_FALSE(NavMesh::BuildForScene(scene()));
    EXPECT_TRUE(log.Contains(LogType::Warning, "no navigation-static geometry"));
    EXPECT_TRUE(log.Contains(LogType::Warning, "NavTest"));
    // A slab too small for an agent builds nothing walkable.
    EXPECT_FALSE(NavMesh::BuildForScene(scene(), {BoxAt({0, 0, 0}, {0.6f, 0.2f, 0.6f})}));
    EXPECT_TRUE(log.Contains(LogType::Warning, "nothing walkable"));
    EXPECT_FALSE(NavMesh::HasMesh(scene()));
}

TEST_F(NavTest, QueriesRefuseNonFiniteInput) {
    BuildFloorWithWall();
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    NavMeshHit hit;
    NavMeshPath path;
    for (Vector3 bad : {Vector3(nan, 0, 0), Vector3(0, inf, 0)}) {
        EXPECT_FALSE(NavMesh::SamplePosition(bad, hit, 1.0f, NavMesh::AllAreas));
        EXPECT_FALSE(NavMesh::CalculatePath(bad, {0, 0, 5}, NavMesh::AllAreas, path));
        EXPECT_FALSE(NavMesh::CalculatePath({0, 0, -5}, bad, NavMesh::AllAreas, path));
        EXPECT_FALSE(NavMesh::Raycast({0, 0, -5}, bad, hit, NavMesh::AllAreas));
    }
    // An unbounded search still finds the nearest point.
    EXPECT_TRUE(NavMesh::SamplePosition({0, 50, -5}, hit, inf, NavMesh::AllAreas));
    EXPECT_NEAR(hit.position.y, 0, 0.15f);
    auto* go = GameObject::Create("Agent");
    go->transform()->SetPosition({0, 0, -5});
    auto* agent = go->AddComponent<NavMeshAgent>();
    EXPECT_FALSE(agent->SetDestination({nan, 0, 0}));
    EXPECT_FALSE(agent->Warp({0, nan, 0}));
    EXPECT_TRUE(agent->isOnNavMesh());
}
