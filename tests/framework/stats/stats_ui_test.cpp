// The stats views: texts and bars, the eased fall with its delay, binding once at start, and
// the status-effect widgets created, stacked, dropped and made again in order.
#include <gtest/gtest.h>

#include "engine/assets/resources.h"
#include "engine/core/time.h"
#include "engine/serialization/instantiate.h"
#include "engine/ui/canvas.h"
#include "framework/stats/ui/stats_ui.h"
#include "tests/framework/stats/stats_fixtures.h"

namespace {

using namespace Orvane::Stats;
using Orvane::Core::TargetGameObject;
using stats_fixtures::Fixed;
using stats_fixtures::StatsTest;
using Strings = std::vector<std::string>;

// Builds stats views in code, binds them to a live Stats component and checks the texts, bars and
// icons they show. MakeText supplies the labels a view writes to, and View wires the fields while
// the object is inactive, then wakes it and runs one frame so that it can bind. After that the
// tests change the component and expect the view to follow through the change events. Some checks
// follow the change directly, while eased bars and destroyed widgets need further frames.
class StatsUITest : public StatsTest {
protected:
    engine::Text* MakeText(engine::GameObject* parent, const std::string& name) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->transform()->SetParent(parent->transform(), false);
        return go->AddComponent<engine::Text>();
    }
    // A view of type T, filled by `setup` while inactive, then woken and started.
    template <class T> T* View(const std::function<void(T&, engine::GameObject*)>& setup) {
        engine::GameObject* go = engine::GameObject::Create("View");
        // The object must be inactive before the component is added: a view binds once when it
        // starts, so its target and asset have to be set before that.
        go->SetActive(false);
        T* view = go->AddComponent<T>();
        setup(*view, go);
        go->SetActive(true);
        Step(1, 0.02);
        return view;
    }
};

// The bar fraction is (value - minimum) / (maximum - minimum), so 5 of 10 fills half and 7.5 fills
// 0.75. Only the x scale follows it; y stays at 1.
TEST_F(StatsUITest, AttributeTextAndBar) {
    StatAsset* vitality = AddStat("vitality", 10);
    AttrAsset* health = AddAttr("health", vitality, 0, 0.5f);
    StatAsset* flat = AddStat("flat", 3);
    AttrAsset* stuck = AddAttr("stuck", flat, 3, 1);
    Stats* stats = MakeStats("Hero");
    engine::Text* text = nullptr;
    engine::Image* fill = nullptr;
    engine::Transform* scaled = nullptr;
    AttributeUI* bar = View<AttributeUI>([&](AttributeUI& v, engine::GameObject* go) {
        v.target = Fixed(stats->gameObject());
        v.attribute = health;
        text = MakeText(go, "Value");
        v.value = text;
        fill = go->AddComponent<engine::Image>();
        v.valueFillImage = fill;
        scaled = engine::GameObject::Create("Scaled")->transform();
        v.valueScaleX = scaled;
    });
    EXPECT_EQ(text->text, "5/10");
    EXPECT_FLOAT_EQ(fill->fillAmount(), 0.5f);
    EXPECT_FLOAT_EQ(scaled->localScale().x, 0.5f);
    EXPECT_FLOAT_EQ(scaled->localScale().y, 1);
    stats->AddAttrValue("health", 2.5f);
    Step();
    EXPECT_EQ(text->text, "7.5/10");  // the default settings jump
    EXPECT_FLOAT_EQ(fill->fillAmount(), 0.75f);

    // The format's arguments are 0 for the value, 1 for the maximum and 2 for the minimum. The
    // text is rewritten inside the change event, so it can be read without a Step.
    bar->valueFormat = "{0:0} ({2} to {1})";
    stats->SetAttrValue("health", 4);
    EXPECT_EQ(text->text, "4 (0 to 10)");
    // There is no argument 3, so this format cannot be applied and the view falls back to the bare
    // value.
    bar->valueFormat = "{0}/{3}";
    stats->SetAttrValue("health", 6);
    EXPECT_EQ(text->text, "6");  // a broken format shows the value and is reported
    EXPECT_EQ(log.Count(engine::LogType::Error), 1);

    // No NaN when the range is empty.
    engine::Text* stuckText = nullptr;
    // The stat bound to this attribute equals its minimum of 3, so the range is 3 - 3 = 0. The
    // fraction must come out as 0 instead of dividing by it.
    AttributeUI* zero = View<AttributeUI>([&](AttributeUI& v, engine::GameObject* go) {
        v.target = Fixed(stats->gameObject());
        v.attribute = stuck;
        stuckText = MakeText(go, "Value");
        v.value = stuckText;
    });
    EXPECT_EQ(stuckText->text, "3/3");
    EXPECT_EQ(zero->transitionCurrentPercent, 0);
}

// With the downward transition on, a fall is held for 0.2 s and then eases towards its target. The
// attribute starts full at 100 and drops to 50, so the fill goes from 1 to 0.5.
TEST_F(StatsUITest, SmoothFallWaitsForTheDelay) {
    StatAsset* vitality = AddStat("vitality", 100);
    AttrAsset* health = AddAttr("health", vitality);
    Stats* stats = MakeStats("Hero");
    engine::Image* fill = nullptr;
    AttributeUI* bar = View<AttributeUI>([&](AttributeUI& v, engine::GameObject* go) {
        v.target = Fixed(stats->gameObject());
        v.attribute = health;
        v.smoothTransitionDown = true;
        fill = go->AddComponent<engine::Image>();
        v.valueFillImage = fill;
    });
    EXPECT_FLOAT_EQ(fill->fillAmount(), 1);
    stats->SetAttrValue("health", 50);
    const float changed = engine::Time::time();
    // The condition looks one frame ahead, so the loop stops before a step would pass the delay.
    // Within it the bar must not move at all.
    while (engine::Time::time() + 0.02f <= changed + 0.2f) {
        Step(1, 0.02);
        EXPECT_FLOAT_EQ(fill->fillAmount(), 1) << engine::Time::time() - changed;
    }
    // Three more frames bring the clock past the delay but not to the end of the easing, so the
    // fill must lie strictly between 0.5 and 1. The 100 frames after that add 2 s, enough for it
    // to settle.
    Step(3, 0.02);
    const float easing = fill->fillAmount();
    EXPECT_LT(easing, 1);
    EXPECT_GT(easing, 0.5f);
    Step(100, 0.02);
    EXPECT_NEAR(fill->fillAmount(), 0.5f, 1e-3);
    // A rise jumps: only the fall is smoothed.
    stats->SetAttrValue("health", 90);
    Step();
    EXPECT_FLOAT_EQ(bar->transitionCurrentPercent, 0.9f);
}

// A stat line uses the stat's value directly as its fill, so 0.5 fills half and 2.5 is held at 1.
// The text drops needless decimals: 5 is shown as "5", not "5.0".
TEST_F(StatsUITest, StatLineAndViewsWithoutTheirAsset) {
    StatAsset* speed = AddStat("speed", 0.5f);
    Stats* stats = MakeStats("Hero");
    engine::Text* value = nullptr;
    engine::Text* name = nullptr;
    engine::Image* fill = nullptr;
    View<StatUI>([&](StatUI& v, engine::GameObject* go) {
        v.target = Fixed(stats->gameObject());
        v.stat = speed;
        value = MakeText(go, "Value");
        name = MakeText(go, "Name");
        v.value = value;
        v.title = name;
        fill = go->AddComponent<engine::Image>();
        v.imageFill = fill;
    });
    EXPECT_EQ(value->text, "0.5");
    EXPECT_EQ(name->text, "Title of speed");
    EXPECT_FLOAT_EQ(fill->fillAmount(), 0.5f);
    stats->SetStatBase("speed", 5);
    EXPECT_EQ(value->text, "5");
    stats->SetStatBase("speed", 2.5f);
    EXPECT_EQ(value->text, "2.5");
    EXPECT_FLOAT_EQ(fill->fillAmount(), 1);

    // The first view is still subscribed, so the counts are compared with those taken here and not
    // with zero. A view without its stat or attribute must add no listener.
    const int statListeners = stats->onChangeStat.ListenerCount();
    const int attrListeners = stats->onChangeAttr.ListenerCount();
    engine::Text* empty = nullptr;
    View<StatUI>([&](StatUI& v, engine::GameObject* go) {
        v.target = Fixed(stats->gameObject());
        empty = MakeText(go, "Value");
        v.value = empty;
    });
    View<AttributeUI>([&](AttributeUI& v, engine::GameObject*) { v.target = Fixed(stats->gameObject()); });
    EXPECT_EQ(empty->text, "");
    EXPECT_EQ(stats->onChangeStat.ListenerCount(), statListeners);
    EXPECT_EQ(stats->onChangeAttr.ListenerCount(), attrListeners);
}

// A view resolves its target once, when it starts. Changing the target later must neither move the
// subscription nor alter what is shown.
TEST_F(StatsUITest, ViewsKeepTheStatsTheyBoundAtStart) {
    StatAsset* speed = AddStat("speed", 1);
    StatAsset* vitality = AddStat("vitality", 10);
    AttrAsset* health = AddAttr("health", vitality);
    Stats* first = MakeStats("First");
    Stats* second = MakeStats("Second");
    // Gives the second component a different speed, so a view that had wrongly followed the new
    // target would show 9 instead of 3.
    second->SetStatBase("speed", 9);
    engine::Text* value = nullptr;
    engine::Text* bar = nullptr;
    StatUI* line = View<StatUI>([&](StatUI& v, engine::GameObject* go) {
        v.target = Fixed(first->gameObject());
        v.stat = speed;
        value = MakeText(go, "Value");
        v.value = value;
    });
    AttributeUI* gauge = View<AttributeUI>([&](AttributeUI& v, engine::GameObject* go) {
        v.target = Fixed(first->gameObject());
        v.attribute = health;
        bar = MakeText(go, "Value");
        v.value = bar;
    });
    line->target.gameObject = second->gameObject();
    gauge->target.gameObject = second->gameObject();
    first->SetStatBase("speed", 3);
    first->AddAttrValue("health", -4);
    EXPECT_EQ(value->text, "3");
    EXPECT_EQ(bar->text, "6/10");
    engine::Object::Destroy(line->gameObject());
    engine::Object::Destroy(gauge->gameObject());
    // Destroy takes effect with the frame, so the listener counts are read only after a Step.
    // Falling to 0 shows that each view removed its own listeners from the component it first
    // bound to, although its target now points elsewhere.
    Step();
    EXPECT_EQ(first->onChangeStat.ListenerCount(), 0);
    EXPECT_EQ(first->onChangeAttr.ListenerCount(), 0);
}

// One widget stands for one effect, whatever its number of stacks. It appears with the first
// stack, is updated by later ones and goes with the last; an effect that returns is placed at the
// end.
TEST_F(StatsUITest, StatusWidgetsFollowTheEffectsInOrder) {
    StatusEffectAsset* poison = AddEffect("poison", StatusEffect::Type::Negative);
    poison->statusEffect.maxStack = 3;
    poison->statusEffect.title = Orvane::Localization::LocString("Poison");
    poison->statusEffect.color = engine::Color(0.2f, 0.8f, 0.2f, 1);
    StatusEffectAsset* haste = AddEffect("haste", StatusEffect::Type::Positive);
    StatusEffectAsset* burn = AddEffect("burn", StatusEffect::Type::Negative);
    Stats* stats = MakeStats("Hero");
    // The widget template: a coloured square with a title and a stack count.
    engine::GameObject* prefab = engine::GameObject::CreateIn(engine.templateScene(), "Icon");
    auto* widget = prefab->AddComponent<StatusEffectUI>();
    widget->color = prefab->AddComponent<engine::Image>();
    for (const char* part : {"Title", "Stack"}) {
        engine::GameObject* child = engine::GameObject::CreateIn(engine.templateScene(), part);
        child->transform()->SetParent(prefab->transform(), false);
        (std::string(part) == "Title" ? widget->title : widget->stack) = child->AddComponent<engine::Text>();
    }
    engine::Transform* box = nullptr;
    auto list = [&](StatusEffectsUI::StatusEffectType show) {
        // Each call stores its new container in the shared box variable. A caller that needs an
        // earlier container must copy it before calling again, as allBox does.
        return View<StatusEffectsUI>([&](StatusEffectsUI& v, engine::GameObject* go) {
            v.target = Fixed(stats->gameObject());
            v.show = show;
            v.prefabStatusEffect = prefab;
            box = engine::GameObject::Create("Box")->transform();
            box->SetParent(go->transform(), false);
            v.container = box;
        });
    };
    StatusEffectsUI* all = list(StatusEffectsUI::StatusEffectType::All);
    engine::Transform* allBox = box;
    StatusEffectsUI* negative = list(StatusEffectsUI::StatusEffectType::Negative);
    // Reads the widgets in child order as "id xcount". A widget destroyed in this frame can still
    // be among the children, so it is skipped; the number left must match the view's own list.
    auto shown = [](StatusEffectsUI* ui, engine::Transform* parent) {
        Strings out;
        for (engine::Transform* child : parent->children()) {
            if (child->gameObject()->IsDestroyed()) continue;
            auto* w = child->gameObject()->GetComponent<StatusEffectUI>();
            out.push_back(w->statusEffectID + " x" + w->stack->text);
        }
        EXPECT_EQ(out.size(), ui->statusEffects.size());
        return out;
    };
    stats->AddStatusEffect(poison);
    stats->AddStatusEffect(haste);
    stats->AddStatusEffect(poison);
    // Poison's second stack raises the count on its existing widget and leaves its place before
    // haste. The negative list filters haste out.
    EXPECT_EQ(shown(all, allBox), (Strings{"stef-poison x2", "stef-haste x1"}));
    EXPECT_EQ(shown(negative, box), (Strings{"stef-poison x2"}));
    auto* first = allBox->children()[0]->gameObject()->GetComponent<StatusEffectUI>();
    EXPECT_EQ(first->title->text, "Poison");
    EXPECT_FLOAT_EQ(static_cast<engine::Graphic*>(first->color.Get())->color.g, 0.8f);

    stats->AddStatusEffect(burn);
    stats->RemoveStatusEffect(poison);
    stats->RemoveStatusEffect(poison);  // the last stack: its widget goes
    Step();
    EXPECT_EQ(shown(all, allBox), (Strings{"stef-haste x1", "stef-burn x1"}));
    // Poison was first in the list before, but its widget was dropped with its last stack. Coming
    // back, it follows haste and burn, and the filtered list keeps the same relative order.
    stats->AddStatusEffect(poison);  // back: a new widget at the end
    Step();
    EXPECT_EQ(shown(all, allBox), (Strings{"stef-haste x1", "stef-burn x1", "stef-poison x1"}));
    EXPECT_EQ(shown(negative, box), (Strings{"stef-burn x1", "stef-poison x1"}));
}

// Once the application is quitting, OnDestroy leaves the subscription in place. Both methods are
// called directly, in the order of a real shutdown, and the listener count must still be 1.
TEST_F(StatsUITest, QuittingDoesNotUnsubscribe) {
    StatAsset* speed = AddStat("speed", 1);
    Stats* stats = MakeStats("Hero");
    StatUI* line = View<StatUI>([&](StatUI& v, engine::GameObject*) {
        v.target = Fixed(stats->gameObject());
        v.stat = speed;
    });
    line->OnApplicationQuit();
    line->OnDestroy();
    EXPECT_EQ(stats->onChangeStat.ListenerCount(), 1);
}

// The default widget templates: a health bar, a stat line and a status icon with its count.
TEST_F(StatsUITest, DefaultTemplatesShowTheirValues) {
    // The two stacks are added before a view exists, so the list must build its icon from the
    // effects already present when it starts, not only from later events.
    StatAsset* vitality = AddStat("vitality", 10);
    AttrAsset* health = AddAttr("health", vitality, 0, 0.5f);
    StatusEffectAsset* poison = AddEffect("poison");
    poison->statusEffect.maxStack = 3;
    Stats* stats = MakeStats("Hero");
    stats->AddStatusEffect(poison);
    stats->AddStatusEffect(poison);
    engine::GameObject* canvas = engine::GameObject::Create("Canvas");
    canvas->AddComponent<engine::Canvas>();
    for (const char* path : {"Orvane/Stats/AttributeUI", "Orvane/Stats/StatUI", "Orvane/Stats/StatusEffectsUI",
                             "Orvane/Stats/StatusEffectUI"}) {
        // Loads each template by its path before use, so a missing one fails with its path in the
        // message. The icon template is only loaded here; the list view creates the icon itself.
        auto* prefab = engine::Resources::Load<engine::GameObject>(path);
        ASSERT_NE(prefab, nullptr) << path;
    }
    auto place = [&](const char* path) {
        engine::GameObject* copy =
            engine::Instantiate(engine::Resources::Load<engine::GameObject>(path), canvas->transform(), false);
        // Switched off straight after copying and before a frame has run, so target and asset can
        // be set before the view starts and binds.
        copy->SetActive(false);
        return copy;
    };
    engine::GameObject* barObject = place("Orvane/Stats/AttributeUI");
    auto* bar = barObject->GetComponent<AttributeUI>();
    ASSERT_NE(bar, nullptr);
    bar->target = Fixed(stats->gameObject());
    bar->attribute = health;
    engine::GameObject* lineObject = place("Orvane/Stats/StatUI");
    auto* line = lineObject->GetComponent<StatUI>();
    ASSERT_NE(line, nullptr);
    line->target = Fixed(stats->gameObject());
    line->stat = vitality;
    engine::GameObject* listObject = place("Orvane/Stats/StatusEffectsUI");
    auto* list = listObject->GetComponent<StatusEffectsUI>();
    ASSERT_NE(list, nullptr);
    list->target = Fixed(stats->gameObject());
    for (engine::GameObject* go : {barObject, lineObject, listObject}) go->SetActive(true);
    // The views bind and draw in these frames. Vitality is 10 and health starts at half of it,
    // hence "5/10" with a scale of 0.5, and "10" on the stat line.
    Step(2, 0.02);
    EXPECT_EQ(bar->value->text, "5/10");
    EXPECT_FLOAT_EQ(bar->valueScaleX->localScale().x, 0.5f);
    EXPECT_EQ(line->value->text, "10");
    ASSERT_EQ(list->statusEffects.size(), 1u);  // from the default icon template
    EXPECT_EQ(list->statusEffects[0].second->stack->text, "2");
}

}  // namespace
