// The Input facade over the simulated back end: key edges, mouse, axes, touches.
#include "engine/input/input.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/core/debug.h"
#include "engine/input/simulated_input.h"

namespace engine {
namespace {

// The axes move at 3 units/s, so one frame is a step of 3 * 0.02 = 0.06. The expected axis values
// below are built from that step.
constexpr float DT = 0.02f;

// Tests hand events to sim and then call Frame(); the static Input facade shows their effect only
// after that call. GoogleTest builds a new fixture for each test, so sim starts fresh, while Input
// has to be reset by hand.
class InputTest : public testing::Test {
protected:
    void SetUp() override {
        Input::Reset();
        Input::SetBackend(&sim);
    }
    // TearDown runs before the fixture's members are destroyed, so the facade is reset while sim
    // still exists.
    void TearDown() override { Input::Reset(); }

    void Frame(float dt = DT) { Input::BeginFrame(dt); }

    struct Edges {
        bool held, down, up;
        // Lets EXPECT_EQ compare all three flags at once, so an unexpected edge fails the check as
        // surely as a missing one.
        bool operator==(const Edges&) const = default;
    };
    // Reads the three states of a key within one frame. On the frame of a release the key is
    // already not held, so the result is {false, false, true}.
    static Edges KeyEdges(KeyCode code) {
        return {Input::GetKey(code), Input::GetKeyDown(code), Input::GetKeyUp(code)};
    }

    SimulatedInput sim;
};

TEST_F(InputTest, KeyDownAndUpOnlyOnTheirFrames) {
    Frame();
    EXPECT_EQ(KeyEdges(KeyCode::Space), (Edges{false, false, false}));
    sim.PressKey(KeyCode::Space);
    Frame();
    EXPECT_EQ(KeyEdges(KeyCode::Space), (Edges{true, true, false}));
    // No new event arrives, so the down edge is gone while the key stays held.
    Frame();
    EXPECT_EQ(KeyEdges(KeyCode::Space), (Edges{true, false, false}));
    sim.ReleaseKey(KeyCode::Space);
    Frame();
    EXPECT_EQ(KeyEdges(KeyCode::Space), (Edges{false, false, true}));
    Frame();
    EXPECT_EQ(KeyEdges(KeyCode::Space), (Edges{false, false, false}));
}

TEST_F(InputTest, PressAndReleaseBetweenFramesGivesDownThenUp) {
    Frame();
    sim.PressKey(KeyCode::E);
    sim.ReleaseKey(KeyCode::E);
    // Both events are waiting, but a key shows one change per frame. The press is shown now, with
    // the key reading as held, and the release waits for the next frame, so a quick tap is not
    // lost.
    Frame();
    EXPECT_EQ(KeyEdges(KeyCode::E), (Edges{true, true, false}));
    Frame();
    EXPECT_EQ(KeyEdges(KeyCode::E), (Edges{false, false, true}));
    Frame();
    EXPECT_EQ(KeyEdges(KeyCode::E), (Edges{false, false, false}));
}

TEST_F(InputTest, ReleaseAndPressBetweenFramesGivesUpThenDown) {
    sim.PressKey(KeyCode::E);
    Frame();
    sim.ReleaseKey(KeyCode::E);
    sim.PressKey(KeyCode::E);
    // The key is down both before and after these events, so comparing states alone would show no
    // change. The queued events bring out the release first and the new press a frame later.
    Frame();
    EXPECT_EQ(KeyEdges(KeyCode::E), (Edges{false, false, true}));
    Frame();
    EXPECT_EQ(KeyEdges(KeyCode::E), (Edges{true, true, false}));
}

TEST_F(InputTest, KeysQueriedByCodeNumberAndName) {
    sim.PressKey(KeyCode::LeftShift);
    Frame();
    // A key can be asked for by number, where 304 is LeftShift, and by name, either in lower case
    // with a space or in the enum's spelling.
    EXPECT_TRUE(Input::GetKey(304));
    EXPECT_TRUE(Input::GetKeyDown("left shift"));
    EXPECT_TRUE(Input::GetKey("LeftShift"));
    EXPECT_FALSE(Input::GetKey(KeyCode::RightShift));
    // Numbers that belong to no key read as not held.
    EXPECT_FALSE(Input::GetKey(-5));
    EXPECT_FALSE(Input::GetKey(99999));
    EXPECT_TRUE(Input::anyKey());
    EXPECT_TRUE(Input::anyKeyDown());
    Frame();
    EXPECT_TRUE(Input::anyKey());
    EXPECT_FALSE(Input::anyKeyDown());

    LogCapture log;
    EXPECT_FALSE(Input::GetKey("leftshfit"));
    EXPECT_FALSE(Input::GetKeyDown("leftshfit"));
    // Two queries through two different functions give one error, so a misspelt name asked for in
    // each frame does not flood the log.
    EXPECT_EQ(log.Count(LogType::Error), 1);
    EXPECT_TRUE(log.Contains(LogType::Error, "leftshfit"));
}

TEST_F(InputTest, MouseButtonsAreAlsoKeys) {
    Frame();
    sim.SetMouseButton(1, true);
    sim.SetKey(KeyCode::Mouse2, true);  // routed to button 2
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Mouse1));
    // Mouse buttons take the key codes from 323 upwards: button 0 is 323, button 1 is 324 and
    // button 2 is 325.
    EXPECT_TRUE(Input::GetKey(324));
    EXPECT_TRUE(Input::GetMouseButton(2));
    EXPECT_TRUE(Input::GetKey(325));
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetKey(323));
    EXPECT_FALSE(Input::GetMouseButton(7));
    EXPECT_FALSE(Input::GetMouseButton(-1));
    sim.SetMouseButton(1, false);
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonUp(1));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Mouse1));
    // Releasing button 1 leaves button 2 held.
    EXPECT_TRUE(Input::GetMouseButton(2));
}

// A back end that reports only what is held, with no events.
class StateOnlyBackend : public IInputBackend {
public:
    // Key codes held right now. Tests change this set between frames in place of sending events.
    std::set<int> keys;
    std::vector<KeyCode> KeysHeld() const override {
        std::vector<KeyCode> out;
        for (int k : keys) out.push_back(static_cast<KeyCode>(k));
        return out;
    }
    // The mouse and touch answers are fixed at nothing. These overrides are enough to make the
    // class concrete, so a back end need not report events.
    bool MouseButtonHeld(int) const override { return false; }
    Vector2 MousePosition() const override { return {}; }
    bool MousePresent() const override { return false; }
    bool TouchSupported() const override { return false; }
};

TEST_F(InputTest, StateOnlyBackendGetsEdgesFromStateChanges) {
    StateOnlyBackend backend;
    Input::SetBackend(&backend);
    // Both flags follow the new back end at once, before a frame has begun.
    EXPECT_FALSE(Input::mousePresent);
    EXPECT_FALSE(Input::touchSupported);
    backend.keys.insert(static_cast<int>(KeyCode::W));
    // With no events, the edge comes from comparing the held keys with those of the frame before.
    // A key pressed and released between two frames would therefore go unseen with such a back
    // end.
    Frame();
    EXPECT_EQ(KeyEdges(KeyCode::W), (Edges{true, true, false}));
    Frame();
    EXPECT_EQ(KeyEdges(KeyCode::W), (Edges{true, false, false}));
    backend.keys.clear();
    Frame();
    EXPECT_EQ(KeyEdges(KeyCode::W), (Edges{false, false, true}));
}

TEST_F(InputTest, RemovingTheBackendReleasesEverything) {
    sim.PressKey(KeyCode::A);
    sim.BeginTouch(0, {10, 10});
    Frame();
    Input::SetBackend(nullptr);
    // The held key gets a normal up edge, but the touch ends as Canceled and not Ended, so it can
    // be told apart from a finger that was lifted. It stays listed for this one frame.
    Frame();
    EXPECT_EQ(KeyEdges(KeyCode::A), (Edges{false, false, true}));
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_FALSE(Input::anyKey());
}

TEST_F(InputTest, HorizontalAxisSmoothsTowardsTheKeys) {
    sim.PressKey(KeyCode::D);
    // Five steps of 0.06 give 0.3, while the raw axis is at 1 without any smoothing.
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.3f, 1e-4f);
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 1.0f);
    // 55 steps would add up to 3.3, so this shows that the axis stops at exactly 1.
    for (int i = 0; i < 50; ++i) Frame();
    EXPECT_EQ(Input::GetAxis("Horizontal"), 1.0f);

    // Reversing jumps through 0 instead of sliding back across it.
    sim.ReleaseKey(KeyCode::D);
    sim.PressKey(KeyCode::LeftArrow);
    // The axis stood at 1 and lands at -0.06: set to 0 first, then one step towards the new key.
    Frame();
    EXPECT_NEAR(Input::GetAxis("Horizontal"), -0.06f, 1e-4f);
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), -1.0f);
    Frame();
    EXPECT_NEAR(Input::GetAxis("Horizontal"), -0.12f, 1e-4f);

    // Gravity brings it back to 0 at 3 units/s and not past it.
    sim.ReleaseKey(KeyCode::LeftArrow);
    Frame();
    EXPECT_NEAR(Input::GetAxis("Horizontal"), -0.06f, 1e-4f);
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0.0f);
    // From -0.06 one step reaches 0 exactly. The frame after it shows that the axis rests there
    // and does not swing past.
    Frame();
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
    Frame();
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
}

TEST_F(InputTest, OppositeKeysCancelAndVerticalUsesWSAndArrows) {
    sim.PressKey(KeyCode::A);
    sim.PressKey(KeyCode::RightArrow);
    sim.PressKey(KeyCode::UpArrow);
    Frame();
    // A counts as -1 and the right arrow as +1 on the same axis, so the two key sets add up to 0.
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0.0f);
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
    EXPECT_EQ(Input::GetAxisRaw("Vertical"), 1.0f);
    sim.ReleaseKey(KeyCode::UpArrow);
    sim.PressKey(KeyCode::S);
    Frame();
    EXPECT_EQ(Input::GetAxisRaw("Vertical"), -1.0f);
    EXPECT_LT(Input::GetAxis("Vertical"), 0.0f);
}

TEST_F(InputTest, MouseAxesFollowMotionAndScroll) {
    sim.SetMousePosition({400, 300});
    Frame();
    // The first position is not a movement.
    EXPECT_EQ(Input::GetAxis("Mouse X"), 0.0f);
    EXPECT_EQ(Input::mousePosition(), Vector3(400, 300, 0));

    sim.SetMousePosition({450, 280});
    sim.SetScroll({0, 2});
    // The pointer moved by (50, -20), and the axes scale motion by 0.1, giving 5 and -2. The
    // scroll axis scales the same way, 2 to 0.2, while mouseScrollDelta keeps the unscaled 2.
    Frame();
    EXPECT_NEAR(Input::GetAxis("Mouse X"), 5.0f, 1e-5f);
    EXPECT_NEAR(Input::GetAxisRaw("Mouse Y"), -2.0f, 1e-5f);
    EXPECT_NEAR(Input::GetAxis("Mouse ScrollWheel"), 0.2f, 1e-6f);
    EXPECT_EQ(Input::mouseScrollDelta(), Vector2(0, 2));

    // Motion and scroll belong to one frame and return to 0 without new events.
    Frame();
    EXPECT_EQ(Input::GetAxis("Mouse X"), 0.0f);
    EXPECT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0.0f);
    EXPECT_EQ(Input::mouseScrollDelta(), Vector2(0, 0));
}

TEST_F(InputTest, UnknownAxisLogsOncePerName) {
    LogCapture log;
    Frame();
    EXPECT_EQ(Input::GetAxis("Jump"), 0.0f);
    EXPECT_EQ(Input::GetAxisRaw("Jump"), 0.0f);
    EXPECT_EQ(Input::GetAxis("horizontal"), 0.0f);  // names are case-sensitive
    // Comparing the whole list shows that GetAxis and GetAxisRaw share one report per name, and
    // that nothing else was logged.
    EXPECT_EQ(log.Messages(LogType::Error),
              (std::vector<std::string>{"Input axis Jump is not set up", "Input axis horizontal is not set up"}));
}

TEST_F(InputTest, ResetInputAxesClearsAxesAndKeysForTheFrame) {
    sim.PressKey(KeyCode::D);
    // Ten steps bring the axis to about 0.6, so there is something to clear.
    for (int i = 0; i < 10; ++i) Frame();
    // Works at once, without a new frame: for the rest of this frame even the key that is
    // physically held reads as up.
    Input::ResetInputAxes();
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0.0f);
    EXPECT_FALSE(Input::GetKey(KeyCode::D));
    Frame();
    // Still held, but not pressed anew; the axis starts again from 0.
    EXPECT_EQ(KeyEdges(KeyCode::D), (Edges{true, false, false}));
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.06f, 1e-4f);
}

TEST_F(InputTest, TouchLifecycle) {
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
    sim.BeginTouch(3, {100, 200});
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    // GetTouch takes a position in the list, not a finger id: finger 3 is at index 0 because it is
    // the only one.
    Touch t = Input::GetTouch(0);
    EXPECT_EQ(t.fingerId, 3);
    EXPECT_EQ(t.phase, TouchPhase::Began);
    EXPECT_EQ(t.position, Vector2(100, 200));
    EXPECT_EQ(t.tapCount, 1);

    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(0, 0));

    sim.MoveTouch(3, {110, 190});
    sim.MoveTouch(3, {130, 195});
    // Both moves merge into one Moved touch with the last position. The delta runs from where the
    // last frame left it: (130, 195) - (100, 200) = (30, -5).
    Frame();
    t = Input::GetTouch(0);
    EXPECT_EQ(t.phase, TouchPhase::Moved);
    EXPECT_EQ(t.position, Vector2(130, 195));
    EXPECT_EQ(t.deltaPosition, Vector2(30, -5));
    EXPECT_NEAR(t.deltaTime, 2 * DT, 1e-6f);  // since the touch began

    sim.EndTouch(3);
    // The ended touch is still listed for one frame, at its last position, so callers can see the
    // lift.
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(130, 195));
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, TapWithinOneFrameIsBeganThenEnded) {
    Frame();
    sim.BeginTouch(0, {50, 50});
    sim.MoveTouch(0, {52, 50});
    sim.EndTouch(0);
    // The move is folded into the Began touch, which already reports (52, 50), and the end is kept
    // for the next frame.
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(52, 50));
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);

    // A second tap soon after, close by, counts as a double tap; a far one does not.
    sim.BeginTouch(0, {55, 50});
    sim.EndTouch(0);
    Frame();
    EXPECT_EQ(Input::GetTouch(0).tapCount, 2);
    Frame();
    Frame();
    sim.BeginTouch(0, {600, 50});
    Frame();
    EXPECT_EQ(Input::GetTouch(0).tapCount, 1);
}

TEST_F(InputTest, LiftAndTouchAgainWithinOneFrameKeepsBothPhases) {
    sim.BeginTouch(1, {10, 10});
    Frame();
    sim.EndTouch(1);
    sim.BeginTouch(1, {300, 300});
    // A finger shows one phase per frame. The old touch ends at (10, 10) first, and the new one
    // begins at (300, 300) a frame later, so the jump is not reported as a move.
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(10, 10));
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(300, 300));
}

TEST_F(InputTest, SeveralFingersInTouchOrderAndCancel) {
    sim.BeginTouch(5, {1, 1});
    Frame();
    sim.BeginTouch(2, {2, 2});
    Frame();
    // Touches are listed in the order they began, so finger 5 comes before finger 2.
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 5);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 2);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
    sim.CancelTouch(5);
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    // The canceled touch drops out and finger 2 moves from index 1 to 0. Follow a finger over
    // several frames by its fingerId, not by its index.
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 2);

    LogCapture log;
    // A bad index logs an error and gives a touch with fingerId 0, which the id alone cannot tell
    // from a real finger 0.
    EXPECT_EQ(Input::GetTouch(4).fingerId, 0);
    EXPECT_TRUE(log.Contains(LogType::Error, "index 4 is out of range"));
}

TEST_F(InputTest, TouchesDriveTheMouseWhenSimulated) {
    // Gives the mouse a position of its own first, so the check after the tap can tell whether the
    // pointer jumps back to (5, 5).
    sim.SetMousePosition({5, 5});
    Frame();
    sim.BeginTouch(0, {200, 100});
    sim.EndTouch(0);
    // The tap reaches button 0 in the same way as the touch itself: down in this frame, up in the
    // next.
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::mousePosition(), Vector3(200, 100, 0));
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    Frame();
    // A mouse that did not move does not pull the pointer back.
    EXPECT_EQ(Input::mousePosition(), Vector3(200, 100, 0));

    // With the flag off, a new touch presses no button, and the pointer stays at (200, 100) from
    // the earlier tap.
    Input::simulateMouseWithTouches = false;
    sim.BeginTouch(0, {300, 300});
    Frame();
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::mousePosition(), Vector3(200, 100, 0));
}

TEST_F(InputTest, SimulatedBackendIgnoresImpossibleTouches) {
    LogCapture log;
    // Finger 9 never began, so neither call creates a touch, and each logs its own warning.
    sim.MoveTouch(9, {1, 1});
    sim.EndTouch(9);
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_EQ(log.Count(LogType::Warning), 2);
}

}  // namespace
}  // namespace engine
