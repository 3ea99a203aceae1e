// SDL events pushed into the SDL input back end give the facade the same key edges, axes,
// mouse and touches as the same actions done through the simulated back end. No window is
// needed: SDL's event queue works on its own.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/input/sdl_input.h"
#include "engine/input/simulated_input.h"

namespace {

using namespace engine;

// The window size given to the SDL back end. The expected positions in the steps follow from it: y
// becomes 300 - y, and touch fractions are multiplied by 400 and 300.
constexpr int W = 400, H = 300;

// What gameplay code can read in one frame, as text so that a difference shows plainly.
std::string Snapshot() {
    // A key prints three digits, held, pressed and released, so "A:110" is a key that went down in
    // this frame. Numbers print with the stream's six significant digits, which hides rounding in
    // the last bits between the two back ends.
    std::ostringstream s;
    for (KeyCode k : {KeyCode::A, KeyCode::D, KeyCode::LeftArrow, KeyCode::Space, KeyCode::LeftShift, KeyCode::F5,
                      KeyCode::Keypad7, KeyCode::Mouse0, KeyCode::Mouse1})
        s << KeyCodeName(k) << ":" << Input::GetKey(k) << Input::GetKeyDown(k) << Input::GetKeyUp(k) << " ";
    s << "H=" << Input::GetAxis("Horizontal") << " Hraw=" << Input::GetAxisRaw("Horizontal")
      << " V=" << Input::GetAxis("Vertical") << " mouse=" << Input::mousePosition().x << "," << Input::mousePosition().y
      << " mx=" << Input::GetAxis("Mouse X") << " wheel=" << Input::mouseScrollDelta().y
      << " touches=" << Input::touchCount();
    // Touches are written in index order, so the two back ends must agree on their order as well
    // as on their ids, positions and phases.
    for (int i = 0; i < Input::touchCount(); ++i) {
        Touch t = Input::GetTouch(i);
        s << " [" << t.fingerId << " " << t.position.x << "," << t.position.y << " " << static_cast<int>(t.phase)
          << "]";
    }
    return s.str();
}

// One frame's worth of actions, said both ways.
struct Step {
    // Either function may be empty. An SDL action with no simulated one must change nothing, and a
    // step with neither is an idle frame, where the edges of the frame before have to clear.
    std::function<void()> sdl;
    std::function<void(SimulatedInput&)> simulated;
};

// SDL_PushEvent copies the event, so a local one will do. It returns 1 when the event was queued,
// 0 when a filter dropped it and a negative number on error.
void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }

// `repeat` marks the events the system sends while a key is held; they arrive as further
// SDL_KEYDOWN events, so the flag is what tells them from a press.
void Key(SDL_Keycode sym, bool down, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat ? 1 : 0;
    e.key.keysym.sym = sym;
    Push(e);
}
// Gives the absolute position only, in window pixels from the top left; the relative fields xrel
// and yrel are not filled in.
void Motion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    Push(e);
}
void Button(Uint8 button, bool down, int x, int y) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = button;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y;
    Push(e);
}
// SDL carries the turn both as whole notches and as a precise float. Both are filled in, so the
// result does not depend on which one is read; a fraction would be cut off in the whole one.
void Wheel(float y) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = static_cast<Sint32>(y);
    e.wheel.preciseY = y;
    e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    Push(e);
}
// `id` is SDL's own number for the finger and can be any value, while the facade counts from 0.
// The position is a fraction of the window, with y running down.
void Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    Push(e);
}

// Plays the steps through the simulated back end and records a snapshot per frame. The action
// comes before BeginFrame, which takes it into the frame that the snapshot then reads.
std::vector<std::string> RunSimulated(const std::vector<Step>& steps) {
    Input::Reset();
    SimulatedInput sim;
    Input::SetBackend(&sim);
    std::vector<std::string> out;
    for (const Step& s : steps) {
        if (s.simulated) s.simulated(sim);
        Input::BeginFrame(0.1f);
        out.push_back(Snapshot());
    }
    // The back end is a local, so it is detached before it goes out of scope; the facade would
    // otherwise keep a pointer to it.
    Input::SetBackend(nullptr);
    return out;
}

// The same loop as RunSimulated with real SDL events. The reset, the 0.1 second step and the order
// of calls must stay alike in both, or the recordings differ for reasons that have nothing to do
// with the back ends.
std::vector<std::string> RunSdl(const std::vector<Step>& steps, bool mouseAsTouch = false) {
    Input::Reset();
    SdlInput sdl;
    EXPECT_TRUE(sdl.ok()) << sdl.error();
    // Both pairs are the same size, and positions keep their scale: an event at x = 100 is
    // expected at 100.
    sdl.SetWindowSize(W, H, W, H);
    sdl.SetMouseAsTouch(mouseAsTouch);
    Input::SetBackend(&sdl);
    std::vector<std::string> out;
    for (const Step& s : steps) {
        if (s.sdl) s.sdl();
        Input::BeginFrame(0.1f);
        out.push_back(Snapshot());
    }
    Input::SetBackend(nullptr);
    return out;
}

class SdlInputTest : public ::testing::Test {
protected:
    // The facade's state is global, so it is cleared for whichever test runs next.
    void TearDown() override { Input::Reset(); }
};

TEST_F(SdlInputTest, KeysAxesMouseAndTouchesMatchTheSimulatedBackEnd) {
    std::vector<Step> steps = {
        {[] { Key(SDLK_a, true); }, [](SimulatedInput& s) { s.PressKey(KeyCode::A); }},
        {[] { Key(SDLK_a, true, true); }, nullptr},  // key repeat is no new press
        {[] {
             // One key goes up and another down in the same frame, so the snapshot must hold both
             // edges at once.
             Key(SDLK_a, false);
             Key(SDLK_LEFT, true);
         },
         [](SimulatedInput& s) {
             s.ReleaseKey(KeyCode::A);
             s.PressKey(KeyCode::LeftArrow);
         }},
        {nullptr, nullptr},
        {[] {
             Key(SDLK_LEFT, false);
             Key(SDLK_d, true);
         },
         [](SimulatedInput& s) {
             s.ReleaseKey(KeyCode::LeftArrow);
             s.PressKey(KeyCode::D);
         }},
        // Pressed and released between two frames: down on this one, up on the next.
        {[] {
             // The release of Space is already queued when the frame begins, yet the frame must
             // still report the press.
             Key(SDLK_SPACE, true);
             Key(SDLK_SPACE, false);
             Key(SDLK_F5, true);
             Key(SDLK_KP_7, true);
             Key(SDLK_LSHIFT, true);
         },
         [](SimulatedInput& s) {
             s.PressKey(KeyCode::Space);
             s.ReleaseKey(KeyCode::Space);
             s.PressKey(KeyCode::F5);
             s.PressKey(KeyCode::Keypad7);
             s.PressKey(KeyCode::LeftShift);
         }},
        {[] { Key(SDLK_d, false); }, [](SimulatedInput& s) { s.ReleaseKey(KeyCode::D); }},
        // SDL's y runs down from the top; ours up from the bottom.
        {[] { Motion(100, 50); },
         [](SimulatedInput& s) {
             // An event at y = 50 in a window 300 high is 300 - 50 = 250 from the bottom.
             s.SetMousePosition({100, 250});
         }},
        {[] {
             // Motion, click and wheel are queued together and must all show in one frame.
             Motion(130, 40);
             Button(SDL_BUTTON_LEFT, true, 130, 40);
             Wheel(2);
         },
         [](SimulatedInput& s) {
             s.SetMousePosition({130, 260});
             s.SetMouseButton(0, true);
             s.SetScroll({0, 2});
         }},
        {[] {
             // The right button goes down before the left one comes up, so the two must be tracked
             // apart.
             Button(SDL_BUTTON_RIGHT, true, 130, 40);
             Button(SDL_BUTTON_LEFT, false, 130, 40);
         },
         [](SimulatedInput& s) {
             s.SetMouseButton(1, true);
             s.SetMouseButton(0, false);
         }},
        {[] { Button(SDL_BUTTON_RIGHT, false, 130, 40); }, [](SimulatedInput& s) { s.SetMouseButton(1, false); }},
        // Touch positions are fractions of the window.
        {[] { Finger(SDL_FINGERDOWN, 77, 0.25f, 0.5f); },
         [](SimulatedInput& s) {
             // x is 0.25 * 400 = 100 and y is 300 - 0.5 * 300 = 150. SDL's finger 77 is expected
             // as touch 0.
             s.BeginTouch(0, {100, 150});
         }},
        {[] {
             // A second finger lands at the top edge, where the fraction 0 becomes y = 300, while
             // the first one moves.
             Finger(SDL_FINGERDOWN, 5, 0.5f, 0.0f);
             Finger(SDL_FINGERMOTION, 77, 0.5f, 0.5f);
         },
         [](SimulatedInput& s) {
             // Finger 5 becomes touch 1, because finger 77 still holds 0.
             s.BeginTouch(1, {200, 300});
             s.MoveTouch(0, {200, 150});
         }},
        {nullptr, nullptr},
        {[] { Finger(SDL_FINGERUP, 77, 0.5f, 0.25f); },
         [](SimulatedInput& s) {
             // The lift carries a new position, which must be reported with the end of the touch:
             // 300 - 0.25 * 300 = 225.
             s.EndTouch(0, {200, 225});
         }},
        // A tap between frames: Began, then Ended on the next frame.
        {[] {
             // Finger 77 has gone, so finger 9 gets the free number 0 although finger 5 was touch
             // 1 until this frame. Its position is 0.1 * 400 = 40 and 300 - 30 = 270.
             Finger(SDL_FINGERUP, 5, 0.5f, 0.0f);
             Finger(SDL_FINGERDOWN, 9, 0.1f, 0.1f);
             Finger(SDL_FINGERUP, 9, 0.1f, 0.1f);
         },
         [](SimulatedInput& s) {
             s.EndTouch(1);
             s.BeginTouch(0, {40, 270});
             s.EndTouch(0);
         }},
        {nullptr, nullptr},
        {nullptr, nullptr},
    };
    // The steps capture nothing, so the same list can be played through both back ends, each
    // starting from a reset facade.
    std::vector<std::string> simulated = RunSimulated(steps);
    std::vector<std::string> sdl = RunSdl(steps);
    // The loop uses one index for both recordings, so their lengths are checked first.
    ASSERT_EQ(simulated.size(), sdl.size());
    for (size_t i = 0; i < sdl.size(); ++i) EXPECT_EQ(sdl[i], simulated[i]) << "frame " << i;
    // The sequence did reach the facade (not two empty recordings).
    EXPECT_NE(simulated[0].find("A:110"), std::string::npos) << simulated[0];
    EXPECT_NE(simulated[5].find("Space:110"), std::string::npos) << simulated[5];
    // The release held back from frame 5 arrives here as the up edge.
    EXPECT_NE(simulated[6].find("Space:001"), std::string::npos) << simulated[6];
}

TEST_F(SdlInputTest, MouseCanActAsAFinger) {
    std::vector<Step> steps = {
        {[] {
             // The emulation adds a touch and keeps the mouse: the simulated side sets both the
             // button and touch 0, at y = 300 - 100 = 200.
             Motion(50, 100);
             Button(SDL_BUTTON_LEFT, true, 50, 100);
         },
         [](SimulatedInput& s) {
             s.SetMousePosition({50, 200});
             s.SetMouseButton(0, true);
             s.BeginTouch(0, {50, 200});
         }},
        {[] { Motion(80, 100); },
         [](SimulatedInput& s) {
             s.SetMousePosition({80, 200});
             s.MoveTouch(0, {80, 200});
         }},
        {[] { Button(SDL_BUTTON_LEFT, false, 80, 100); },
         [](SimulatedInput& s) {
             s.SetMouseButton(0, false);
             s.EndTouch(0, {80, 200});
         }},
        {nullptr, nullptr},
    };
    std::vector<std::string> simulated = RunSimulated(steps);
    std::vector<std::string> sdl = RunSdl(steps, true);
    for (size_t i = 0; i < sdl.size(); ++i) EXPECT_EQ(sdl[i], simulated[i]) << "frame " << i;
    // Frame 1 is the drag, with the finger down since frame 0.
    EXPECT_NE(simulated[1].find("touches=1"), std::string::npos);
    // Without the emulation the same clicks are no touches.
    std::vector<std::string> plain = RunSdl(steps, false);
    // The same frame as above, so the setting is the only thing that differs.
    EXPECT_NE(plain[1].find("touches=0"), std::string::npos) << plain[1];
}

// One or two keys from several groups: letters, digits, function keys, keypad, modifiers and
// arrows.
TEST_F(SdlInputTest, KeySymbolsMapToKeyCodes) {
    EXPECT_EQ(SdlInput::KeyFromSdl(SDLK_w), KeyCode::W);
    EXPECT_EQ(SdlInput::KeyFromSdl(SDLK_RETURN), KeyCode::Return);
    EXPECT_EQ(SdlInput::KeyFromSdl(SDLK_ESCAPE), KeyCode::Escape);
    EXPECT_EQ(SdlInput::KeyFromSdl(SDLK_1), KeyCode::Alpha1);
    EXPECT_EQ(SdlInput::KeyFromSdl(SDLK_F12), KeyCode::F12);
    EXPECT_EQ(SdlInput::KeyFromSdl(SDLK_KP_ENTER), KeyCode::KeypadEnter);
    EXPECT_EQ(SdlInput::KeyFromSdl(SDLK_RCTRL), KeyCode::RightControl);
    EXPECT_EQ(SdlInput::KeyFromSdl(SDLK_UP), KeyCode::UpArrow);
    // A symbol with no key code of ours gives None.
    EXPECT_EQ(SdlInput::KeyFromSdl(SDLK_AUDIONEXT), KeyCode::None);
}

}  // namespace
