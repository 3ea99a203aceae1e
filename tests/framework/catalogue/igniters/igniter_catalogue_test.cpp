// Every igniter of the catalogue fired once from the signal it listens to (an input edge, a
// contact, a visibility change, a variable change, a named event, a character event), checking
// the target its trigger receives.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/transform.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "framework/catalogue/igniters/character_igniters.h"
#include "framework/catalogue/igniters/collision_igniters.h"
#include "framework/catalogue/igniters/igniter_event_receive.h"
#include "framework/catalogue/igniters/igniter_variable.h"
#include "framework/catalogue/igniters/input_igniters.h"
#include "framework/catalogue/igniters/lifecycle_igniters.h"
#include "framework/catalogue/igniters/volume_igniters.h"
#include "framework/core/event_dispatch_manager.h"
#include "framework/core/hooks.h"
#include "framework/variables/list_variables.h"
#include "framework/variables/local_variables.h"
#include "framework/variables/variables_manager.h"
#include "tests/framework/catalogue/igniters/igniters_fixtures.h"

using namespace Orvane::Core;
using engine::GameObject;
using engine::KeyCode;
using engine::Vector3;
using Orvane::Variables::DataType;
using Orvane::Variables::VariablesManager;

namespace igniter_tests {
namespace {

// Runs a table of small scenarios through one parameterised test body. A Case's function builds
// its objects on the fixture, drives a signal and returns the object the trigger should have
// received; the body then compares the recorded `fired` list with exactly that one object, so a
// missing, extra or wrongly aimed firing fails. Fixture helpers cover the recurring setups: an
// object with its igniter, a volume with a visitor, a floor with a falling ball. The class is
// declared ahead because Case names it in a signature while the class itself takes Case as its
// parameter type.
class IgniterCatalogueTest;

struct Case {
    // Also becomes the last part of the generated test name, so it must be unique in the table and
    // hold only letters, digits and underscores, as googletest demands.
    const char* name;
    // Builds the rig, drives the signal and answers the target the trigger must have received.
    std::function<GameObject*(IgniterCatalogueTest&)> run;
};

// The lambdas of the table are not members of the fixture and can reach public names only, so the
// using-declarations republish the base members they call. A new case that needs another base
// helper has to have it added to this list; `fired` and `log` are absent because only the test
// body reads them.
class IgniterCatalogueTest : public IgnitersTest, public ::testing::WithParamInterface<Case> {
public:
    using IgnitersTest::Dormant;
    using IgnitersTest::FallingBall;
    using IgnitersTest::Frames;
    using IgnitersTest::input;
    using IgnitersTest::KinematicBall;
    using IgnitersTest::MakeFloor;
    using IgnitersTest::MakePlayer;
    using IgnitersTest::MakeVolume;
    using IgnitersTest::Rig;
    using IgnitersTest::Seconds;

    // Press, a frame, release, a frame.
    void Tap(KeyCode key) {
        // Each edge gets a frame of its own, so down, up and while-held igniters all find their
        // state within one tap. There is exactly one held frame, which is why a while-held igniter
        // is expected to fire once.
        input.PressKey(key);
        Frames(1);
        input.ReleaseKey(key);
        Frames(1);
    }

    // For cases whose expected target is the igniter's own object. T cannot be deduced from a
    // lambda passed as a std::function, so callers spell it out, as in OwnRig<IgniterKeyUp>().
    template <class T> GameObject* OwnRig(const std::function<void(T&)>& setup = {}) {
        return Rig<T>("Own", setup)->gameObject();
    }

    // A volume igniter of type T at the origin and a ball of the given kind inside it.
    template <class T>
    GameObject* VolumeWithVisitor(GameObject*& visitor, bool player, const std::function<void(T&)>& setup = {}) {
        // The volume is made before the case's own setup runs, so that setup can build on it. The
        // guard matters because calling an empty std::function throws.
        Rig<T>("Volume", [&](T& ig) {
            MakeVolume(ig.gameObject());
            if (setup) setup(ig);
        });
        // The visitor is created already inside the volume, so its entry is noticed during the
        // frames the case runs afterwards. Tag cases rely on that gap to tag the ball first.
        visitor = player ? MakePlayer({0, 0, 0}) : KinematicBall("Visitor", {0, 0, 0});
        return visitor;
    }

    // A floor igniter of type T and a ball that falls onto it and comes to rest.
    template <class T> GameObject* FloorWithBall(const std::function<void(T&)>& setup = {}) {
        Rig<T>("Floor", [&](T& ig) {
            MakeFloor(ig.gameObject());
            if (setup) setup(ig);
        });
        GameObject* ball = FallingBall("Ball", {0, 0.5f, 0});
        // Tagged before any of the frames below run, so the tag is there at the first contact.
        // Igniters without a tag filter are unaffected, which lets one helper serve both kinds.
        ball->SetTag("Enemy");
        // Covers the fall and the settling, so an exit case starts from an established contact.
        Frames(40);
        return ball;
    }
    // Ends the floor contact by teleporting the body itself 100 units along x. The velocity is
    // cleared so that the ball does not carry on with the speed it had. The ball must have a
    // Rigidbody, since the lookup is not checked.
    static void MoveAway(GameObject* ball) {
        auto* body = ball->GetComponent<engine::Rigidbody>();
        body->SetPosition({100, 0, 0});
        body->SetVelocity({});
    }
};

// A ball that is not the player, in the volume at the origin.
GameObject* KinematicBallIn(IgniterCatalogueTest& t) { return t.KinematicBall("Stranger", {0.5f, 0, 0}); }

// Several cases mix signals that must be ignored with the one that counts: a wrong key, an
// untagged ball, another event name. Because the test demands exactly one firing, reacting to such
// a decoy fails the case just as staying silent does.
const Case CASES[] = {
    {"OnEnable",
     [](IgniterCatalogueTest& t) {
         // Starts disabled so that there is an edge from disabled to enabled to observe.
         auto* ig = t.Rig<IgniterOnEnable>("Own", [](IgniterOnEnable& i) { i.SetEnabled(false); });
         t.Frames(2);  // enabled by its trigger at creation: that fires it
         return ig->gameObject();
     }},
    {"OnDisable",
     [](IgniterCatalogueTest& t) {
         auto* ig = t.Rig<IgniterOnDisable>("Own");
         t.Frames(1);
         // No frame runs after this, so the firing has to happen inside the call itself.
         ig->SetEnabled(false);
         return ig->gameObject();
     }},
    {"Visible",
     [](IgniterCatalogueTest& t) {
         GameObject::Create("Camera")->AddComponent<engine::Camera>();  // at the origin, looking +Z
         // Begins behind the camera at z = -20 and later moves to z = 10 in front of it. The two
         // frames in between let the hidden state be seen first, so the move is a change and not
         // the initial state.
         auto* ig = t.Rig<IgniterVisible>("Own", {}, {0, 0, -20});
         ig->gameObject()->AddComponent<engine::BoxCollider>();
         t.Frames(2);
         ig->transform()->SetPosition({0, 0, 10});
         t.Frames(2);
         return ig->gameObject();
     }},
    {"Invisible",
     [](IgniterCatalogueTest& t) {
         GameObject::Create("Camera")->AddComponent<engine::Camera>();
         // The mirror of the case above: seen at z = 10 first, then hidden at z = -20.
         auto* ig = t.Rig<IgniterInvisible>("Own", {}, {0, 0, 10});
         ig->gameObject()->AddComponent<engine::BoxCollider>();
         t.Frames(2);
         ig->transform()->SetPosition({0, 0, -20});
         t.Frames(2);
         return ig->gameObject();
     }},
    {"Invoke",
     [](IgniterCatalogueTest& t) {
         auto* ig = t.Rig<IgniterInvoke>("Own");
         // A caller distinct from the igniter's object shows that the given target is passed on,
         // not replaced by the igniter's own object.
         GameObject* caller = GameObject::Create("Caller");
         ig->ExecuteTrigger(caller);
         return caller;
     }},
    {"KeyDown",
     [](IgniterCatalogueTest& t) {
         // The key is set to A so that Space, which the following key cases answer to by default,
         // can serve as the decoy.
         GameObject* own = t.OwnRig<IgniterKeyDown>([](IgniterKeyDown& i) { i.keyCode = KeyCode::A; });
         t.Tap(KeyCode::Space);  // another key: nothing
         t.Tap(KeyCode::A);
         return own;
     }},
    {"KeyUp",
     [](IgniterCatalogueTest& t) {
         // No key is set, so this also pins the default to Space.
         GameObject* own = t.OwnRig<IgniterKeyUp>();
         t.Tap(KeyCode::Space);
         return own;
     }},
    {"WhileKeyDown",
     [](IgniterCatalogueTest& t) {
         GameObject* own = t.OwnRig<IgniterWhileKeyDown>();
         t.Tap(KeyCode::Space);  // held for one frame
         return own;
     }},
    {"KeyHold",
     [](IgniterCatalogueTest& t) {
         GameObject* own = t.OwnRig<IgniterKeyHold>();
         t.input.PressKey(KeyCode::Space);
         // Long enough for the default hold time. The frames after the release leave room for an
         // igniter that fires on key up instead of while held.
         t.Seconds(0.6f);
         t.input.ReleaseKey(KeyCode::Space);
         t.Frames(2);
         return own;
     }},
    {"MouseDown",
     [](IgniterCatalogueTest& t) {
         // Mouse buttons are key codes too, so Tap serves them: Right answers to Mouse1, and the
         // tap of Mouse0 before it must do nothing.
         GameObject* own = t.OwnRig<IgniterMouseDown>(
             [](IgniterMouseDown& i) { i.mouseButton = IgniterMouseDown::MouseButton::Right; });
         t.Tap(KeyCode::Mouse0);
         t.Tap(KeyCode::Mouse1);
         return own;
     }},
    {"MouseUp",
     [](IgniterCatalogueTest& t) {
         GameObject* own = t.OwnRig<IgniterMouseUp>();
         t.Tap(KeyCode::Mouse0);
         return own;
     }},
    {"WhileMouseDown",
     [](IgniterCatalogueTest& t) {
         // Middle corresponds to Mouse2; its single held frame gives the single firing.
         GameObject* own = t.OwnRig<IgniterWhileMouseDown>(
             [](IgniterWhileMouseDown& i) { i.mouseButton = IgniterWhileMouseDown::MouseButton::Middle; });
         t.Tap(KeyCode::Mouse2);
         return own;
     }},
    {"PlayerEnter",
     [](IgniterCatalogueTest& t) {
         // A stranger sits in the volume from the start, so an igniter that took it for the player
         // would record a second target.
         KinematicBallIn(t);
         GameObject* player = nullptr;
         t.VolumeWithVisitor<IgniterPlayerEnter>(player, true);
         t.Frames(3);
         return player;
     }},
    {"PlayerExit",
     [](IgniterCatalogueTest& t) {
         GameObject* player = nullptr;
         t.VolumeWithVisitor<IgniterPlayerExit>(player, true);
         KinematicBallIn(t);
         // The overlap has to be established first; without these frames the move below would not
         // be an exit. The stranger stays inside throughout.
         t.Frames(3);
         player->transform()->SetPosition({10, 0, 0});
         t.Frames(3);
         return player;
     }},
    {"PlayerEnterPressKey",
     [](IgniterCatalogueTest& t) {
         GameObject* player = nullptr;
         t.VolumeWithVisitor<IgniterPlayerEnterPressKey>(player, true);
         // This tap also supplies the two frames in which the player's entry is noticed, so the E
         // that follows finds the player inside.
         t.Tap(KeyCode::Q);  // another key: nothing
         t.Tap(KeyCode::E);
         player->transform()->SetPosition({10, 0, 0});
         t.Frames(3);
         t.Tap(KeyCode::E);  // outside: nothing
         return player;
     }},
    {"PlayerStayTimeout",
     [](IgniterCatalogueTest& t) {
         GameObject* player = nullptr;
         t.VolumeWithVisitor<IgniterPlayerStayTimeout>(player, true);
         KinematicBallIn(t);
         // Past the default stay time, yet the player must be reported once and the stranger,
         // which stays just as long, not at all.
         t.Seconds(2.5f);
         return player;
     }},
    {"TriggerEnter",
     [](IgniterCatalogueTest& t) {
         GameObject* ball = nullptr;
         t.VolumeWithVisitor<IgniterTriggerEnter>(ball, false);
         t.Frames(3);
         return ball;
     }},
    {"TriggerEnterTag",
     [](IgniterCatalogueTest& t) {
         KinematicBallIn(t);  // untagged: nothing
         GameObject* ball = nullptr;
         t.VolumeWithVisitor<IgniterTriggerEnterTag>(ball, false,
                                                     [](IgniterTriggerEnterTag& i) { i.objectWithTag = "Enemy"; });
         // The tag comes after creation but before the first frame, in time for the entry to be
         // judged by it.
         ball->SetTag("Enemy");
         t.Frames(3);
         return ball;
     }},
    {"TriggerExit",
     [](IgniterCatalogueTest& t) {
         GameObject* ball = nullptr;
         t.VolumeWithVisitor<IgniterTriggerExit>(ball, false);
         t.Frames(3);
         ball->transform()->SetPosition({10, 0, 0});
         t.Frames(3);
         return ball;
     }},
    {"TriggerExitTag",
     [](IgniterCatalogueTest& t) {
         GameObject* ball = nullptr;
         t.VolumeWithVisitor<IgniterTriggerExitTag>(ball, false,
                                                    [](IgniterTriggerExitTag& i) { i.objectWithTag = "Enemy"; });
         ball->SetTag("Enemy");
         GameObject* untagged = KinematicBallIn(t);
         t.Frames(3);
         // Both balls leave in the same frames and in opposite directions, so the tag alone
         // decides which exit is reported.
         ball->transform()->SetPosition({10, 0, 0});
         untagged->transform()->SetPosition({-10, 0, 0});
         t.Frames(3);
         return ball;
     }},
    {"TriggerStayTimeout",
     [](IgniterCatalogueTest& t) {
         GameObject* ball = nullptr;
         t.VolumeWithVisitor<IgniterTriggerStayTimeout>(ball, false);
         t.Seconds(2.5f);
         return ball;
     }},
    {"CollisionEnter", [](IgniterCatalogueTest& t) { return t.FloorWithBall<IgniterCollisionEnter>(); }},
    {"CollisionEnterTag",
     [](IgniterCatalogueTest& t) {
         return t.FloorWithBall<IgniterCollisionEnterTag>([](IgniterCollisionEnterTag& i) { i.withTag = "Enemy"; });
     }},
    {"CollisionExit",
     [](IgniterCatalogueTest& t) {
         GameObject* ball = t.FloorWithBall<IgniterCollisionExit>();
         // The ball is resting on the floor by now; only this move ends the contact, and the
         // frames after it let the loss be noticed.
         IgniterCatalogueTest::MoveAway(ball);
         t.Frames(3);
         return ball;
     }},
    {"CollisionExitTag",
     [](IgniterCatalogueTest& t) {
         GameObject* ball =
             t.FloorWithBall<IgniterCollisionExitTag>([](IgniterCollisionExitTag& i) { i.withTag = "Enemy"; });
         IgniterCatalogueTest::MoveAway(ball);
         t.Frames(3);
         return ball;
     }},
    {"OnJump",
     [](IgniterCatalogueTest& t) {
         GameObject* player = t.MakePlayer({5, 0, 0});
         // The igniter is not told which character to follow, so the player is created first and a
         // frame passes before the event is raised, giving the igniter time to find it and
         // subscribe.
         t.OwnRig<IgniterOnJump>();
         t.Frames(1);
         player->GetComponent<StandInCharacter>()->jumped.Invoke(0);
         return player;
     }},
    {"OnLand",
     [](IgniterCatalogueTest& t) {
         GameObject* player = t.MakePlayer({5, 0, 0});
         t.OwnRig<IgniterOnLand>();
         t.Frames(1);
         // The argument is the vertical speed, negative for a fall. No fall is simulated; the
         // event is raised directly on the character.
         player->GetComponent<StandInCharacter>()->landed.Invoke(-4.0f);
         return player;
     }},
    {"EventReceive",
     [](IgniterCatalogueTest& t) {
         // Names are matched in a normalised form: "Door Opened" becomes "door-opened", the key
         // dispatched below, while "other-event" must pass unnoticed.
         t.OwnRig<IgniterEventReceive>([](IgniterEventReceive& i) { i.eventName = "Door Opened"; });
         t.Frames(1);
         GameObject* invoker = GameObject::Create("Invoker");
         EventDispatchManager::Instance()->Dispatch("other-event", invoker);
         EventDispatchManager::Instance()->Dispatch("door-opened", invoker);
         return invoker;
     }},
    {"VariableGlobal",
     [](IgniterCatalogueTest& t) {
         GameObject* own = t.OwnRig<IgniterVariable>([](IgniterVariable& i) { i.variable.global.name = "Score"; });
         // Lets the igniter subscribe before the variables change.
         t.Frames(1);
         VariablesManager::SetGlobal("Speed", 1.0f);  // another variable: nothing
         VariablesManager::SetGlobal("Score", 5.0f);
         return own;
     }},
    {"VariableLocal",
     [](IgniterCatalogueTest& t) {
         GameObject* holder = GameObject::Create("Holder");
         auto* locals = holder->AddComponent<Orvane::Variables::LocalVariables>();
         auto* hp = holder->AddComponent<Orvane::Variables::MBVariable>();
         hp->variable = Orvane::Variables::Variable("hp", DataType::Number, 3.0f, false);
         // The variable sits in its own component and is listed here by hand, so that the igniter
         // and SetLocal can find "hp" on the holder.
         locals->references.emplace_back(hp);
         GameObject* own = t.OwnRig<IgniterVariable>([&](IgniterVariable& i) {
             i.variable.variableType = Orvane::Variables::VariableProperty::GetVarType::LocalVariable;
             i.variable.local.name = "hp";
             i.variable.local.targetObject = holder;
         });
         t.Frames(1);
         // Changes the value from 3 to 2. The target is the igniter's object, not the holder of
         // the variable.
         VariablesManager::SetLocal(holder, "hp", 2.0f);
         return own;
     }},
    {"VariableList",
     [](IgniterCatalogueTest& t) {
         GameObject* shelf = GameObject::Create("Shelf");
         shelf->AddComponent<Orvane::Variables::ListVariables>()->type = DataType::Number;
         GameObject* own = t.OwnRig<IgniterVariable>([&](IgniterVariable& i) {
             i.variable.variableType = Orvane::Variables::VariableProperty::GetVarType::ListVariable;
             i.variable.list.targetObject = shelf;
         });
         t.Frames(1);
         // Adding an element counts as a change, although no existing element is altered.
         VariablesManager::ListPush(shelf, Orvane::Variables::ListVariables::Position::Last, engine::Value(1.0f));
         return own;
     }},
};

TEST_P(IgniterCatalogueTest, FiresOnceWithTheExpectedTarget) {
    GameObject* expected = GetParam().run(*this);
    // Stops here, so a case that lost its object is reported as such and not as a list mismatch.
    ASSERT_NE(expected, nullptr);
    // Comparing the whole list checks count and target together: an empty list fails, and so does
    // the right object recorded twice.
    EXPECT_EQ(fired, std::vector<GameObject*>{expected}) << "fired " << fired.size() << " time(s)";
    EXPECT_EQ(log.Count(engine::LogType::Error), 0);
}

// Naming the instances makes a single case selectable, for instance
// Igniters/IgniterCatalogueTest.FiresOnceWithTheExpectedTarget/KeyDown.
INSTANTIATE_TEST_SUITE_P(Igniters, IgniterCatalogueTest, ::testing::ValuesIn(CASES),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace igniter_tests
