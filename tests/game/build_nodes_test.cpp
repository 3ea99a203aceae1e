// Build nodes and the build manager: a click on a node builds the manager's turret on it once,
// a second click only says why not, and a scene keeps its first build manager.
#include "engine/core/math/quaternion.h"
#include "engine/input/input.h"
#include "engine/input/simulated_input.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "game/build_manager.h"
#include "game/node.h"
#include "game/turret.h"
#include "tests/game/game_fixture.h"

using namespace engine;
using game_test::GameTest;

namespace {

// A camera straight above the origin looking down, so that the node under it is at the centre
// of the screen; clicks go through simulated input.
class BuildNodeTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        Screen::Reset();
        Input::Reset();
        Input::SetBackend(&input);
        engine.AddPhaseHook(FramePhase::Input, [] { Input::BeginFrame(Time::unscaledDeltaTime()); });
        GameObject* cam = Object("Camera", {0, 20, 0}, Camera::MAIN_CAMERA_TAG);
        cam->transform()->SetRotation(Quaternion::Euler(90, 0, 0));
        cam->AddComponent<Camera>();
        input.SetMousePosition(CENTRE);
    }
    void TearDown() override {
        Input::SetBackend(nullptr);
        Input::Reset();
    }

    BuildManager* MakeManager(GameObject* prefab) {
        GameObject* go = Object("BuildManager");
        go->SetActive(false);  // so that the prefab is set before it wakes
        auto* manager = go->AddComponent<BuildManager>();
        manager->standardTurretPrefab = prefab;
        go->SetActive(true);
        return manager;
    }
    Node* MakeNode(Vector3 at, Quaternion rotation = Quaternion::identity) {
        GameObject* go = Object("Node", at);
        go->transform()->SetRotation(rotation);
        go->AddComponent<BoxCollider>()->size = {4, 0.5f, 4};
        return go->AddComponent<Node>();
    }
    GameObject* TurretTemplate() {
        GameObject* t = Template("Tower", "Turret");
        t->AddComponent<Turret>()->PartToRotate = t->transform();
        return t;
    }
    void Click(Vector2 at = CENTRE) {
        input.SetMousePosition(at);
        input.SetMouseButton(0, true);
        Step();
        input.SetMouseButton(0, false);
        Step();
    }

    static constexpr Vector2 CENTRE{960, 540};
    SimulatedInput input;
};

}  // namespace

TEST_F(BuildNodeTest, AClickBuildsTheTurretOnceAndASecondClickOnlySaysWhy) {
    GameObject* tower = TurretTemplate();
    MakeManager(tower);
    Node* node = MakeNode({0, 0, 0}, Quaternion::Euler(0, 90, 0));
    node->positionOffset = {0, 0.5f, 0};
    Step();

    LogCapture log;
    input.SetMousePosition(CENTRE);
    input.SetMouseButton(0, true);
    Step();
    // Built in the frame the button went down, placed and turned as the node.
    ASSERT_EQ(Copies("Tower").size(), 1u);
    GameObject* built = Copies("Tower")[0];
    EXPECT_EQ(node->turret.Get(), built);
    EXPECT_TRUE(Approximately(built->transform()->position(), {0, 0.5f, 0}));
    EXPECT_TRUE(Approximately(built->transform()->rotation(), Quaternion::Euler(0, 90, 0)));
    EXPECT_TRUE(built->GetComponent<Turret>()->isActiveAndEnabled());
    EXPECT_EQ(built->tag(), "Turret");
    input.SetMouseButton(0, false);
    Step();

    Click();
    EXPECT_EQ(Copies("Tower").size(), 1u);
    EXPECT_EQ(node->turret.Get(), built);
    EXPECT_EQ(log.Messages(LogType::Info), std::vector<std::string>{Node::OCCUPIED_MESSAGE});
    EXPECT_EQ(log.Count(LogType::Error) + log.Count(LogType::Warning), 0);

    // Clicks beside the node build nothing.
    Click({100, 100});
    EXPECT_EQ(Copies("Tower").size(), 1u);

    // Once its turret is gone the node can build again.
    Object::Destroy(built);
    Step();
    Click();
    ASSERT_EQ(Copies("Tower").size(), 1u);
    EXPECT_NE(node->turret.Get(), nullptr);
}

TEST_F(BuildNodeTest, ASecondBuildManagerLogsTheErrorAndTheFirstStays) {
    GameObject* tower = TurretTemplate();
    BuildManager* first = MakeManager(tower);
    EXPECT_EQ(BuildManager::instance.Get(), first);
    LogCapture log;
    BuildManager* second = MakeManager(nullptr);
    EXPECT_EQ(log.Messages(LogType::Error), std::vector<std::string>{BuildManager::DUPLICATE_MESSAGE});
    EXPECT_EQ(BuildManager::instance.Get(), first);
    Step();
    EXPECT_EQ(first->GetTurretToBuild(), tower) << "the standard turret, from before the first frame";
    EXPECT_EQ(second->GetTurretToBuild(), nullptr);

    // The nodes build the first one's turret.
    MakeNode({0, 0, 0});
    Click();
    EXPECT_EQ(Copies("Tower").size(), 1u);

    // With the first gone, a new one takes its place.
    Object::DestroyImmediate(first->gameObject());
    EXPECT_FALSE(BuildManager::instance);
    BuildManager* third = MakeManager(tower);
    EXPECT_EQ(BuildManager::instance.Get(), third);
}

TEST_F(BuildNodeTest, ANodeWithNothingToBuildSaysWhatIsMissing) {
    Node* node = MakeNode({0, 0, 0});
    LogCapture log;
    Click();
    EXPECT_TRUE(log.Contains(LogType::Error, "Node 'Node' cannot build: there is no BuildManager"));
    MakeManager(nullptr);
    Click();
    EXPECT_TRUE(log.Contains(LogType::Error, "Node 'Node' cannot build: the BuildManager has no turret to build"));
    EXPECT_FALSE(node->turret.IsSet());
}
