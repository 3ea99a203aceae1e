// Mouse and touch events on world colliders: order across frames, drags, touches, layers that
// rays ignore, the UI blocker, and objects destroyed in the middle of a press.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/input/simulated_input.h"
#include "engine/physics/physics.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/pointer_events.h"
#include "engine/render/screen.h"

using namespace engine;

namespace {

// Feeds simulated mouse and touch input to a running engine and checks which mouse events reach
// objects in the world, and in what order. MouseRecorder writes each event it receives to one
// shared log, stamped with the frame number and object name. A test sets the input, then calls
// Frame(), which clears the log, steps once and returns that frame's events; input set between two
// calls therefore takes effect in the next one. The log, Input and Screen are static and outlive a
// test, so the fixture resets them before each one.
std::vector<std::string>& EventLog() {
    static std::vector<std::string> log;
    return log;
}

// Records "frame:object.event"; onEvent lets a test act inside a callback.
class MouseRecorder : public Behaviour, public IMouseReceiver {
    ENGINE_OBJECT(MouseRecorder, Behaviour)
public:
    // Called after the event is logged, and may destroy the recorder that is passed to it.
    std::function<void(MouseRecorder&, const std::string&)> onEvent;

    void OnMouseEnter() override { Record("enter"); }
    void OnMouseOver() override { Record("over"); }
    void OnMouseExit() override { Record("exit"); }
    void OnMouseDown() override { Record("down"); }
    void OnMouseDrag() override { Record("drag"); }
    void OnMouseUp() override { Record("up"); }
    void OnMouseUpAsButton() override { Record("upAsButton"); }

private:
    // The callback must stay the last step: it may destroy this object, so no member may be used
    // after it, and the name has to be read before it.
    void Record(const std::string& what) {
        EventLog().push_back(std::to_string(Time::frameCount()) + ":" + gameObject()->name + "." + what);
        if (onEvent) onEvent(*this, what);
    }
};

ENGINE_DEFINE_TYPE(MouseRecorder, "Tests.Render.MouseRecorder") {}

using Log = std::vector<std::string>;

// The ray through here runs along the z axis from the camera to the origin. It is the middle only
// on a 1920 by 1080 screen.
const Vector2 CENTRE{960, 540};  // on the box in front of the camera
const Vector2 AWAY{100, 100};  // on nothing

class PointerEventsTest : public ::testing::Test {
protected:
    void SetUp() override {
        EventLog().clear();
        Screen::Reset();
        Input::Reset();
        // Input is static but input belongs to the fixture, so TearDown has to take the backend
        // away again before the fixture is destroyed.
        Input::SetBackend(&input);
        // Input is brought up to date inside the engine's own Input phase, once for each Step.
        engine.AddPhaseHook(FramePhase::Input, [] { Input::BeginFrame(Time::unscaledDeltaTime()); });
        GameObject* camGo = GameObject::Create("Camera");
        // Events are cast from the camera with this tag; without it no object is told anything.
        camGo->SetTag("MainCamera");
        camGo->transform()->SetPosition({0, 0, -10});
        camGo->AddComponent<Camera>();
        // Starts off every box, so that a test's first hover is a move it made itself.
        input.SetMousePosition(AWAY);
    }
    void TearDown() override {
        Input::SetBackend(nullptr);
        Input::Reset();
    }

    // Makes a cube reaching 1 unit each way from position, with the recorder on the same object as
    // the collider.
    MouseRecorder* MakeBox(const char* name, Vector3 position, int layer = 0) {
        GameObject* go = GameObject::Create(name);
        go->layer = layer;
        go->transform()->SetPosition(position);
        go->AddComponent<BoxCollider>()->size = {2, 2, 2};
        return go->AddComponent<MouseRecorder>();
    }

    // Steps one frame and returns what was recorded in it.
    Log Frame() {
        // Cleared before the step and not after it, so events from earlier frames that a test did
        // not check cannot leak into the result.
        EventLog().clear();
        engine.Step(0.02);
        return EventLog();
    }
    std::string At(const std::string& what) const { return std::to_string(Time::frameCount()) + ":" + what; }

    // Declared before engine and so destroyed after it, which keeps the input in place for as long
    // as the engine exists.
    SimulatedInput input;
    Engine engine;
};

}  // namespace

TEST_F(PointerEventsTest, MoveOnPressReleaseMoveOffGivesAClick) {
    MakeBox("Box", {0, 0, 0});
    EXPECT_EQ(Log{}, Frame());
    input.SetMousePosition(CENTRE);
    EXPECT_EQ((Log{At("Box.enter"), At("Box.over")}), Frame());
    EXPECT_EQ(Log{At("Box.over")}, Frame()) << "over every frame while over";
    input.SetMouseButton(0, true);
    // Press events are sent before hover events within a frame, so down comes ahead of over.
    EXPECT_EQ((Log{At("Box.down"), At("Box.over")}), Frame());
    // Drag starts the frame after the press and needs no movement of the pointer.
    EXPECT_EQ((Log{At("Box.drag"), At("Box.over")}), Frame());
    input.SetMouseButton(0, false);
    EXPECT_EQ((Log{At("Box.up"), At("Box.upAsButton"), At("Box.over")}), Frame());
    input.SetMousePosition(AWAY);
    EXPECT_EQ(Log{At("Box.exit")}, Frame());
    EXPECT_EQ(Log{}, Frame());
}

TEST_F(PointerEventsTest, DraggingOffAndReleasingIsNoButtonPress) {
    MakeBox("Box", {0, 0, 0});
    input.SetMousePosition(CENTRE);
    Frame();
    input.SetMouseButton(0, true);
    EXPECT_EQ((Log{At("Box.down"), At("Box.over")}), Frame());
    // The pressed object is remembered from down to up, even when the pointer leaves it.
    EXPECT_EQ(GameObject::Find("Box"), PointerEvents::pressedObject());
    input.SetMousePosition(AWAY);
    EXPECT_EQ((Log{At("Box.drag"), At("Box.exit")}), Frame());
    EXPECT_EQ(Log{At("Box.drag")}, Frame()) << "drag goes on wherever the pointer is";
    input.SetMouseButton(0, false);
    // Up goes to the object that was pressed; upAsButton is missing because the pointer is no
    // longer over it.
    EXPECT_EQ(Log{At("Box.up")}, Frame());
    EXPECT_EQ(nullptr, PointerEvents::pressedObject());
    EXPECT_EQ(Log{}, Frame());
}

TEST_F(PointerEventsTest, ReleasingOverAnotherObjectUpsOnlyThePressedOne) {
    MakeBox("Left", {-3, 0, 0});
    MakeBox("Right", {3, 0, 0});
    Camera* cam = Camera::main();
    // Takes the screen positions from the camera itself, so the test does not depend on its field
    // of view.
    Vector3 l = cam->WorldToScreenPoint({-3, 0, 0}), r = cam->WorldToScreenPoint({3, 0, 0});
    Vector2 left(l.x, l.y), right(r.x, r.y);
    input.SetMousePosition(left);
    input.SetMouseButton(0, true);
    // Moving on and pressing in one frame gives down before enter.
    EXPECT_EQ((Log{At("Left.down"), At("Left.enter"), At("Left.over")}), Frame());
    input.SetMousePosition(right);
    // The old object is told of the drag and the exit before the new one hears of its enter.
    EXPECT_EQ((Log{At("Left.drag"), At("Left.exit"), At("Right.enter"), At("Right.over")}), Frame());
    input.SetMouseButton(0, false);
    // Right saw no press, so it gets neither up nor upAsButton; the pointer merely stays over it.
    EXPECT_EQ((Log{At("Left.up"), At("Right.over")}), Frame());
}

TEST_F(PointerEventsTest, ATouchActsAsTheMouse) {
    Input::mousePresent = false;  // a phone: nothing hovers once the finger lifts
    MakeBox("Box", {0, 0, 0});
    input.BeginTouch(0, CENTRE);
    EXPECT_EQ((Log{At("Box.down"), At("Box.enter"), At("Box.over")}), Frame());
    EXPECT_EQ((Log{At("Box.drag"), At("Box.over")}), Frame());
    input.EndTouch(0);
    // The frame in which the finger lifts still counts as over the box; the exit follows one frame
    // later.
    EXPECT_EQ((Log{At("Box.up"), At("Box.upAsButton"), At("Box.over")}), Frame());
    EXPECT_EQ(Log{At("Box.exit")}, Frame());

    // A tap that begins and ends between two frames is still a press and a release.
    input.BeginTouch(1, CENTRE);
    input.EndTouch(1);
    // The tap is spread over two frames, with the release held back to the second, so neither half
    // is lost.
    EXPECT_EQ((Log{At("Box.down"), At("Box.enter"), At("Box.over")}), Frame());
    EXPECT_EQ((Log{At("Box.up"), At("Box.upAsButton"), At("Box.over")}), Frame());

    // Sliding the finger off before lifting it is a drag, not a button press.
    input.BeginTouch(2, CENTRE);
    // Only sets up the press; its events were checked above.
    Frame();
    input.MoveTouch(2, AWAY);
    EXPECT_EQ((Log{At("Box.drag"), At("Box.exit")}), Frame());
    input.EndTouch(2);
    EXPECT_EQ(Log{At("Box.up")}, Frame());
}

TEST_F(PointerEventsTest, IgnoreRaycastLayerIsSeenThrough) {
    // Stands between the camera and Behind, so a ray that did not skip this layer would stop here
    // first.
    MakeBox("Ignored", {0, 0, -3}, PointerEvents::IGNORE_RAYCAST_LAYER);
    MakeBox("Behind", {0, 0, 3});
    input.SetMousePosition(CENTRE);
    EXPECT_EQ((Log{At("Behind.enter"), At("Behind.over")}), Frame());
    input.SetMouseButton(0, true);
    EXPECT_EQ((Log{At("Behind.down"), At("Behind.over")}), Frame());
    input.SetMouseButton(0, false);
    EXPECT_EQ((Log{At("Behind.up"), At("Behind.upAsButton"), At("Behind.over")}), Frame());
}

TEST_F(PointerEventsTest, NearestHitWinsAndTheCameraCullingMaskFilters) {
    MakeBox("Front", {0, 0, -3}, 8);
    MakeBox("Back", {0, 0, 3});
    input.SetMousePosition(CENTRE);
    EXPECT_EQ((Log{At("Front.enter"), At("Front.over")}), Frame());
    // Clears the bit of layer 8, the layer of Front. The pointer has not moved, so the exit and
    // enter below show that the hit is worked out again every frame.
    Camera::main()->cullingMask = ~(1 << 8);
    EXPECT_EQ((Log{At("Front.exit"), At("Back.enter"), At("Back.over")}), Frame());
}

TEST_F(PointerEventsTest, TriggersAreHitAsThePhysicsSettingSays) {
    MouseRecorder* box = MakeBox("Trigger", {0, 0, 0});
    box->GetComponent<BoxCollider>()->isTrigger = true;
    // With the trigger unchanged, this setting alone decides whether the ray can hit it.
    Physics::SetQueriesHitTriggers(false);
    input.SetMousePosition(CENTRE);
    EXPECT_EQ(Log{}, Frame());
    Physics::SetQueriesHitTriggers(true);
    EXPECT_EQ((Log{At("Trigger.enter"), At("Trigger.over")}), Frame());
}

// A collider on a part of a body tells the part and the body's object.
TEST_F(PointerEventsTest, TheRigidbodysObjectIsToldToo) {
    GameObject* body = GameObject::Create("Body");
    // A kinematic body is not pulled down by gravity, so the part stays under the pointer.
    body->AddComponent<Rigidbody>()->isKinematic = true;
    // The body has no collider of its own; it can hear events only through its part.
    body->AddComponent<MouseRecorder>();
    MouseRecorder* part = MakeBox("Part", {0, 0, 0});
    part->transform()->SetParent(body->transform());
    input.SetMousePosition(CENTRE);
    // Each event goes to the part and then the body before the next event is sent.
    EXPECT_EQ((Log{At("Part.enter"), At("Body.enter"), At("Part.over"), At("Body.over")}), Frame());
    input.SetMouseButton(0, true);
    EXPECT_EQ((Log{At("Part.down"), At("Body.down"), At("Part.over"), At("Body.over")}), Frame());
    // The pressed object is the one with the collider, not the body that is told as well.
    EXPECT_EQ(part->gameObject(), PointerEvents::pressedObject());
}

TEST_F(PointerEventsTest, TheBlockerKeepsThePointerOffTheWorld) {
    MakeBox("Box", {0, 0, 0});
    input.SetMousePosition(CENTRE);
    Frame();
    bool overUi = true;
    // Returning true blocks the pointer at that position; CENTRE has x = 960 and so passes the
    // test for 900. The flag is captured by reference, so the test can switch the UI on and off
    // without setting a new blocker.
    PointerEvents::SetBlocker([&overUi](Vector2 p) { return overUi && p.x > 900; });
    // Being covered by the UI counts as leaving the object.
    EXPECT_EQ(Log{At("Box.exit")}, Frame());
    input.SetMouseButton(0, true);
    EXPECT_EQ(Log{}, Frame()) << "no press through the UI";
    input.SetMouseButton(0, false);
    // Lets the blocked press end, so that the next one is new.
    Frame();

    overUi = false;
    input.SetMouseButton(0, true);
    EXPECT_EQ((Log{At("Box.down"), At("Box.enter"), At("Box.over")}), Frame());
    overUi = true;
    EXPECT_EQ((Log{At("Box.drag"), At("Box.exit")}), Frame()) << "a press already made carries on";
    input.SetMouseButton(0, false);
    // The pointer is still blocked and so not over the box: the release gives up but no
    // upAsButton.
    EXPECT_EQ(Log{At("Box.up")}, Frame());
    // Must be removed before the test ends, since the blocker refers to a local variable. overUi
    // is still true, so the enter below comes from the removal alone.
    PointerEvents::SetBlocker(nullptr);
    EXPECT_EQ((Log{At("Box.enter"), At("Box.over")}), Frame());
}

TEST_F(PointerEventsTest, NoMainCameraNoEvents) {
    MakeBox("Box", {0, 0, 0});
    input.SetMousePosition(CENTRE);
    // The camera still exists, but it is no longer the main one.
    Camera::main()->gameObject()->SetTag("Untagged");
    EXPECT_EQ(Log{}, Frame());
    Camera* other = GameObject::Create("Other")->AddComponent<Camera>();
    // The same place as the first camera, so that CENTRE meets the box again.
    other->transform()->SetPosition({0, 0, -10});
    other->gameObject()->SetTag("MainCamera");
    EXPECT_EQ((Log{At("Box.enter"), At("Box.over")}), Frame());
}

TEST_F(PointerEventsTest, DisabledBehavioursAreNotTold) {
    MouseRecorder* box = MakeBox("Box", {0, 0, 0});
    box->SetEnabled(false);
    input.SetMousePosition(CENTRE);
    // Hover is kept for the object and not for each behaviour: the enter passes in this frame with
    // no one to hear it, which is why only over follows once the recorder is enabled.
    EXPECT_EQ(Log{}, Frame());
    box->SetEnabled(true);
    EXPECT_EQ(Log{At("Box.over")}, Frame()) << "the pointer was already over the object";
}

TEST_F(PointerEventsTest, DestroyingThePressedObjectIsSafe) {
    MouseRecorder* box = MakeBox("Box", {0, 0, 0});
    input.SetMousePosition(CENTRE);
    Frame();
    input.SetMouseButton(0, true);
    Frame();
    // Destroys the object between frames, while it is both pressed and hovered. box must not be
    // used from here on.
    Object::DestroyImmediate(box->gameObject());
    EXPECT_EQ(Log{}, Frame()) << "held: no drag for a destroyed object";
    input.SetMousePosition(AWAY);
    EXPECT_EQ(Log{}, Frame());
    input.SetMouseButton(0, false);
    EXPECT_EQ(Log{}, Frame());
    // The release clears the press although its object was gone before it.
    EXPECT_EQ(nullptr, PointerEvents::pressedObject());

    // A new object under the pointer starts afresh.
    MakeBox("Next", {0, 0, 0});
    input.SetMousePosition(CENTRE);
    input.SetMouseButton(0, true);
    // A full down, enter and over shows that neither the press nor the hover of the destroyed box
    // was carried over.
    EXPECT_EQ((Log{At("Next.down"), At("Next.enter"), At("Next.over")}), Frame());
}

TEST_F(PointerEventsTest, DestroyingFromInsideACallbackIsSafe) {
    MouseRecorder* first = MakeBox("Box", {0, 0, 0});
    // Both recorders sit on one object, so its events appear twice in the log.
    MouseRecorder* second = first->gameObject()->AddComponent<MouseRecorder>();
    // The first receiver destroys the object at once: the second one is not told.
    first->onEvent = [](MouseRecorder& self, const std::string& what) {
        if (what == "down") Object::DestroyImmediate(self.gameObject());
    };
    (void)second;
    input.SetMousePosition(CENTRE);
    EXPECT_EQ((Log{At("Box.enter"), At("Box.enter"), At("Box.over"), At("Box.over")}), Frame());
    input.SetMouseButton(0, true);
    // One entry only: the second recorder's down and the over events of this frame are dropped
    // with the object.
    EXPECT_EQ(Log{At("Box.down")}, Frame());
    input.SetMouseButton(0, false);
    EXPECT_EQ(Log{}, Frame());

    // Deferred destruction: the object reads as alive until the end of the frame.
    MouseRecorder* other = MakeBox("Other", {0, 0, 0});
    other->onEvent = [](MouseRecorder& self, const std::string& what) {
        if (what == "down") Object::Destroy(self.gameObject());
    };
    // Uses up the enter, so the press frame below holds only down and over.
    Frame();
    input.SetMouseButton(0, true);
    // Over still arrives after the callback asked for destruction, unlike the immediate case
    // above.
    EXPECT_EQ((Log{At("Other.down"), At("Other.over")}), Frame());
    // The object is gone by now, so the held button gives no drag and the lost hover gives no
    // exit.
    EXPECT_EQ(Log{}, Frame());
    input.SetMouseButton(0, false);
    EXPECT_EQ(Log{}, Frame());
}
