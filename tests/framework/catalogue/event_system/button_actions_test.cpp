// ButtonActions: clicks and submits raise onClick with the button's object, a button that is
// not interactable ignores them, and a submit shows the pressed state for one fade duration
// of the unscaled clock.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/event_system.h"
#include "framework/catalogue/event_system/button_actions.h"
#include "framework/catalogue/event_system/event_system_manager.h"
#include "tests/framework/catalogue/event_system/pointer_fixture.h"

using namespace Orvane::Core;
using engine::GameObject;
using Strings = std::vector<std::string>;

namespace event_system_test {

// Takes the animation triggers a selectable sends, as an animator would.
class TriggerRecorder : public engine::Behaviour {
    ENGINE_OBJECT(TriggerRecorder, engine::Behaviour)
public:
    Strings triggers;
    // Keeps every name in order of arrival, so a test can check repeats and sequence as well as
    // presence.
    void SetTrigger(std::string name) { triggers.push_back(std::move(name)); }
};

ENGINE_DEFINE_TYPE(TriggerRecorder, "Tests.Core.TriggerRecorder") {
    // Registering the method under its name lets it be called by name, without the caller knowing
    // this class.
    type.Method("SetTrigger", &TriggerRecorder::SetTrigger);
}

}  // namespace event_system_test

namespace {

using event_system_test::TriggerRecorder;

class ButtonActionsTest : public event_system_test::PointerTest {
protected:
    // The canvas has to exist first, because MakeButton parents its element to it.
    ButtonActionsTest() { canvas = MakeCanvas(); }

    // The element is created inactive and woken last, so the button already has its interactable
    // flag and listener when it becomes active.
    ButtonActions* MakeButton(bool interactable = true) {
        GameObject* go = MakeElement("Button", canvas, true);
        auto* button = go->AddComponent<ButtonActions>();
        button->interactable = interactable;
        // Records the sender's name, so a click raised without the button's object would show as
        // "none".
        button->onClick.AddListener([this](GameObject* sender) { clicks.push_back(sender ? sender->name : "none"); });
        go->SetActive(true);
        return button;
    }

    // Selects the button and presses Return for one frame. The release is only set here; the next
    // Step is the first to see it.
    void Submit(ButtonActions* button) {
        engine::EventSystem::current()->SetSelectedGameObject(button->gameObject());
        input.SetKey(engine::KeyCode::Return, true);
        Step();
        input.SetKey(engine::KeyCode::Return, false);
    }

    engine::Canvas* canvas = nullptr;
    Strings clicks;
};

// The record is never cleared, so each expectation lists all the clicks so far: one after the left
// click, still one after the right click, then two and three.
TEST_F(ButtonActionsTest, ClicksSubmitsAndPressRaiseOnClickWithTheButton) {
    ButtonActions* button = MakeButton();
    EXPECT_NE(EventSystemManager::Existing(), nullptr) << "the button wakes the service";
    Click(CENTRE);
    EXPECT_EQ(clicks, Strings{"Button"});
    Click(CENTRE, 1);
    EXPECT_EQ(clicks, Strings{"Button"}) << "right clicks do not press";
    Submit(button);
    EXPECT_EQ(clicks, (Strings{"Button", "Button"}));
    button->gameObject()->SendMessage("Press");
    EXPECT_EQ(clicks, (Strings{"Button", "Button", "Button"}));
}

// A click, a submit and a direct Press all have to be refused; ten more frames give a delayed
// reaction time to show.
TEST_F(ButtonActionsTest, NotInteractableIgnoresClicksAndSubmits) {
    ButtonActions* button = MakeButton(false);
    Click(CENTRE);
    Submit(button);
    button->Press();
    Step(10);
    EXPECT_TRUE(clicks.empty());
}

TEST_F(ButtonActionsTest, SubmitShowsPressedForOneFadeOnTheUnscaledClock) {
    ButtonActions* button = MakeButton();
    button->transition = engine::Selectable::Transition::Animation;
    button->colors.fadeDuration = 0.1f;
    auto* recorder = button->gameObject()->AddComponent<TriggerRecorder>();
    engine::Time::SetTimeScale(0);  // a paused game still shows its buttons
    engine::EventSystem::current()->SetSelectedGameObject(button->gameObject());
    // Drops whatever selecting the button sent, so that the record starts with the submit.
    recorder->triggers.clear();
    input.SetKey(engine::KeyCode::Return, true);
    Step();
    input.SetKey(engine::KeyCode::Return, false);
    EXPECT_EQ(recorder->triggers, Strings{"Pressed"});
    // Three frames make 0.06 s, inside the 0.1 s fade, and six make 0.12 s, past it. With the time
    // scale at 0, scaled time would stand still and the pressed state would never end.
    Step(3);  // 0.06 s
    EXPECT_EQ(recorder->triggers, Strings{"Pressed"}) << "held while the fade lasts";
    Step(3);  // 0.12 s
    // The button is still the selected object, so it returns to "Selected" when the fade is over.
    EXPECT_EQ(recorder->triggers, (Strings{"Pressed", "Selected"}));
    EXPECT_EQ(clicks, Strings{"Button"});
}

}  // namespace
