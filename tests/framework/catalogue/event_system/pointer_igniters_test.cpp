// Pointer igniters: each fired once by the pointer event it listens to, with its own object as
// the target; gestures that must leave them silent; the cursor ray's nearest hit; the stores.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "framework/catalogue/event_system/event_system_manager.h"
#include "framework/catalogue/event_system/pointer_igniters.h"
#include "framework/core/trigger.h"
#include "framework/variables/variables_manager.h"
#include "tests/framework/catalogue/event_system/pointer_fixture.h"

using namespace Orvane::Core;
using engine::GameObject;
using engine::KeyCode;
using Orvane::Variables::DataType;
using Orvane::Variables::VariablesManager;
using Strings = std::vector<std::string>;

namespace {

// Puts each pointer igniter on a box in front of the camera, plays a gesture and compares the
// firings recorded. Arm wires trigger, igniter and recorder while the box is inactive and then
// wakes it; Run takes a table of such set-ups and gestures through one common expectation. The
// later tests skip Run to look at the cursor ray and at the global variables igniters store into.
// `fired` is shared by all of this, so whoever runs several cases clears it between them.
class PointerIgnitersTest : public event_system_test::PointerTest {
protected:
    // The pointer reaches world boxes through a camera, so every test needs one before its first
    // gesture.
    PointerIgnitersTest() { MakeCamera(); }

    // Makes T the Mobile igniter of a trigger on the dormant box, then wakes the box. Every
    // firing is recorded as "trigger object>target".
    template <class T> T* Arm(GameObject* box) {
        // The box has to arrive inactive: trigger, igniter and listener are in place before
        // anything on it wakes.
        auto* trigger = box->AddComponent<Trigger>();
        auto* igniter = box->AddComponent<T>();
        trigger->igniters.Set(static_cast<int>(Trigger::Platforms::Mobile), engine::Ref<Igniter>(igniter));
        // Writing both names tells a wrong target from a wrong trigger; a null target reads
        // "none".
        trigger->onExecute.AddListener([this, box](GameObject* target) {
            fired.push_back(box->name + ">" + (target ? target->name : std::string("none")));
        });
        box->SetActive(true);
        return igniter;
    }

    // `arm` receives the inactive box; `gesture` runs one frame after it was woken and may contain
    // checks of its own.
    struct Case {
        const char* name;
        std::function<void(GameObject*)> arm;
        std::function<void()> gesture;
    };

    // Runs each case on a fresh box at the origin and checks what fired.
    void Run(const std::vector<Case>& cases, const Strings& expected) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            // Each case is judged on its own firings.
            fired.clear();
            GameObject* box = MakeBox("Box", {0, 0, 0}, true);
            c.arm(box);
            Step();
            c.gesture();
            // Three extra frames let a late or second firing show up before the comparison.
            Step(3);
            EXPECT_EQ(fired, expected);
            // Removed at once, so that GameObject::Find("Box") in a later case can only meet that
            // case's box.
            engine::Object::DestroyImmediate(box);
            // The next box stands in the same place and must not find the pointer already on it.
            MoveTo(AWAY);
        }
    }

    Strings fired;
};

// One expected entry, "Box>Box", serves the whole table, so a silent igniter, a double firing and
// a foreign target all fail.
TEST_F(PointerIgnitersTest, EachFiresOnceFromItsPointerEventWithItsOwnObject) {
    using Hold = IgniterMouseHold::ReleaseType;
    const std::vector<Case> cases = {
        {"mouse enter", [this](GameObject* b) { Arm<IgniterMouseEnter>(b); }, [this] { MoveTo(CENTRE); }},
        {"mouse exit", [this](GameObject* b) { Arm<IgniterMouseExit>(b); },
         [this] {
             MoveTo(CENTRE);
             MoveTo(AWAY);
         }},
        {"hover press key", [this](GameObject* b) { Arm<IgniterHoverPressKey>(b); },
         [this] {
             MoveTo(CENTRE);
             HoldKey(KeyCode::E, 1);
         }},
        {"hover press key, enabled while already hovered",
         [this](GameObject* b) { Arm<IgniterHoverPressKey>(b)->SetEnabled(false); },
         [this] {
             // Arm wakes the igniter and the set-up then disables it, so the pointer enters while
             // it is off. Enabling it must pick up the hover that is already there.
             MoveTo(CENTRE);
             GameObject::Find("Box")->GetComponent<IgniterHoverPressKey>()->SetEnabled(true);
             HoldKey(KeyCode::E, 1);
         }},
        {"hover hold key, on key up", [this](GameObject* b) { Arm<IgniterHoverHoldKey>(b); },
         [this] {
             MoveTo(CENTRE);
             // 30 frames are 0.6 s, long enough for the default hold time; the silent cases below
             // use 10 frames, or 0.2 s, which is too short.
             HoldKey(KeyCode::E, 30);
         }},
        {"hover hold key, on timeout",
         [this](GameObject* b) { Arm<IgniterHoverHoldKey>(b)->execute = IgniterHoverHoldKey::ReleaseType::OnTimeout; },
         [this] {
             MoveTo(CENTRE);
             input.SetKey(KeyCode::E, true);
             Step(30);
             // Checked inside the gesture because the final comparison could not tell a firing
             // during the hold from one on release. The release that follows must not add a
             // second.
             EXPECT_EQ(fired.size(), 1u) << "fires while the key is still held";
             input.SetKey(KeyCode::E, false);
         }},
        {"left click", [this](GameObject* b) { Arm<IgniterMouseLeftClick>(b); }, [this] { Click(CENTRE, 0); }},
        {"middle click", [this](GameObject* b) { Arm<IgniterMouseMiddleClick>(b); }, [this] { Click(CENTRE, 2); }},
        {"right click", [this](GameObject* b) { Arm<IgniterMouseRightClick>(b); }, [this] { Click(CENTRE, 1); }},
        {"hold left", [this](GameObject* b) { Arm<IgniterMouseHoldLeft>(b); }, [this] { HoldButton(CENTRE, 0, 30); }},
        {"hold middle", [this](GameObject* b) { Arm<IgniterMouseHoldMiddle>(b); },
         [this] { HoldButton(CENTRE, 2, 30); }},
        {"hold right", [this](GameObject* b) { Arm<IgniterMouseHoldRight>(b); }, [this] { HoldButton(CENTRE, 1, 30); }},
        {"hold left, on timeout", [this](GameObject* b) { Arm<IgniterMouseHoldLeft>(b)->execute = Hold::OnTimeout; },
         [this] {
             // Driven by hand rather than with HoldButton, which would release the button before
             // the check.
             input.SetMousePosition(CENTRE);
             input.SetMouseButton(0, true);
             Step(30);
             EXPECT_EQ(fired.size(), 1u) << "fires while the button is still held";
             input.SetMouseButton(0, false);
         }},
        {"UI enter", [this](GameObject* b) { Arm<IgniterOnMouseEnterUI>(b); }, [this] { MoveTo(CENTRE); }},
        {"UI exit", [this](GameObject* b) { Arm<IgniterOnMouseExitUI>(b); },
         [this] {
             MoveTo(CENTRE);
             MoveTo(AWAY);
         }},
        {"raycast mouse position", [this](GameObject* b) { Arm<IgniterRaycastMousePosition>(b); },
         [this] { Click(CENTRE, 0); }},
        {"cursor raycast", [this](GameObject* b) { Arm<IgniterCursorRaycast>(b); }, [this] { Click(CENTRE, 0); }},
    };
    Run(cases, {"Box>Box"});
}

// Every gesture here is close to one that fires, differing in one condition such as the place, the
// button, the key or the duration. The expected record is empty for all of them.
TEST_F(PointerIgnitersTest, GesturesThatMustNotFire) {
    using Hold = IgniterMouseHold::ReleaseType;
    const std::vector<Case> cases = {
        {"enter: pointer never over the box", [this](GameObject* b) { Arm<IgniterMouseEnter>(b); },
         [this] { Click(AWAY); }},
        {"hover press: key while not hovering", [this](GameObject* b) { Arm<IgniterHoverPressKey>(b); },
         [this] { HoldKey(KeyCode::E, 1); }},
        {"hover press: the pointer left while the igniter was disabled",
         [this](GameObject* b) { Arm<IgniterHoverPressKey>(b); },
         [this] {
             // The opposite of the enabled-while-hovered case: the pointer leaves while the
             // igniter is off, so on its return the igniter must not still believe it is hovered.
             MoveTo(CENTRE);
             auto* igniter = GameObject::Find("Box")->GetComponent<IgniterHoverPressKey>();
             igniter->SetEnabled(false);
             MoveTo(AWAY);
             igniter->SetEnabled(true);
             HoldKey(KeyCode::E, 1);
         }},
        {"hover press: another key", [this](GameObject* b) { Arm<IgniterHoverPressKey>(b); },
         [this] {
             // The pointer is on the box, so only the key is wrong.
             MoveTo(CENTRE);
             HoldKey(KeyCode::F, 1);
         }},
        {"hover hold: released before the hold time", [this](GameObject* b) { Arm<IgniterHoverHoldKey>(b); },
         [this] {
             MoveTo(CENTRE);
             HoldKey(KeyCode::E, 10);
         }},
        {"hover hold: pointer left while holding", [this](GameObject* b) { Arm<IgniterHoverHoldKey>(b); },
         [this] {
             MoveTo(CENTRE);
             input.SetKey(KeyCode::E, true);
             Step(5);
             // The key stays down throughout, 5 frames on the box and 31 off it, about 0.7 s in
             // all. That would pass the hold time if leaving did not cancel the hold, and the
             // release afterwards must not fire either.
             MoveTo(AWAY);
             Step(30);
             input.SetKey(KeyCode::E, false);
             Step();
         }},
        {"left click igniter, right click", [this](GameObject* b) { Arm<IgniterMouseLeftClick>(b); },
         [this] { Click(CENTRE, 1); }},
        {"right click igniter, left click", [this](GameObject* b) { Arm<IgniterMouseRightClick>(b); },
         [this] { Click(CENTRE, 0); }},
        {"middle click igniter, left click", [this](GameObject* b) { Arm<IgniterMouseMiddleClick>(b); },
         [this] { Click(CENTRE, 0); }},
        {"left click igniter, click elsewhere", [this](GameObject* b) { Arm<IgniterMouseLeftClick>(b); },
         [this] { Click(AWAY, 0); }},
        {"hold left: released before the hold time", [this](GameObject* b) { Arm<IgniterMouseHoldLeft>(b); },
         [this] { HoldButton(CENTRE, 0, 10); }},
        {"hold left: the right button held", [this](GameObject* b) { Arm<IgniterMouseHoldLeft>(b); },
         [this] { HoldButton(CENTRE, 1, 30); }},
        {"hold left on timeout: pointer left the box",
         [this](GameObject* b) { Arm<IgniterMouseHoldLeft>(b)->execute = Hold::OnTimeout; },
         [this] {
             input.SetMousePosition(CENTRE);
             input.SetMouseButton(0, true);
             Step(5);
             // Leaves after 5 frames, or 0.1 s, with the button still down; the 30 frames that
             // follow would reach the timeout if the hold went on off the box.
             MoveTo(AWAY);
             Step(30);
             input.SetMouseButton(0, false);
             Step();
         }},
        {"raycast mouse position, right click", [this](GameObject* b) { Arm<IgniterRaycastMousePosition>(b); },
         [this] { Click(CENTRE, 1); }},
        {"cursor raycast, click on nothing", [this](GameObject* b) { Arm<IgniterCursorRaycast>(b); },
         [this] { Click(AWAY, 0); }},
        {"cursor raycast, button still held", [this](GameObject* b) { Arm<IgniterCursorRaycast>(b); },
         [this] {
             // The button is never released within this case, which shows that the igniter waits
             // for the release. It has to stay the last case, or the held button would disturb the
             // next one.
             input.SetMousePosition(CENTRE);
             input.SetMouseButton(0, true);
             Step(10);
         }},
    };
    Run(cases, {});
    // Lets go of the button that the last case left down.
    input.SetMouseButton(0, false);
}

// Both boxes lie on the ray through the screen centre. From the camera at z -10 the front of Near
// is 9.5 away and that of Far 12.5.
TEST_F(PointerIgnitersTest, CursorRaycastTakesTheNearestHitAndStoresIt) {
    AddGlobal("Picked", DataType::GameObject, engine::Value());
    // The far box exists first, so a query that lists hits in creation order would name it.
    GameObject* far = MakeBox("Far", {0, 0, 3}, true);
    GameObject* near = MakeBox("Near", {0, 0, 0}, true);
    // Both igniters see the same click and write to the same variable, so a firing by Far would
    // show in the record or in the stored object.
    for (GameObject* box : {far, near}) {
        auto* igniter = Arm<IgniterCursorRaycast>(box);
        igniter->storeCollider.global.name = "Picked";
    }
    Step();
    Click(CENTRE);
    // The whole record is compared: Near fires once and Far, though under the pointer too, stays
    // silent.
    EXPECT_EQ(fired, Strings{"Near>Near"});
    EXPECT_EQ(VariablesManager::GetGlobal("Picked").GetObject(), near);
}

TEST_F(PointerIgnitersTest, RaycastMousePositionStoresTheHitPointBeforeFiring) {
    // The start value matters: a read before the store would give z 0, not the -0.5 checked below.
    AddGlobal("Clicked", DataType::Vector3, engine::Vector3::zero);
    GameObject* box = MakeBox("Box", {0, 0, 0}, true);
    Arm<IgniterRaycastMousePosition>(box)->storeWorldPosition.global.name = "Clicked";
    engine::Vector3 seen;
    // Reads the variable at the moment of firing. Reading it after the click would also pass if
    // the store came second.
    box->GetComponent<Trigger>()->onExecute.AddListener(
        [&](GameObject*) { seen = VariablesManager::GetGlobal("Clicked").Get<engine::Vector3>(); });
    Step();
    Click(CENTRE);
    ASSERT_EQ(fired, Strings{"Box>Box"});
    EXPECT_NEAR(seen.x, 0.0f, 1e-3f);
    EXPECT_NEAR(seen.y, 0.0f, 1e-3f);
    EXPECT_NEAR(seen.z, -0.5f, 1e-3f);  // the face toward the camera
}

// A store aimed at a variable of another kind is reported, naming the field, and the trigger
// still fires, as with every other igniter's stores.
TEST_F(PointerIgnitersTest, AStoreOfTheWrongKindIsReportedAndTheIgniterStillFires) {
    // A number can hold neither the collider's object nor the hit position, so both stores below
    // are of the wrong kind.
    AddGlobal("Count", DataType::Number, 0.0f);
    struct Case {
        const char* field;
        std::function<void(GameObject*)> arm;
    };
    const std::vector<Case> cases = {
        {"storeCollider",
         [this](GameObject* box) { Arm<IgniterCursorRaycast>(box)->storeCollider.global.name = "Count"; }},
        {"storeWorldPosition",
         [this](GameObject* box) { Arm<IgniterRaycastMousePosition>(box)->storeWorldPosition.global.name = "Count"; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        fired.clear();
        // Each case must produce its own error, not lean on one logged before it.
        log.Clear();
        GameObject* box = MakeBox("Box", {0, 0, 0}, true);
        c.arm(box);
        Step();
        Click(CENTRE);
        // The failed store must not stop the trigger, so the record is the same as for a good one.
        EXPECT_EQ(fired, Strings{"Box>Box"});
        // The message has to contain the field's name followed by the variable's in quotes, such
        // as storeCollider 'Count'.
        EXPECT_TRUE(log.Contains(engine::LogType::Error, std::string(c.field) + " 'Count'"));
        EXPECT_EQ(log.Count(engine::LogType::Exception), 0);
        // The variable keeps its starting 0: a refused store leaves no partial or converted value.
        EXPECT_FLOAT_EQ(VariablesManager::GetGlobal("Count").AsFloat(), 0.0f);
        // Clears the place for the next case, with the box gone and the pointer off it.
        engine::Object::DestroyImmediate(box);
        MoveTo(AWAY);
    }
}

}  // namespace
