// The controls: toggles and groups, sliders, input fields, dropdowns, scroll views and
// scrollbars, driven through the event system as a player would.
#include <gtest/gtest.h>

#include "engine/core/debug.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/input_field.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/scrollbar.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "tests/engine/ui/ui_fixture.h"

using namespace engine;
using ui_test::UITest;

namespace {

// Gives each test an event system and one canvas. A test builds its control by hand from rects,
// feeds mouse and key state into the simulated input, and lets Step run the frames in which the
// controls react. Setters such as SetValue and SetText are also called directly where the rule
// under test does not depend on the pointer.
class ControlsTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        MakeEventSystem();
        canvas = MakeCanvas();
    }
    // Presses the keys one after another, each in a frame of its own. A release is seen in the
    // frame of the next press, or in the closing Step for the last key. A modifier the caller
    // holds down stays down throughout, which is how a capital is typed.
    void Type(std::initializer_list<KeyCode> keys) {
        for (KeyCode k : keys) {
            input.PressKey(k);
            Step();
            input.ReleaseKey(k);
        }
        Step();
    }
    Canvas* canvas = nullptr;
};

TEST_F(ControlsTest, TogglesFlipAndGroupsKeepOneOn) {
    // Anchors from 0 to 1 with no offset stretch the group over the canvas, so the toggles'
    // positions are also offsets from the screen centre.
    auto* groupGo = MakeRect("Group", canvas, {0, 0}, {1, 1}, {}, {});
    auto* group = groupGo->gameObject()->AddComponent<ToggleGroup>();
    Toggle* toggles[3];
    std::vector<std::string> changes;
    for (int i = 0; i < 3; ++i) {
        std::string name = "T" + std::to_string(i);
        // The centres lie at x = -300, 0 and 300, so a click at 300 hits T2.
        toggles[i] = MakeElement<Toggle>(name.c_str(), groupGo, {-300.0f + 300.0f * i, 0}, {100, 100});
        toggles[i]->SetGroup(group);
        // The name is copied because it ends with this pass of the loop, while the list is shared
        // by all three listeners.
        toggles[i]->onValueChanged.AddListener(
            [&changes, name](bool on) { changes.push_back(name + (on ? " on" : " off")); });
    }
    Step();
    EXPECT_TRUE(toggles[0]->isOn()) << "a group that may not be all off turns its first toggle on";
    changes.clear();

    Click(Centre(300, 0));
    EXPECT_TRUE(toggles[2]->isOn());
    EXPECT_FALSE(toggles[0]->isOn());
    // The toggle that loses its place reports first, then the one that was clicked.
    EXPECT_EQ(changes, (std::vector<std::string>{"T0 off", "T2 on"}));
    // Clicking the one that is on keeps it on.
    Click(Centre(300, 0));
    EXPECT_TRUE(toggles[2]->isOn());
    // With this set, the same click that was refused above turns T2 off and leaves the group with
    // none on.
    group->allowSwitchOff = true;
    Click(Centre(300, 0));
    EXPECT_FALSE(group->AnyTogglesOn());

    // Outside a group a toggle simply flips, and fades its checkmark.
    auto* single = MakeElement<Toggle>("Single", canvas, {0, 300}, {100, 100});
    auto* check = MakeElement("Check", single, {}, {50, 50});
    // The checkmark covers the toggle's centre; taken out of the hit test, it leaves the toggle
    // itself as the element under the pointer.
    check->raycastTarget = false;
    single->graphic = check;
    Click(Centre(0, 300));
    // The alpha fades over time, so a few frames must pass before it is compared with its end
    // value.
    Step(5);
    EXPECT_TRUE(single->isOn());
    EXPECT_FLOAT_EQ(check->tintColor().a, 1.0f);
    Click(Centre(0, 300));
    Step(5);
    EXPECT_FALSE(single->isOn());
    EXPECT_FLOAT_EQ(check->tintColor().a, 0.0f);
}

TEST_F(ControlsTest, SlidersClampAndFollowThePointer) {
    // A 400 px wide slider with a fill area and a handle area, like the default control.
    auto* slider = MakeElement<Slider>("Slider", canvas, {}, {400, 40});
    auto* fillArea = MakeRect("Fill Area", slider, {0, 0}, {1, 1}, {}, {});
    // Fill and handle start with both x anchors at 0; the slider moves them by anchors, as
    // fractions of their areas, and not by position.
    auto* fill = MakeRect("Fill", fillArea, {0, 0}, {0, 1}, {}, {});
    auto* handleArea = MakeRect("Handle Area", slider, {0, 0}, {1, 1}, {}, {});
    auto* handle = MakeRect("Handle", handleArea, {0, 0}, {0, 1}, {}, {20, 0});
    slider->fillRect = fill;
    slider->handleRect = handle;
    std::vector<float> values;
    slider->onValueChanged.AddListener([&](float v) { values.push_back(v); });

    slider->minValue = 0;
    slider->maxValue = 10;
    slider->SetValue(12);
    EXPECT_FLOAT_EQ(slider->value(), 10);
    // Setting the value it already has raises no event, which is why the list below holds 10 once.
    slider->SetValue(10);
    slider->wholeNumbers = true;
    slider->SetValue(2.6f);
    EXPECT_FLOAT_EQ(slider->value(), 3);
    EXPECT_EQ(values, (std::vector<float>{10, 3}));
    // The value's share of the range is (3 - 0) / (10 - 0) = 0.3: the fill ends there and the
    // handle sits there.
    EXPECT_FLOAT_EQ(fill->anchorMax.x, 0.3f);
    EXPECT_FLOAT_EQ(handle->anchorMin.x, 0.3f);

    // A press beside the handle jumps there; a drag follows the pointer.
    slider->wholeNumbers = false;
    input.SetMousePosition(Centre(100, 0));
    input.SetMouseButton(0, true);
    Step();
    // The slider spans x = -200 to 200, so a press at 100 is (100 + 200) / 400 = 0.75 of the way,
    // or 7.5.
    EXPECT_NEAR(slider->value(), 7.5f, 1e-3f);
    MoveTo(Centre(-120, 0));
    // By the same sum, (-120 + 200) / 400 = 0.2, or 2.
    EXPECT_NEAR(slider->value(), 2.0f, 1e-3f);
    // This is 200 px beyond the left end: the drag goes on outside the slider's rect, and the
    // value stops at the minimum.
    MoveTo(Centre(-400, 0));
    EXPECT_FLOAT_EQ(slider->value(), 0.0f);
    input.SetMouseButton(0, false);
    Step();

    // Narrowing the range re-clamps the value on the next frame.
    slider->SetValue(8);
    slider->maxValue = 5;
    Step();
    EXPECT_FLOAT_EQ(slider->value(), 5);
    slider->interactable = false;
    // If the press counted, the value would become (-100 + 200) / 400 * 5 = 1.25.
    Click(Centre(-100, 0));
    EXPECT_FLOAT_EQ(slider->value(), 5) << "a slider that is not interactable ignores the pointer";
}

TEST_F(ControlsTest, InputFieldsTakeTypedTextWithinTheirRules) {
    auto* field = MakeElement<InputField>("Name", canvas, {}, {300, 50});
    auto* label = MakeElement<Text>("Text", field, {}, {280, 40});
    auto* hint = MakeElement<Text>("Placeholder", field, {}, {280, 40});
    field->textComponent = label;
    field->placeholder = hint;
    field->characterLimit = 5;
    std::vector<std::string> changed, ended;
    field->onValueChanged.AddListener([&](const std::string& s) { changed.push_back(s); });
    field->onEndEdit.AddListener([&](const std::string& s) { ended.push_back(s); });
    // The first frame shows the placeholder, since the text is still empty.
    Step();
    EXPECT_TRUE(hint->enabled());

    Click(Centre());
    ASSERT_TRUE(field->isFocused());
    // Pressed directly because Type would release it again before H arrives.
    input.PressKey(KeyCode::LeftShift);
    Type({KeyCode::H});
    input.ReleaseKey(KeyCode::LeftShift);
    Type({KeyCode::I, KeyCode::Space, KeyCode::Alpha4, KeyCode::Alpha2, KeyCode::Alpha7, KeyCode::Backspace});
    EXPECT_EQ(field->text(), "Hi 4");
    EXPECT_EQ(label->text, "Hi 4");
    EXPECT_FALSE(hint->enabled());
    // Seven keys make six changes: the refused 7 raises no event, and Backspace then removes the
    // 2.
    EXPECT_EQ(changed, (std::vector<std::string>{"H", "Hi", "Hi ", "Hi 4", "Hi 42", "Hi 4"}))
        << "the fifth character fills the limit; the sixth is refused";
    Type({KeyCode::Return});
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ended, (std::vector<std::string>{"Hi 4"}));

    // Escape ends the edit and restores the text it started with.
    Click(Centre());
    // Four of five characters are in use, so Z fits and there is an edit for Escape to undo.
    Type({KeyCode::Z, KeyCode::Escape});
    EXPECT_EQ(field->text(), "Hi 4");
    EXPECT_EQ(ended.back(), "Hi 4");

    struct Case {
        InputField::ContentType type;
        const char* typed;
        const char* expected;
    };
    // The rules depend on position as well as on the character. An integer keeps a minus only in
    // front, so "-12-a3" gives "-123"; a decimal keeps its first point; a pin drops even a leading
    // minus. A name capitalises each word and drops a second space in a row. An e-mail address
    // keeps one @ and drops a second dot in a row.
    const Case cases[] = {
        {InputField::ContentType::IntegerNumber, "-12-a3", "-123"},
        {InputField::ContentType::DecimalNumber, "1.5.2x", "1.52"},
        {InputField::ContentType::Alphanumeric, "a-b_c9", "abc9"},
        {InputField::ContentType::Name, "ann  lee", "Ann Lee"},
        {InputField::ContentType::EmailAddress, "a@b@c..d", "a@bc.d"},
        {InputField::ContentType::Pin, "-12ab3", "123"},
    };
    // Zero means no limit; the limit of 5 set above would cut "Ann Lee" short.
    field->characterLimit = 0;
    for (const Case& c : cases) {
        field->contentType = c.type;
        // Each case starts from empty text, or the previous result would count as characters
        // already typed.
        field->SetText("");
        field->ActivateInputField();
        // Feeds the characters straight in, without key presses, so signs such as @ need no key
        // code or modifier.
        field->ProcessText(c.typed);
        EXPECT_EQ(field->text(), c.expected) << c.typed;
        field->DeactivateInputField();
    }
    field->contentType = InputField::ContentType::Password;
    field->SetText("abc");
    // Only the label is masked, one star for each character; text() still returns what was
    // entered.
    EXPECT_EQ(label->text, "***");
    EXPECT_EQ(field->text(), "abc");
}

TEST_F(ControlsTest, DropdownsListTheirOptionsAndTakeAChoice) {
    auto* dropdown = MakeElement<Dropdown>("Difficulty", canvas, {}, {300, 60});
    auto* caption = MakeElement<Text>("Label", dropdown, {}, {280, 50});
    // Keeps the caption out of the hit test, so a click in the middle reaches the dropdown itself.
    caption->raycastTarget = false;
    // The template: a list below the dropdown with one toggle item holding a label.
    auto* tmpl = MakeRect("Template", dropdown, {0, 0}, {1, 0}, {0, -100}, {0, 200});
    tmpl->gameObject()->AddComponent<Image>();
    auto* content = MakeRect("Content", tmpl, {0, 1}, {1, 1}, {}, {0, 60});
    // With the pivot at its top, the content keeps its upper edge in place when its height changes
    // to hold more items.
    content->pivot = {0.5f, 1};
    auto* item = MakeRect("Item", content, {0, 1}, {1, 1}, {0, -30}, {0, 60});
    item->gameObject()->AddComponent<Image>();
    item->gameObject()->AddComponent<Toggle>();
    auto* itemLabel = MakeElement<Text>("Item Label", item, {}, {200, 50});
    itemLabel->raycastTarget = false;
    // The template is only a pattern and stays hidden; its single item becomes three when the list
    // opens.
    tmpl->gameObject()->SetActive(false);
    dropdown->templateRect = tmpl;
    dropdown->captionText = caption;
    // Points at the label inside the template's item, which tells the dropdown where each listed
    // item shows its option text.
    dropdown->itemText = itemLabel;
    dropdown->AddOptions({"Easy", "Normal", "Hard"});
    std::vector<int> chosen;
    dropdown->onValueChanged.AddListener([&](int v) { chosen.push_back(v); });
    Step();
    EXPECT_EQ(caption->text, "Easy");

    Click(Centre());
    ASSERT_TRUE(dropdown->IsExpanded());
    std::vector<Toggle*> items = dropdown->items();
    ASSERT_EQ(items.size(), 3u);
    // The item of the current value, 0, opens already on.
    EXPECT_TRUE(items[0]->isOn());
    EXPECT_EQ(items[2]->GetComponentInChildren<Text>()->text, "Hard");
    // The list hangs from the dropdown's bottom edge, 30 px below the centre; item i is
    // centred 30 + 60 i px below that edge.
    Click(Centre(0, -30 - 30 - 60 * 2));
    // The click was at y = -180, on item 2 of a list that runs from -30 to -210. One choice closes
    // the list, sets the value, updates the caption and fires one event.
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_EQ(dropdown->value(), 2);
    EXPECT_EQ(caption->text, "Hard");
    EXPECT_EQ(chosen, std::vector<int>{2});

    // A click beside the open list closes it without a choice.
    Click(Centre());
    ASSERT_TRUE(dropdown->IsExpanded());
    Click(Centre(700, 400));
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_EQ(chosen, std::vector<int>{2});

    dropdown->templateRect.Reset();
    // Must exist before Show, which reports a missing template through the log.
    LogCapture log;
    dropdown->Show();
    EXPECT_TRUE(log.Contains(LogType::Error, "template is not assigned"));
}

TEST_F(ControlsTest, ScrollViewsDragScrollAndSyncTheirScrollbar) {
    // A 400 x 300 view over 400 x 900 of content, anchored at the top.
    auto* view = MakeElement<ScrollRect>("Scroll View", canvas, {}, {400, 300});
    auto* viewport = MakeRect("Viewport", view, {0, 0}, {1, 1}, {}, {});
    // Anchor and pivot are both at the top, so y is 0 at the start and grows as the content moves
    // up. With 900 px behind a 300 px window it can reach 600.
    auto* content = MakeRect("Content", viewport, {0, 1}, {1, 1}, {}, {0, 900});
    content->pivot = {0.5f, 1};
    // Stands at x = 240 to 260, beside the view that ends at 200, so the drags below do not touch
    // it.
    auto* barRect = MakeElement<Scrollbar>("Scrollbar", canvas, {250, 0}, {20, 300});
    auto* slidingArea = MakeRect("Sliding Area", barRect, {0, 0}, {1, 1}, {}, {});
    auto* handle = MakeRect("Handle", slidingArea, {0, 0}, {1, 1}, {}, {});
    barRect->handleRect = handle;
    // Makes the bar's value 1 at the top, in step with the view's normalized position.
    barRect->direction = Scrollbar::Direction::BottomToTop;
    view->content = content;
    view->viewport = viewport;
    view->horizontal = false;
    view->movementType = ScrollRect::MovementType::Clamped;
    // With no glide after release and no overshoot, the positions below can be compared with exact
    // numbers.
    view->inertia = false;
    view->verticalScrollbar = barRect;
    Step();
    EXPECT_FLOAT_EQ(view->verticalNormalizedPosition(), 1.0f) << "at the top";
    // The handle's size is the visible share of the content.
    EXPECT_NEAR(barRect->size(), 300.0f / 900.0f, 1e-4f);
    EXPECT_FLOAT_EQ(barRect->value(), 1.0f);

    // Dragging up by 200 px moves the content up by as much.
    input.SetMousePosition(Centre());
    input.SetMouseButton(0, true);
    Step();
    // Four moves of 50 px. The content ends at the full 200, so the stretch before the drag
    // threshold is not lost.
    for (float y = 50; y <= 200; y += 50) MoveTo(Centre(0, y));
    input.SetMouseButton(0, false);
    Step();
    EXPECT_NEAR(content->anchoredPosition.y, 200, 1e-3f);
    EXPECT_NEAR(view->verticalNormalizedPosition(), 1.0f - 200.0f / 600.0f, 1e-4f);
    EXPECT_NEAR(barRect->value(), 1.0f - 200.0f / 600.0f, 1e-4f);

    // Clamped: dragging far past the end stops at the bottom.
    MoveTo(Centre(0, -100));
    input.SetMouseButton(0, true);
    Step();
    // The pointer travels 700 px up from y = -100. Added to the 200 already scrolled that would be
    // 900, and the range ends at 600.
    for (float y = 0; y <= 600; y += 300) MoveTo(Centre(0, y));
    input.SetMouseButton(0, false);
    Step();
    EXPECT_NEAR(content->anchoredPosition.y, 600, 1e-3f);
    EXPECT_NEAR(view->verticalNormalizedPosition(), 0.0f, 1e-4f);

    // The wheel scrolls up; the scrollbar moves the content.
    MoveTo(Centre());
    input.SetScroll({0, 50});
    // The wheel moves the content 50 px back towards the top; the second frame adds nothing,
    // because a scroll counts for one frame.
    Step(2);
    EXPECT_NEAR(content->anchoredPosition.y, 550, 1e-3f);
    // No Step follows: the bar passes its new value on to the view at once.
    barRect->SetValue(1.0f);
    EXPECT_NEAR(content->anchoredPosition.y, 0, 1e-3f);
}

}  // namespace
