// Enemy movement: AINME2's turret and bus searches, AiEnemy's walk to the bus, the waypoint
// follower, and the Die operations that keep the count of living enemies.
#include <cmath>
#include <vector>

#include "engine/navigation/nav_mesh_agent.h"
#include "game/ai_enemy.h"
#include "game/ainme2.h"
#include "game/enemy.h"
#include "tests/game/game_fixture.h"

using namespace engine;
using game_test::GameTest;

namespace {

constexpr int SEARCH_FRAMES = 26;  // one search period of 0.5 s at 0.02, and the frame it runs in

template <class T> T* MakeEnemy(Vector3 at, const char* name = "Enemy") {
    GameObject* go = GameObject::Create(name);
    go->SetTag("Enemy");
    go->transform()->SetPosition(at);
    go->AddComponent<NavMeshAgent>();
    return go->AddComponent<T>();
}

// Destinations are snapped onto the floor, whose top is at y = 0.
::testing::AssertionResult Heads(const NavMeshAgent* agent, Vector3 point) {
    if (!agent) return ::testing::AssertionFailure() << "no agent";
    const Vector3 d = agent->destination();
    if (Vector3::Distance(Vector3(d.x, 0, d.z), Vector3(point.x, 0, point.z)) < 0.1f && std::fabs(d.y - point.y) < 0.5f)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "destination (" << d.x << ", " << d.y << ", " << d.z << ")";
}

}  // namespace

TEST_F(GameTest, AINME2PicksTheNearestTurretWithinRangeElseTheBusWithinRange) {
    BuildFloor();
    struct Case {
        const char* name;
        std::vector<Vector3> turrets;
        std::vector<bool> active;  // per turret; all active when empty
        Vector3 bus;
        int expected;  // index of the turret chased, -1 the bus, -2 nothing
    };
    const std::vector<Case> cases = {
        {"nearer of two", {{0, 0, 30}, {0, 0, 10}}, {}, {0, 0, 5}, 1},
        {"first of two equally near", {{10, 0, 0}, {-10, 0, 0}}, {}, {0, 0, 5}, 0},
        {"turret exactly at range", {{0, 0, 40}}, {}, {0, 0, 5}, 0},
        {"turret just beyond range: the bus", {{0, 0, 40.01f}}, {}, {0, 0, 5}, -1},
        {"inactive nearer turret ignored", {{0, 0, 3}, {0, 0, 20}}, {false, true}, {0, 0, 5}, 1},
        {"no turret: the bus", {}, {}, {0, 0, -39}, -1},
        {"neither in range", {{60, 0, 0}}, {}, {0, 0, 45}, -2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Placed on the mesh first, so that distances are measured from where it really stands.
        auto* enemy = MakeEnemy<AINME2>({0, 0, 0});
        Step();
        const Vector3 at = enemy->transform()->position();
        std::vector<GameObject*> made;
        for (size_t i = 0; i < c.turrets.size(); ++i) {
            made.push_back(Object("Turret" + std::to_string(i), at + c.turrets[i], "Turret"));
            if (!c.active.empty() && !c.active[i]) made.back()->SetActive(false);
        }
        GameObject* bus = Object("Bus", at + c.bus, "Bus");
        Step();  // the first search
        GameObject* want = c.expected >= 0 ? made[static_cast<size_t>(c.expected)] : c.expected == -1 ? bus : nullptr;
        EXPECT_EQ(enemy->target.Get(), want);
        if (want) {
            EXPECT_TRUE(Heads(enemy->agent.Get(), want->transform()->position()));
        }
        made.push_back(bus);
        made.push_back(enemy->gameObject());
        for (GameObject* go : made) Object::DestroyImmediate(go);
    }
}

TEST_F(GameTest, AINME2WithNothingInRangeKeepsItsLastDestinationAndStopsRefreshingIt) {
    BuildFloor();
    GameObject* bus = Object("Bus", {0, 0, 20}, "Bus");
    auto* enemy = MakeEnemy<AINME2>({0, 0, 0});
    Step(2);
    ASSERT_EQ(enemy->target.Get(), bus);

    bus->transform()->SetPosition({0, 0, 80});  // out of range: refreshed until the next search
    Step(SEARCH_FRAMES);
    EXPECT_EQ(enemy->target.Get(), nullptr);
    const Vector3 kept = enemy->agent->destination();
    EXPECT_TRUE(Heads(enemy->agent.Get(), {0, 0, 80}));

    bus->transform()->SetPosition({50, 0, 80});
    Step(10);
    EXPECT_TRUE(Approximately(enemy->agent->destination(), kept));
}

TEST_F(GameTest, AINME2SwitchesToTheOtherTurretWithinAHalfSecondOfTheNearerOnesDestruction) {
    BuildFloor();
    GameObject* near = Object("Near", {0, 0, 10}, "Turret");
    GameObject* far = Object("Far", {0, 0, -25}, "Turret");
    auto* enemy = MakeEnemy<AINME2>({0, 0, 0});
    Step(2);
    ASSERT_EQ(enemy->target.Get(), near);
    Step(7);  // somewhere inside the search period

    Object::Destroy(near);
    Step();
    // In between searches the destination simply is not refreshed.
    EXPECT_EQ(enemy->target.Get(), nullptr);
    int frames = 1;
    while (enemy->target.Get() != far && frames < 40) {
        Step();
        ++frames;
    }
    EXPECT_EQ(enemy->target.Get(), far);
    EXPECT_LE(frames, 25);
    Step();
    EXPECT_TRUE(Heads(enemy->agent.Get(), far->transform()->position()));
}

TEST_F(GameTest, AiEnemyWalksToTheBus) {
    BuildFloor();
    GameObject* bus = Object("Bus", {6, 0, 12}, "Bus");
    auto* enemy = MakeEnemy<AiEnemy>({0, 0, 0});
    enemy->GetComponent<NavMeshAgent>()->speed = 6;
    Step();
    EXPECT_EQ(enemy->Target.Get(), bus);
    Step(250);  // 5 s for some 13 units
    EXPECT_LT(Vector3::Distance(enemy->transform()->position(), bus->transform()->position()), 0.5f);

    // The bus follows the enemy's destination every frame.
    bus->transform()->SetPosition({-10, 0, 0});
    Step();
    EXPECT_TRUE(Heads(enemy->agent.Get(), {-10, 0, 0}));
    // Requests for the point it already heads to are saved, but a path dropped by someone else
    // is asked for again on the next frame.
    enemy->agent->ResetPath();
    EXPECT_FALSE(enemy->agent->hasPath());
    Step();
    EXPECT_TRUE(enemy->agent->hasPath() || enemy->agent->pathPending());
    EXPECT_TRUE(Heads(enemy->agent.Get(), {-10, 0, 0}));
}

TEST_F(GameTest, AiEnemyStandsStillWithoutABus) {
    BuildFloor();
    for (bool busAtFirst : {false, true}) {
        SCOPED_TRACE(busAtFirst ? "bus destroyed on the way" : "no bus in the level");
        GameObject* bus = busAtFirst ? Object("Bus", {0, 0, 30}, "Bus") : nullptr;
        auto* enemy = MakeEnemy<AiEnemy>({0, 0, 0});
        LogCapture log;
        Step(25);
        if (bus) Object::Destroy(bus);
        Step(50);  // lets it brake to a stop
        const Vector3 stopped = enemy->transform()->position();
        Step(50);
        EXPECT_TRUE(Approximately(enemy->transform()->position(), stopped, 1e-3f));
        EXPECT_EQ(log.Count(LogType::Error) + log.Count(LogType::Warning), 0);
        Object::DestroyImmediate(enemy->gameObject());
    }
}

TEST_F(GameTest, DieLowersTheCountOfLivingEnemiesByOneEachCall) {
    auto* walker = MakeEnemy<AiEnemy>({0, 0, 0});
    auto* seeker = MakeEnemy<AINME2>({1, 0, 0});
    WaveSpawner2::EnemiesAlive = 3;
    walker->gameObject()->SendMessage("Die");  // the way templates call it, by name
    seeker->gameObject()->SendMessage("Die");
    EXPECT_EQ(WaveSpawner2::EnemiesAlive, 1);
    seeker->Die();
    seeker->Die();
    EXPECT_EQ(WaveSpawner2::EnemiesAlive, 0) << "never below 0: the next wave would start while enemies live";
}

TEST_F(GameTest, WaypointsAreTheChildrenInOrderAndTheEnemyWalksThemThenLeaves) {
    GameObject* path = Object("Path");
    const std::vector<Vector3> corners = {{0, 0, 2}, {3, 0, 2}, {3, 0, -1}};
    for (size_t i = 0; i < corners.size(); ++i) {
        GameObject* p = Object("P" + std::to_string(i), corners[i]);
        p->transform()->SetParent(path->transform());
    }
    path->AddComponent<Waypoints>();
    ASSERT_EQ(Waypoints::points.size(), 3u);
    for (size_t i = 0; i < corners.size(); ++i) EXPECT_EQ(Waypoints::points[i]->position(), corners[i]);

    GameObject* go = Object("Walker");
    auto* enemy = go->AddComponent<Enemy>();
    enemy->speed = 5;
    WaveSpawner2::EnemiesAlive = 1;
    Ref<GameObject> alive(go);
    std::vector<int> visited;
    for (int frame = 0; frame < 200 && alive; ++frame) {
        Step();
        if (alive && (visited.empty() || visited.back() != enemy->WaypointIndex))
            visited.push_back(enemy->WaypointIndex);
        if (alive) {
            EXPECT_EQ(go->transform()->rotation(), Quaternion::identity);  // it never turns
        }
    }
    EXPECT_FALSE(alive);
    EXPECT_EQ(visited, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(WaveSpawner2::EnemiesAlive, 1);  // leaving the path is not a death
}

TEST_F(GameTest, AnEnemyOnAOnePointPathIsDestroyedOnceWithinReachOfIt) {
    GameObject* path = Object("Path");
    Object("End", {5, 0, 0})->transform()->SetParent(path->transform());
    path->AddComponent<Waypoints>();
    auto* enemy = Object("Walker")->AddComponent<Enemy>();  // 10 per second: 0.2 a frame
    Ref<GameObject> alive(enemy->gameObject());

    Step(23);  // at x = 4.6, 0.4 away
    ASSERT_TRUE(alive);
    EXPECT_NEAR(enemy->transform()->position().x, 4.6f, 1e-3f);
    Step();  // at x = 4.8, within 0.3
    EXPECT_FALSE(alive);
}

TEST_F(GameTest, AnEnemyWithoutAPathStaysPutAndSaysWhy) {
    LogCapture log;
    auto* enemy = Object("Walker", {1, 0, 1})->AddComponent<Enemy>();
    Step(10);
    EXPECT_EQ(enemy->transform()->position(), Vector3(1, 0, 1));
    EXPECT_TRUE(log.Contains(LogType::Warning, "there are no waypoints to follow"));
}
