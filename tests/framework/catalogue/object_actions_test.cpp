// Object and component actions: copies stored into variables, destroy, activate, components
// added and switched by name, tags, messages and bound calls, triggers, physics bodies, and
// the debugging aids.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/input/simulated_input.h"
#include "engine/physics/physics.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/screen.h"
#include "framework/catalogue/debug_actions.h"
#include "framework/catalogue/object_actions.h"
#include "framework/catalogue/physics_actions.h"
#include "framework/core/hooks.h"
#include "tests/framework/catalogue/catalogue_fixtures.h"

using namespace Orvane::Core;
using engine::Vector3;

namespace catalogue_fixtures {

// Counts the calls it receives by name.
class Receiver : public engine::Behaviour {
    ENGINE_OBJECT(Receiver, engine::Behaviour)
public:
    // Counted per component, so a test can tell which of several receivers on one object was
    // called.
    int calls = 0;
    void Ping() { ++calls; }
};

// Registering "Ping" is what lets a message reach the method by its string name. The type's full
// name and its last part, "Receiver", are both used by the tests below to look it up.
ENGINE_DEFINE_TYPE(Receiver, "Tests.Catalogue.Receiver") { type.Method("Ping", &Receiver::Ping); }

}  // namespace catalogue_fixtures

namespace {

using catalogue_fixtures::Receiver;

class ObjectActionsTest : public catalogue_fixtures::CatalogueActionsTest {};

TEST_F(ObjectActionsTest, InstantiateCopiesAtTheLocationAndStoresTheCopy) {
    engine::GameObject* prefab = engine::GameObject::Create("Turret");
    prefab->AddComponent<Receiver>();
    engine::GameObject* store = MakeStore();
    engine::GameObject* node = engine::GameObject::Create("Node");
    node->transform()->SetPosition({2, 0, 2});
    // The turn is about the y axis and the offset runs along it, so the expected position is (2,
    // 0, 2) + (0, 1, 0) = (2, 1, 2) whether the offset is taken in local or world space.
    node->transform()->SetRotation(engine::Quaternion::Euler(0, 90, 0));

    auto* action = NewAction<ActionInstantiate>();
    action->prefab.gameObject = prefab;
    action->initLocation.target = TargetPosition::Target::Invoker;
    action->initLocation.offset = {0, 1, 0};
    action->storeInstance = Local(store, "found");
    Run(action, node);

    engine::GameObject* copy = ReadObject(store, "found");
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, prefab);
    EXPECT_NE(copy->GetComponent<Receiver>(), nullptr);
    const Vector3 p = copy->transform()->position();
    EXPECT_NEAR(p.x, 2, 1e-4f);
    EXPECT_NEAR(p.y, 1, 1e-4f);
    EXPECT_NEAR(p.z, 2, 1e-4f);
    // A quaternion and its negative describe the same rotation, so the absolute value of the dot
    // product is compared. It is 1 when the two rotations agree.
    EXPECT_NEAR(std::abs(engine::Quaternion::Dot(copy->transform()->rotation(), node->transform()->rotation())), 1,
                1e-4f);

    // Nothing to copy: nothing stored, the list goes on.
    Local(store, "found").Set(engine::Value(), nullptr);
    action->prefab.gameObject = nullptr;
    Actions* list = Run(action, node);
    EXPECT_FALSE(Running(list));
    EXPECT_EQ(ReadObject(store, "found"), nullptr);
}

TEST_F(ObjectActionsTest, DestroySetActiveAndChangeTagActOnTheResolvedObject) {
    engine::GameObject* go = engine::GameObject::Create("Door");

    auto* hide = NewAction<ActionSetActive>();
    hide->target = TargetGameObject(TargetGameObject::Target::Invoker);
    hide->active = false;
    Run(hide, go);
    EXPECT_FALSE(go->activeSelf());
    // The second run starts from an inactive invoker, so it also shows that an inactive object is
    // still resolved as the target.
    hide->active = true;
    Run(hide, go);
    EXPECT_TRUE(go->activeSelf());

    auto* tag = NewAction<ActionChangeTag>();
    tag->target.gameObject = go;
    tag->newTag = "Respawn";
    Run(tag);
    EXPECT_EQ(go->tag(), "Respawn");
    // Looking the object up by tag checks that the search sees the new tag, beyond the value the
    // object itself reports.
    EXPECT_EQ(engine::GameObject::FindWithTag("Respawn"), go);

    // The reference turns false once the object is destroyed, which a raw pointer cannot show.
    // After the step below, `go` must not be dereferenced.
    engine::Ref<engine::GameObject> ref(go);
    auto* destroy = NewAction<ActionDestroy>();
    destroy->target.gameObject = go;
    Run(destroy);
    EXPECT_TRUE(ref);  // deferred to the end of the frame
    engine.Step(0.02);
    EXPECT_FALSE(ref);
    Run(destroy);  // the target is gone: nothing happens
}

TEST_F(ObjectActionsTest, AddAndEnableComponentsByName) {
    engine::GameObject* go = engine::GameObject::Create("Box");
    struct Case {
        std::string name;
        bool unique;
        size_t expected;
    };
    // All rows act on the same object, so `expected` is the running total of receivers and the
    // order of the rows matters. The first two rows add one each, and the other four must leave
    // the total at 2.
    const std::vector<Case> cases = {
        {"Tests.Catalogue.Receiver", false, 1},
        {"Receiver", false, 2},  // the bare name
        {"Receiver", true, 2},  // already there
        {"NoSuchComponent", false, 2},
        {"", false, 2},
        {"Orvane.Core.IAction", false, 2},  // abstract: cannot be added
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* add = NewAction<ActionAddComponent>();
        add->target.gameObject = go;
        add->componentName = c.name;
        add->unique = c.unique;
        Run(add);
        EXPECT_EQ(go->GetComponents<Receiver>().size(), c.expected);
    }
    // Framework types are found under their bare name first.
    auto* addPool = NewAction<ActionAddComponent>();
    addPool->target.gameObject = go;
    // This type's name is given without its namespace, and the check below asks for the exact
    // class.
    addPool->componentName = "ActionDebugBeep";
    Run(addPool);
    EXPECT_NE(go->GetComponent<ActionDebugBeep>(), nullptr);

    // The object carries two receivers by now, and the checks look at the one GetComponent
    // returns.
    auto* enable = NewAction<ActionEnableComponent>();
    enable->target.gameObject = go;
    enable->componentName = "Receiver";
    enable->enable.value = false;
    Run(enable);
    EXPECT_FALSE(go->GetComponent<Receiver>()->enabled());
    enable->enable.value = true;
    Run(enable);
    EXPECT_TRUE(go->GetComponent<Receiver>()->enabled());
    enable->componentName = "";
    // The component is enabled at this point and the action asks to disable it, so staying enabled
    // proves that an empty name matches nothing.
    enable->enable.value = false;
    Run(enable);
    EXPECT_TRUE(go->GetComponent<Receiver>()->enabled());
}

// Renderers, colliders and scripts are switched; the engine's other behaviours are not.
TEST_F(ObjectActionsTest, EnableComponentSwitchesOnlyTheListedKinds) {
    engine::GameObject* go = engine::GameObject::Create("Mixed");
    struct Case {
        std::string name;
        engine::Behaviour* component;
        bool switched;
    };
    // The components are created while the table is built, so all six are on the object before the
    // first run. Each row can then check its own component, with the others present as in a mixed
    // scene object.
    const std::vector<Case> cases = {
        {"BoxCollider", go->AddComponent<engine::BoxCollider>(), true},
        {"MeshRenderer", go->AddComponent<engine::MeshRenderer>(), true},
        {"Receiver", go->AddComponent<Receiver>(), true},
        {"Camera", go->AddComponent<engine::Camera>(), false},
        {"Light", go->AddComponent<engine::Light>(), false},
        {"Rigidbody", go->AddComponent<engine::Rigidbody>(), false},
    };
    auto* enable = NewAction<ActionEnableComponent>();
    enable->target.gameObject = go;
    enable->enable.value = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An assertion rather than an expectation, because the last line of the loop dereferences
        // the pointer.
        ASSERT_NE(c.component, nullptr);
        enable->componentName = c.name;
        Run(enable);
        // Every component starts enabled and the action disables, so a switched kind must read
        // false and any other kind must still read true.
        EXPECT_EQ(c.component->enabled(), !c.switched);
    }
}

TEST_F(ObjectActionsTest, SendMessageMethodsAndTriggerCallWhatTheyName) {
    engine::GameObject* go = engine::GameObject::Create("Target");
    auto* first = go->AddComponent<Receiver>();
    // The second receiver shows that a message reaches every component on the object that has the
    // method, not just the first.
    auto* second = go->AddComponent<Receiver>();

    auto* send = NewAction<ActionSendMessage>();
    send->target.gameObject = go;
    send->method = "Ping";
    Run(send);
    EXPECT_EQ(first->calls, 1);
    EXPECT_EQ(second->calls, 1);
    send->method = "Nobody";  // no receiver: silent
    Run(send);
    // A message without a receiver must not log an error, and the log is the only place where that
    // would show.
    EXPECT_EQ(log.Count(engine::LogType::Error), 0);

    auto* methods = NewAction<ActionMethods>();
    // The listener calls Ping on the first receiver directly, which takes its count from the 1
    // left by the message to 2.
    methods->events.AddListener([&] { first->Ping(); });
    Run(methods);
    EXPECT_EQ(first->calls, 2);

    engine::GameObject* triggerObject = engine::GameObject::Create("Trigger");
    auto* trigger = triggerObject->AddComponent<Trigger>();
    engine::GameObject* firedWith = nullptr;
    trigger->onExecute.AddListener([&](engine::GameObject* target) { firedWith = target; });
    auto* fire = NewAction<ActionTrigger>();
    fire->trigger = trigger;
    // The invoker given to Run is what the trigger's listeners should receive as their target, so
    // `go` is passed here and compared below.
    Run(fire, go);
    EXPECT_EQ(firedWith, go);
}

TEST_F(ObjectActionsTest, PhysicsActionsChangeBodiesAndTheWorld) {
    engine::GameObject* go = engine::GameObject::Create("Ball");
    go->AddComponent<engine::SphereCollider>();
    auto* body = go->AddComponent<engine::Rigidbody>();
    // Gravity stays off for the whole test, so the velocities below come only from the push and
    // the blast, and the change to world gravity cannot disturb them.
    body->useGravity = false;
    go->transform()->SetRotation(engine::Quaternion::Euler(0, 90, 0));

    auto* push = NewAction<ActionPhysics>();
    push->target.gameObject = go;
    push->force = {0, 0, 2};  // forward in the body's own space: world +x
    Run(push);
    engine.Step(0.02);
    // The full value of 2 after a single step shows that the push acts at once. Spread over time
    // as a continuous force, it would give a body of mass 1 only 2 * 0.02 = 0.04.
    EXPECT_NEAR(body->velocity().x, 2, 1e-3f);
    EXPECT_NEAR(body->velocity().z, 0, 1e-3f);

    auto* settings = NewAction<ActionRigidbody>();
    settings->target.gameObject = go;
    // Each setting has its own flag, and a value is applied only when its flag is set. The test
    // covers both sides, with the mass changed and isKinematic left alone.
    settings->changeMass = true;
    settings->mass = 4;
    settings->changeIsKinematic = false;  // flag clear: isKinematic stays
    Run(settings);
    EXPECT_EQ(body->mass, 4);
    EXPECT_FALSE(body->isKinematic);

    auto* gravity = NewAction<ActionGravity>();
    gravity->gravity.value = {0, -3, 0};
    Run(gravity);
    EXPECT_EQ(engine::Physics::gravity(), Vector3(0, -3, 0));

    // The push left the body moving at 2 along x, which would satisfy the last check by itself, so
    // the velocity is cleared before the blast.
    body->SetVelocity(Vector3::zero);
    auto* blast = NewAction<ActionExplosion>("Bomb");
    // The explosion is centred on the object that holds the action. At x = -1 it lies on the
    // negative side of the ball, which is still close to zero, so the ball must be driven towards
    // +x.
    blast->gameObject()->transform()->SetPosition({-1, 0, 0});
    Run(blast);
    engine.Step(0.02);
    EXPECT_GT(body->velocity().x, 0.1f);  // pushed away from the bomb
}

// The pointer at the centre of the screen looks straight down the camera's forward axis.
TEST_F(ObjectActionsTest, StoreRaycastMouseStoresTheHitUnderThePointer) {
    engine::SimulatedInput input;
    engine::Screen::Reset();
    engine::Input::Reset();
    // Input keeps a pointer to this local object, so the backend has to be detached before the
    // test returns.
    engine::Input::SetBackend(&input);
    // The hook opens an input frame in the Input phase of each step, which is why every change of
    // the pointer below is followed by engine.Step before the action runs.
    engine.AddPhaseHook(engine::FramePhase::Input,
                        [] { engine::Input::BeginFrame(engine::Time::unscaledDeltaTime()); });
    input.SetMousePosition({engine::Screen::width() / 2.0f, engine::Screen::height() / 2.0f});
    engine.Step(0.02);  // the pointer is read once per frame
    engine::GameObject* store = MakeStore();
    auto* action = NewAction<ActionStoreRaycastMouse>();
    action->storePoint = Local(store, "point");
    action->storeGameObject = Local(store, "found");

    Run(action);  // no camera hook yet: nothing stored
    EXPECT_EQ(ReadObject(store, "found"), nullptr);

    engine::GameObject* cameraObject = engine::GameObject::Create("Main Camera");
    cameraObject->AddComponent<engine::Camera>();
    cameraObject->AddComponent<HookCamera>();
    engine::GameObject* wall = engine::GameObject::Create("Wall");
    // The camera keeps its default place and looks along +z, so the wall lies straight ahead of
    // the screen's centre.
    wall->transform()->SetPosition({0, 0, 10});
    wall->AddComponent<engine::BoxCollider>();
    Run(action);
    EXPECT_EQ(ReadObject(store, "found"), wall);
    const Vector3 point = Read(store, "point").Get<Vector3>();
    // The box has its default size of 1, so the face towards the camera is at 10 - 0.5 = 9.5.
    EXPECT_NEAR(point.z, 9.5f, 1e-3f);

    // Pointing past the wall: a miss stores nothing, the last hit stays.
    input.SetMousePosition({0, 0});
    engine.Step(0.02);
    Run(action);
    EXPECT_EQ(ReadObject(store, "found"), wall);
    engine::Input::SetBackend(nullptr);
    engine::Input::Reset();
}

TEST_F(ObjectActionsTest, DebugNameLogsTheResolvedObject) {
    engine::GameObject* go = engine::GameObject::Create("Invoker Name");
    // The target is left at its default, which is the invoker, so the name of `go` is what gets
    // logged.
    Run(NewAction<ActionDebugName>(), go);
    EXPECT_TRUE(log.Contains(engine::LogType::Info, "Invoker Name"));
    // Cleared so that the final check covers only the runs that follow, and not the name logged
    // above.
    log.Clear();
    Run(NewAction<ActionDebugName>());  // no invoker: nothing
    // Each of these must finish within its run and leave the log empty at every level, so the
    // break and pause aids cannot hold up a list here.
    for (IAction* quiet : std::vector<IAction*>{NewAction<ActionDebugBreak>(), NewAction<ActionDebugPause>(),
                                                NewAction<ActionDebugBeep>()})
        EXPECT_FALSE(Running(Run(quiet)));
    EXPECT_TRUE(log.Entries().empty());
}

}  // namespace
