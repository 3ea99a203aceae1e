// Selectable transitions: colour fades over the fade duration on the unscaled clock (time scale
// 1 and 0 alike), the disabled state from the flag and from canvas groups, the pressed display
// of a submit, and sprite swaps.
#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "tests/engine/ui/ui_fixture.h"

using namespace engine;
using ui_test::UITest;

namespace {

// Drives one button through its selection states and reads the resulting tint or sprite from the
// image beside it. The fixture's frames last 0.02 s and the fade is set to 0.1 s, so a full fade
// takes five frames, and the step counts below depend on that ratio. Colours are compared per
// channel within 1e-4, because a faded value is the outcome of float arithmetic.
void ExpectColor(Color expected, Color actual, const std::string& what) {
    EXPECT_NEAR(expected.r, actual.r, 1e-4f) << what;
    EXPECT_NEAR(expected.g, actual.g, 1e-4f) << what;
    EXPECT_NEAR(expected.b, actual.b, 1e-4f) << what;
    EXPECT_NEAR(expected.a, actual.a, 1e-4f) << what;
}

class SelectableTest : public UITest {
protected:
    void SetUp() override {
        // The base set-up comes first: it resets the screen and connects the simulated input
        // before the event system and the canvas are built.
        UITest::SetUp();
        MakeEventSystem();
        canvas = MakeCanvas();
        button = MakeElement<Button>("Button", canvas, {}, {200, 80});
        button->colors.highlightedColor = HIGHLIGHT;
        button->colors.fadeDuration = 0.1f;
        // MakeElement puts an Image on the object before the Button, and this is the one the
        // button tints.
        image = button->image();
    }

    // Differs from white in red, green and blue, so a partial fade shows in those three channels;
    // a fifth of the way, red is 1 - 0.8 * 0.2 = 0.84.
    static constexpr Color HIGHLIGHT{0.2f, 0.4f, 0.6f, 1.0f};
    Canvas* canvas = nullptr;
    Button* button = nullptr;
    Image* image = nullptr;
};

TEST_F(SelectableTest, ColourFadesOverTheFadeDurationInUnscaledTime) {
    ASSERT_NE(image, nullptr) << "the target graphic defaults to the image beside the button";
    for (float scale : {1.0f, 0.0f}) {
        std::string what = "time scale " + std::to_string(scale);
        // At scale 0 game time stands still, so a fade that ran on scaled time would stay at white
        // in the second round.
        Time::SetTimeScale(scale);
        MoveTo(Centre());
        // Each frame of 0.02 s moves a fifth of the way.
        ExpectColor(Color::Lerp(Color::white, HIGHLIGHT, 0.2f), image->tintColor(), what + ", first frame");
        Step();
        ExpectColor(Color::Lerp(Color::white, HIGHLIGHT, 0.4f), image->tintColor(), what + ", second frame");
        // MoveTo ran one frame and the Step above another, so these three complete the five frames
        // of the fade.
        Step(3);
        ExpectColor(HIGHLIGHT, image->tintColor(), what + ", after the fade duration");
        EXPECT_FALSE(image->isFading());
        // The authored colour stays; the drawn colour carries the tint.
        ExpectColor(Color::white, image->color, what);
        ExpectColor(HIGHLIGHT, image->drawColor(), what);

        // The button spans x from 860 to 1060, so x = 1460 is off it. Fading back to white also
        // gives the next round the same start.
        MoveTo(Centre(500, 0));
        ExpectColor(Color::Lerp(HIGHLIGHT, Color::white, 0.2f), image->tintColor(), what + ", fading back");
        Step(4);
        ExpectColor(Color::white, image->tintColor(), what + ", back to normal");
    }
}

TEST_F(SelectableTest, DisabledStateFromTheFlagAndFromCanvasGroups) {
    Color disabled = button->colors.disabledColor;
    button->interactable = false;
    // Five frames cover the whole fade, so the final colour is compared and not one on the way.
    Step(5);
    ExpectColor(disabled, image->tintColor(), "interactable off");
    EXPECT_EQ(button->currentSelectionState(), Selectable::SelectionState::Disabled);
    button->interactable = true;
    Step(5);
    ExpectColor(Color::white, image->tintColor(), "interactable on");

    // The group sits on the canvas object, the button's parent, while the button's own flag stays
    // true; the disabled state can therefore come only from the group.
    auto* group = canvas->gameObject()->AddComponent<CanvasGroup>();
    group->interactable = false;
    Step(5);
    ExpectColor(disabled, image->tintColor(), "group not interactable");
    EXPECT_FALSE(button->IsInteractable());
    // A group's alpha fades what it holds without touching the tint.
    group->alpha = 0.5f;
    // No frame is stepped after the alpha changes, so drawColor has to take it in at once: the
    // white image's alpha 1, times the tint's alpha, times 0.5.
    EXPECT_NEAR(image->drawColor().a, disabled.a * 0.5f, 1e-4f);
}

TEST_F(SelectableTest, SubmitShowsThePressedStateForOneFadeDuration) {
    button->colors.pressedColor = Color(1, 0, 0, 1);
    button->colors.selectedColor = Color(0, 1, 0, 1);
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    // Selecting through the event system leaves the pointer out, so the selected colour shows
    // without a hover or a press.
    EventSystem::current()->SetSelectedGameObject(button->gameObject());
    Step(5);
    ExpectColor(Color(0, 1, 0, 1), image->tintColor(), "selected");
    input.PressKey(KeyCode::Return);
    Step();
    input.ReleaseKey(KeyCode::Return);
    EXPECT_EQ(clicks, 1);
    // With the frame that took the key, this makes five, enough for the fade to red to complete.
    Step(4);
    ExpectColor(Color(1, 0, 0, 1), image->tintColor(), "pressed while the submit shows");
    // Twelve frames since the key went down: five for the pressed display, five to fade back to
    // green and two to spare.
    Step(7);
    ExpectColor(Color(0, 1, 0, 1), image->tintColor(), "selected again");
}

TEST_F(SelectableTest, SpriteSwapShowsTheStateSprite) {
    // The local handles keep both sprites alive while the image and the button refer to them by
    // raw pointer.
    auto pressed = MakeObject<Sprite>();
    auto normal = MakeObject<Sprite>();
    image->sprite = normal.get();
    button->transition = Selectable::Transition::SpriteSwap;
    button->spriteState.pressedSprite = pressed.get();
    input.SetMousePosition(Centre());
    input.SetMouseButton(0, true);
    Step();
    EXPECT_EQ(image->overrideSprite(), pressed.get());
    input.SetMouseButton(0, false);
    Step();
    // Letting go over the button does not bring back the normal state, but the state it enters has
    // no sprite set, so overrideSprite falls back to the image's own.
    EXPECT_EQ(image->overrideSprite(), normal.get()) << "no selected sprite: the image's own shows";
    EXPECT_EQ(image->tintColor(), Color::white) << "no colour tint with a sprite swap";
}

}  // namespace
