// UI actions: text from a variable, font size, sprite, graphic colour, and canvas group fades
// that run on the unscaled clock, so they finish while the game is paused.
#include <gtest/gtest.h>

#include "engine/core/time.h"
#include "engine/render/sprite.h"
#include "framework/catalogue/ui_actions.h"
#include "tests/framework/catalogue/catalogue_fixtures.h"

using namespace Orvane::Core;
using engine::Color;

namespace {

class UiActionsTest : public catalogue_fixtures::CatalogueActionsTest {};

TEST_F(UiActionsTest, ChangeTextFormatsTheVariablesValue) {
    engine::GameObject* store = MakeStore();
    Local(store, "score").Set(engine::Value(42.5f), nullptr);
    Local(store, "label").Set(engine::Value("Bus"), nullptr);
    auto* text = engine::GameObject::Create("Label")->AddComponent<engine::Text>();
    text->text = "before";
    struct Case {
        std::string content;
        std::string variable;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"{0}", "score", "42.5"},
        {"Score: {0}", "score", "Score: 42.5"},
        {"{0} ready", "label", "Bus ready"},
        // The value goes in as its text, so number formats leave it as it reads.
        {"{0:00.00}", "score", "42.5"},
        {"{1}", "label", "42.5"},  // no such argument: the text is kept, with a warning
    };
    auto* action = NewAction<ActionChangeText>();
    action->text = text;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        action->content = c.content;
        action->variable = Local(store, c.variable);
        Run(action);
        EXPECT_EQ(text->text, c.expected);
    }
    EXPECT_EQ(log.Count(engine::LogType::Warning), 1);
}

TEST_F(UiActionsTest, FontSizeAndSpriteAreSet) {
    auto* text = engine::GameObject::Create("Label")->AddComponent<engine::Text>();
    auto* size = NewAction<ActionChangeFontSize>();
    size->text = text;
    size->size.value = 31.7f;
    Run(size);
    EXPECT_EQ(text->fontSize, 31);

    auto* image = engine::GameObject::Create("Icon")->AddComponent<engine::Image>();
    engine::ObjectPtr<engine::Sprite> sprite = engine::MakeObject<engine::Sprite>();
    auto* change = NewAction<ActionImageSprite>();
    change->image = image;
    change->sprite.value = sprite.get();
    Run(change);
    EXPECT_EQ(image->sprite.Get(), sprite.get());
}

// Duration 0 sets at once; a duration interpolates on the unscaled clock and ends exact, also
// while the time scale is 0.
TEST_F(UiActionsTest, CanvasGroupFadeCompletesOnTheUnscaledClock) {
    for (float timeScale : {1.0f, 0.0f}) {
        SCOPED_TRACE(timeScale);
        engine::Time::SetTimeScale(timeScale);
        auto* group = engine::GameObject::Create("Panel")->AddComponent<engine::CanvasGroup>();
        group->alpha = 0;
        auto* fade = NewAction<ActionCanvasGroup>();
        fade->canvasGroup = group;
        fade->duration = 0.5f;
        fade->alpha.value = 1;
        fade->interactible.value = false;
        fade->blockRaycasts.value = false;
        Actions* list = Run(fade);
        EXPECT_FALSE(group->interactable);  // set at once
        EXPECT_FALSE(group->blocksRaycasts);
        StepSeconds(0.25);
        EXPECT_NEAR(group->alpha, 0.5f, 0.05f);
        StepSeconds(0.3);
        EXPECT_FALSE(Running(list));
        EXPECT_EQ(group->alpha, 1.0f);

        fade->duration = 0;
        fade->alpha.value = 0.25f;
        fade->interactible.value = true;
        list = Run(fade);
        EXPECT_FALSE(Running(list));
        EXPECT_EQ(group->alpha, 0.25f);
        EXPECT_TRUE(group->interactable);
    }
}

TEST_F(UiActionsTest, GraphicColorChangesAtOnceOrOverTime) {
    engine::Time::SetTimeScale(0);
    auto* image = engine::GameObject::Create("Flash")->AddComponent<engine::Image>();
    auto* tint = NewAction<ActionGraphicColor>();
    tint->graphic = image;
    tint->color.value = Color(1, 0, 0, 1);
    Run(tint);
    EXPECT_EQ(image->color, Color(1, 0, 0, 1));

    tint->duration = 0.4f;
    tint->color.value = Color(0, 0, 1, 0);
    Actions* list = Run(tint);
    StepSeconds(0.2);
    EXPECT_NEAR(image->color.r, 0.5f, 0.06f);
    EXPECT_NEAR(image->color.b, 0.5f, 0.06f);
    StepUntilDone(list, 30);
    EXPECT_EQ(image->color, Color(0, 0, 1, 0));

    // Nothing to act on: the list goes on.
    tint->graphic = nullptr;
    EXPECT_FALSE(Running(Run(tint)));
}

}  // namespace
