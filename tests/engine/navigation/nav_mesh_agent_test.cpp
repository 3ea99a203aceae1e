// Agents on the crowd: walking around the wall and stopping, turning, leaving the crowd,
// agents off the mesh, paths, stops, warps, and growing the crowd.
#include "tests/engine/navigation/nav_fixture.h"

#include <cmath>

using namespace engine;
using nav_test::NavTest;
using nav_test::WALL_END_X;

namespace {

// Drives agents over the floor-with-a-wall level in fixed steps and checks where they end up. Most
// tests build the mesh, make an agent, give it a destination and step the engine until it arrives
// or a frame budget runs out. Planning is not finished when a destination is accepted, so path
// results are read after some steps. Others change the agent, the mesh or the engine midway and
// check what survives.
const Vector3 START{0, 0, -5};
// Start and goal mirror each other across the wall at z = 0, so the straight line is blocked.
// Rounding the wall's end at x = 6 takes at least 2 * sqrt(6^2 + 5^2), about 15.6 m.
const Vector3 GOAL{0, 0, 5};
constexpr int MAX_FRAMES = 1500;  // 30 s at 0.02: far more than the ~8 s walk

// The position is set before the component is added, so the agent looks for the mesh at the right
// place. Tests check isOnNavMesh straight after this call, without a step.
NavMeshAgent* MakeAgent(Vector3 at, const char* name = "Agent") {
    auto* go = GameObject::Create(name);
    go->transform()->SetPosition(at);
    return go->AddComponent<NavMeshAgent>();
}

// The hasPath check matters because remainingDistance is 0 after a path is reset, which would
// otherwise count as having arrived. With a stoppingDistance of 0 the remaining distance must come
// down to exactly 0.
bool Arrived(const NavMeshAgent& a) {
    return !a.pathPending() && a.hasPath() && a.remainingDistance() <= a.stoppingDistance;
}

// With x as the first argument, facing +z gives 0 degrees and facing +x gives 90.
float Yaw(const Transform* t) {
    Vector3 f = t->forward();
    return std::atan2(f.x, f.z) * Mathf::Rad2Deg;
}

}  // namespace

TEST_F(NavTest, AgentWalksAroundTheWallAndStopsWithinStoppingDistance) {
    BuildFloorWithWall();
    for (float stop : {0.0f, 1.5f}) {
        SCOPED_TRACE(testing::Message() << "stoppingDistance " << stop);
        NavMeshAgent* agent = MakeAgent(START);
        agent->stoppingDistance = stop;
        ASSERT_TRUE(agent->isOnNavMesh());
        ASSERT_TRUE(agent->SetDestination(GOAL));
        EXPECT_TRUE(agent->pathPending());
        EXPECT_NEAR(agent->destination().z, GOAL.z, 0.01f);

        float maxX = -1e9f;
        int frames = 0;
        while (frames < MAX_FRAMES && !Arrived(*agent)) {
            Step(1);
            ++frames;
            maxX = std::max(maxX, agent->transform()->position().x);
            // Five frames are 0.1 s, enough for the path to be planned. At 8 m/s^2 the speed can
            // then be at most 0.8, so the check asks only for more than 0.1.
            if (frames == 5) {
                EXPECT_TRUE(agent->hasPath());
                EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::PathComplete);
                EXPECT_GT(agent->velocity().magnitude(), 0.1f);
                NavMeshPath p = agent->path();
                // Start, a turn at the wall's end and the goal make at least three corners. The
                // assertion also guards the index below.
                ASSERT_GE(p.corners.size(), 3u);
                EXPECT_GT(p.corners[1].x, WALL_END_X);  // heads for the gap first
                EXPECT_NEAR(p.corners.back().z, GOAL.z, 0.01f);
            }
        }
        ASSERT_LT(frames, MAX_FRAMES) << "never arrived; at " << agent->transform()->position();
        EXPECT_GT(maxX, WALL_END_X);  // went round the end of the wall
        const float left = Vector3::Distance(agent->transform()->position(), GOAL);
        EXPECT_LE(agent->remainingDistance(), stop);
        // Measured from the transform, not the agent's own figure. The last leg from the gap to
        // the goal is straight, so the distance along the path and the direct distance agree here.
        EXPECT_NEAR(left, stop, 0.2f);
        EXPECT_LT(agent->transform()->position().z, GOAL.z + 0.01f);  // did not overshoot

        // It stays stopped.
        const Vector3 stoppedAt = agent->transform()->position();
        Step(25);
        EXPECT_LT(Vector3::Distance(agent->transform()->position(), stoppedAt), 1e-3f);
        EXPECT_LT(agent->velocity().magnitude(), 1e-3f);
        // Arriving does not clear the path.
        EXPECT_TRUE(agent->hasPath());
        // The agent is removed at once so that it does not stand at the goal when the next pass
        // sends another one there.
        Object::DestroyImmediate(agent->gameObject());
    }
}

TEST_F(NavTest, AgentTurnsTowardItsVelocityAtAngularSpeed) {
    BuildFloorWithWall();
    struct Case {
        bool updateRotation;
        float angularSpeed;
        float yawAfterHalfSecond;  // walking toward +x from facing +z
        float yawLater;
    };
    const Case cases[] = {
        {true, 120.0f, 60.0f, 90.0f},  // turns at most 60 degrees in 0.5 s
        {true, 1000.0f, 90.0f, 90.0f},
        {false, 120.0f, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "updateRotation " << c.updateRotation << " angularSpeed " << c.angularSpeed);
        // The route runs parallel to the wall at z = -5, so the wanted heading stays at +x for the
        // whole walk.
        NavMeshAgent* agent = MakeAgent({-8, 0, -5});
        agent->updateRotation = c.updateRotation;
        agent->angularSpeed = c.angularSpeed;
        ASSERT_TRUE(agent->SetDestination({8, 0, -5}));
        // 25 frames of 0.02 s make the half second in the table: 120 degrees per second gives 60.
        // At 1000 the turn could cover 500 degrees but has to end at the heading of 90.
        Step(25);
        EXPECT_NEAR(Yaw(agent->transform()), c.yawAfterHalfSecond, 3.0f);
        Step(25);
        EXPECT_NEAR(Yaw(agent->transform()), c.yawLater, 3.0f);
        // Turning must be about the vertical axis only, with no tilt.
        EXPECT_NEAR(agent->transform()->up().y, 1.0f, 1e-4f);
        Object::DestroyImmediate(agent->gameObject());
    }
}

TEST_F(NavTest, AgentOffTheMeshWarnsOnceAndRefusesDestinations) {
    BuildFloorWithWall();
    // The capture starts before the agent exists, so a warning given on creation counts toward the
    // single one allowed.
    LogCapture log;
    NavMeshAgent* agent = MakeAgent({50, 0, 50}, "Stray");
    EXPECT_FALSE(agent->isOnNavMesh());
    EXPECT_FALSE(agent->SetDestination(GOAL));
    EXPECT_FALSE(agent->SetDestination(GOAL));
    EXPECT_EQ(log.Count(LogType::Warning), 1);
    EXPECT_TRUE(log.Contains(LogType::Warning, "'Stray' is not on a navigation mesh"));
    EXPECT_FALSE(agent->hasPath());
    Step(5);
    EXPECT_EQ(agent->transform()->position(), Vector3(50, 0, 50));  // left where it is

    // Once it is moved onto the mesh it takes destinations.
    agent->transform()->SetPosition(START);
    EXPECT_TRUE(agent->Warp(START));
    EXPECT_TRUE(agent->SetDestination(GOAL));
    // A destination nowhere near the mesh is refused quietly.
    EXPECT_FALSE(agent->SetDestination({0, 30, 0}));
    // Still one: the count covers the refusal just above as well as the earlier ones.
    EXPECT_EQ(log.Count(LogType::Warning), 1);
}

TEST_F(NavTest, AgentsWaitingForAMeshArePlacedWhenItIsBuiltAndDropWhenItGoes) {
    // Starting 0.3 above the floor makes the set-down visible, since the check below allows only
    // 0.15.
    NavMeshAgent* agent = MakeAgent({START.x, 0.3f, START.z});
    EXPECT_FALSE(agent->isOnNavMesh());
    BuildFloorWithWall();
    // No step has run since the build, so the build itself must place waiting agents.
    ASSERT_TRUE(agent->isOnNavMesh());
    EXPECT_NEAR(agent->transform()->position().y, 0.0f, 0.15f);  // set down on the surface
    ASSERT_TRUE(agent->SetDestination(GOAL));
    Step(10);
    NavMesh::RemoveForScene(scene());
    Step(1);
    EXPECT_FALSE(agent->isOnNavMesh());
    // The agent was walking when its mesh went. The exact comparison below shows that it does not
    // coast on.
    const Vector3 where = agent->transform()->position();
    Step(5);
    EXPECT_EQ(agent->transform()->position(), where);
}

TEST_F(NavTest, EnablingDisablingAndDestroyingAgentsMidWalkLeavesTheCrowdCleanly) {
    BuildFloorWithWall();
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 6; ++i) {
        agents.push_back(MakeAgent({-6.0f + 2.0f * i, 0, -6}));
        ASSERT_TRUE(agents.back()->SetDestination(GOAL));
    }
    Step(30);
    NavMeshAgent* disabled = agents[0];
    NavMeshAgent* deactivated = agents[1];
    // A Ref tests false once its object is destroyed, whereas the raw pointer in the vector cannot
    // be asked.
    Ref<NavMeshAgent> destroyed = agents[2];
    NavMeshAgent* walker = agents[5];

    disabled->SetEnabled(false);
    EXPECT_FALSE(disabled->isOnNavMesh());
    // Recorded right after disabling and compared exactly, twice: while the others walk on, and
    // after the agent has rejoined without a destination.
    const Vector3 keptAt = disabled->transform()->position();
    deactivated->gameObject()->SetActive(false);
    Object::Destroy(agents[2]->gameObject());
    Object::DestroyImmediate(agents[3]);  // the component alone
    Step(30);
    EXPECT_FALSE(destroyed);
    EXPECT_EQ(disabled->transform()->position(), keptAt);
    EXPECT_FALSE(deactivated->isOnNavMesh());

    // Back on: in the crowd again, without the old path.
    disabled->SetEnabled(true);
    EXPECT_TRUE(disabled->isOnNavMesh());
    EXPECT_FALSE(disabled->hasPath());
    deactivated->gameObject()->SetActive(true);
    EXPECT_TRUE(deactivated->SetDestination(GOAL));
    // One more agent leaves while the walker is still on its way, so the walker's own state must
    // survive its neighbours' removal.
    Object::Destroy(agents[4]->gameObject());

    int frames = 0;
    while (frames < MAX_FRAMES && !Arrived(*walker)) {
        Step(1);
        ++frames;
    }
    EXPECT_LT(frames, MAX_FRAMES);
    EXPECT_EQ(disabled->transform()->position(), keptAt);  // idle agents stay put
}

TEST_F(NavTest, StoppedAgentHoldsItsPathAndResumes) {
    BuildFloorWithWall();
    NavMeshAgent* agent = MakeAgent(START);
    ASSERT_TRUE(agent->SetDestination(GOAL));
    // Reaching 3.5 m/s at 8 m/s^2 takes about 0.44 s, so after 0.8 s the stop begins from full
    // speed.
    Step(40);
    agent->isStopped = true;
    Step(40);  // 0.8 s: long enough to brake from full speed at 8 m/s^2
    EXPECT_LT(agent->velocity().magnitude(), 0.01f);
    const Vector3 held = agent->transform()->position();
    Step(10);
    EXPECT_LT(Vector3::Distance(agent->transform()->position(), held), 0.01f);
    EXPECT_TRUE(agent->hasPath());
    agent->isStopped = false;
    int frames = 0;
    while (frames < MAX_FRAMES && !Arrived(*agent)) {
        Step(1);
        ++frames;
    }
    EXPECT_LT(frames, MAX_FRAMES);

    agent->ResetPath();
    EXPECT_FALSE(agent->hasPath());
    EXPECT_EQ(agent->remainingDistance(), 0.0f);
}

TEST_F(NavTest, AgentFollowsACalculatedPath) {
    BuildFloorWithWall();
    NavMeshAgent* agent = MakeAgent(START);
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath(START, GOAL, NavMesh::AllAreas, path));
    ASSERT_TRUE(agent->SetPath(path));
    // Unlike SetDestination, SetPath hands over corners that are already worked out.
    EXPECT_FALSE(agent->pathPending());  // nothing left to plan
    EXPECT_TRUE(agent->hasPath());
    // The distance must equal the summed lengths of the path's segments, not the straight line to
    // the goal, which the wall blocks.
    EXPECT_NEAR(
        agent->remainingDistance(),
        [&] {
            float total = 0;
            for (size_t i = 1; i < path.corners.size(); ++i)
                total += Vector3::Distance(path.corners[i - 1], path.corners[i]);
            return total;
        }(),
        0.05f);
    int frames = 0;
    while (frames < MAX_FRAMES && !Arrived(*agent)) {
        Step(1);
        ++frames;
    }
    EXPECT_LT(frames, MAX_FRAMES);
    EXPECT_LT(Vector3::Distance(agent->transform()->position(), GOAL), 0.15f);

    // A path that CalculatePath has not filled in is refused.
    NavMeshPath invalid;
    EXPECT_FALSE(agent->SetPath(invalid));
}

TEST_F(NavTest, WarpAndMovingTheTransformKeepTheDestination) {
    BuildFloorWithWall();
    NavMeshAgent* agent = MakeAgent(START);
    ASSERT_TRUE(agent->SetDestination(GOAL));
    Step(10);
    ASSERT_TRUE(agent->Warp({8, 0, 3}));  // past the wall already
    EXPECT_NEAR(agent->transform()->position().x, 8, 0.01f);
    // A warp to a point off the mesh must fail and leave the agent where it was.
    EXPECT_FALSE(agent->Warp({80, 0, 3}));
    EXPECT_NEAR(agent->transform()->position().x, 8, 0.01f);
    Step(5);
    // Moving the object directly counts as a warp too.
    agent->transform()->SetPosition({-3, 0, 3});
    Step(1);
    EXPECT_LT(Vector3::Distance(agent->transform()->position(), {-3, 0, 3}), 0.25f);  // set down, one frame on
    int frames = 0;
    while (frames < MAX_FRAMES && !Arrived(*agent)) {
        Step(1);
        ++frames;
    }
    // The destination is set only once, at the top, so arriving shows that it outlived both the
    // warp and the direct move.
    EXPECT_LT(frames, 200);  // 3 m away, no detour
}

TEST_F(NavTest, CrowdGrowsAndFitsLargerAgents) {
    BuildFloorWithWall();
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 100; ++i) {
        // A 10 x 10 grid with x from -9 to 1.8 and z from -9.5 to -0.95. The last row stays clear
        // of the wall, whose near face is at z = -0.2.
        agents.push_back(MakeAgent({-9.0f + 1.2f * (i % 10), 0, -9.5f + 0.95f * (i / 10)}));
        ASSERT_TRUE(agents.back()->isOnNavMesh()) << i;
        ASSERT_TRUE(agents.back()->SetDestination({8, 0, 8}));
    }
    Step(20);
    std::vector<float> before;
    for (NavMeshAgent* a : agents) before.push_back(a->remainingDistance());
    // The radius changes while the crowd is walking. No agent may lose its place on the mesh, and
    // a path may be pending again instead of held.
    agents[7]->radius = 2.5f;  // larger than the crowd was made for
    Step(60);
    int progressed = 0;
    for (size_t i = 0; i < agents.size(); ++i) {
        ASSERT_TRUE(agents[i]->isOnNavMesh()) << i;
        EXPECT_TRUE(agents[i]->hasPath() || agents[i]->pathPending()) << i;
        if (agents[i]->remainingDistance() < before[i] - 1.0f) ++progressed;
    }
    // In 60 frames, or 1.2 s, an agent at full speed covers up to 4.2 m. Asking 90 of 100 to gain
    // over 1 m leaves room for those held up by the crowd or the wide agent.
    EXPECT_GE(progressed, 90);
}

TEST_F(NavTest, AgentTypeIsRegisteredWithItsFieldsAndMethods) {
    const TypeInfo* type = TypeRegistry::Find("NavMeshAgent");
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->FullName(), "NavMeshAgent");
    // Collects the field names in the order reflection visits them. The comparison below is by
    // order and length, so adding, removing or moving a reflected field means updating the list.
    struct Names : FieldVisitor {
        std::vector<std::string> names;
        void Visit(const char* name, void*, const FieldType&) override { names.push_back(name); }
    } names;
    NavMeshAgent* agent = MakeAgent(START);
    type->reflect(*agent, names);
    const std::vector<std::string> expected = {
        "speed",  "angularSpeed", "acceleration", "stoppingDistance",      "autoBraking",
        "radius", "height",       "baseOffset",   "obstacleAvoidanceType", "areaMask"};
    EXPECT_EQ(names.names, expected);
    // Other tests lean on these defaults: the braking and acceleration times follow from 3.5 and
    // 8, and a stoppingDistance of 0 makes agents walk right up to the goal.
    EXPECT_EQ(agent->speed, 3.5f);
    EXPECT_EQ(agent->angularSpeed, 120.0f);
    EXPECT_EQ(agent->acceleration, 8.0f);
    EXPECT_EQ(agent->stoppingDistance, 0.0f);

    BuildFloorWithWall();
    ASSERT_TRUE(agent->SetDestination(GOAL));
    agent->gameObject()->SendMessage("ResetPath");
    EXPECT_FALSE(agent->hasPath());
}

TEST_F(NavTest, RebuildingTheMeshMidWalkKeepsAgentsGoing) {
    BuildFloorWithWall();
    NavMeshAgent* agent = MakeAgent(START);
    ASSERT_TRUE(agent->SetDestination(GOAL));
    Step(30);
    BuildFloorWithWall();  // every polygon reference the crowd held is now stale
    // Checked before any step, so the rebuild has to put agents back on the new mesh itself. The
    // destination is not given again, and the walk must still finish.
    EXPECT_TRUE(agent->isOnNavMesh());
    int frames = 0;
    while (frames < MAX_FRAMES && !Arrived(*agent)) {
        Step(1);
        ++frames;
    }
    EXPECT_LT(frames, MAX_FRAMES);
    EXPECT_LT(Vector3::Distance(agent->transform()->position(), GOAL), 0.15f);
}

// Uses no fixture, because the fixture owns an engine for the whole test and here one must end
// before the next begins. The navigation calls take no engine argument, so leftovers from the
// first would show up in the second.
TEST(NavigationLifetime, StateGoesWithItsEngine) {
    {
        Engine first;
        Scene* s = SceneManager::CreateScene("First");
        ASSERT_TRUE(NavMesh::BuildForScene(s, nav_test::FloorWithWall()));
        NavMeshAgent* agent = MakeAgent(START);
        // The walk is left unfinished, so the first engine is torn down with an agent still under
        // way.
        ASSERT_TRUE(agent->SetDestination(GOAL));
        first.Step(0.02);
    }
    Engine second;
    NavMeshHit hit;
    // The same point lay on the first engine's mesh, so a hit here would mean that the mesh had
    // outlived its engine.
    EXPECT_FALSE(NavMesh::SamplePosition(START, hit, 1.0f, NavMesh::AllAreas));
    NavMeshAgent* agent = MakeAgent(START);
    EXPECT_FALSE(agent->isOnNavMesh());
    // Stepping must also work with an agent present and no mesh.
    second.Step(0.02);
}
