// The stats actions, conditions and igniters: what each changes or answers, and their log texts.
#include <gtest/gtest.h>

#include "framework/core/trigger.h"
#include "framework/stats/scripting/stats_actions.h"
#include "framework/stats/scripting/stats_conditions.h"
#include "framework/stats/scripting/stats_igniters.h"
#include "framework/variables/variables_manager.h"
#include "tests/framework/stats/stats_fixtures.h"

namespace {

using namespace Orvane::Stats;
using Orvane::Core::TargetGameObject;
using stats_fixtures::EventLog;
using stats_fixtures::Fixed;
using stats_fixtures::StatsTest;
using Strings = std::vector<std::string>;

// Expected results come from three places: values read back from Stats, the return of Check, and
// the exact list of messages in the inherited log.
class StatsScriptingTest : public StatsTest {
protected:
    // All actions and conditions sit on the one holder object. It never gets a Stats component, so
    // Fixed(holder) serves as the target that exists but has no Stats.
    template <class A> A* Make() { return holder->AddComponent<A>(); }
    // Runs the action with no action list and index 0. It expects true even when the action has
    // nothing to work on or logs an error, so failures have to be checked through the log or the
    // unchanged value.
    template <class A> void Run(A* action, engine::GameObject* invoker = nullptr) {
        EXPECT_TRUE(action->InstantExecute(invoker, {}, 0));
    }
    // Initialised after the StatsTest base is constructed, so the engine and the databases are
    // already set up when this object is created.
    engine::GameObject* holder = engine::GameObject::Create("Scripts");
};

// Each case starts again from base 10 and carries a constant modifier of 5, which separates the
// base from the final value. Adding 3 must give base 13 and final 18; worked out on the final 15,
// the base would become 18.
TEST_F(StatsScriptingTest, ChangeStatAppliesEachOperationToTheBase) {
    StatAsset* power = AddStat("power", 10);
    using Op = ActionChangeStat::Operation;
    struct Case {
        Op operation;
        float amount;
        float base;
    };
    // The third column is the base after the operation on 10, for example 10 / 4 = 2.5. Both zeros
    // leave 10: -0.0f compares equal to 0, so it has to take the same path as 0.
    const std::vector<Case> cases = {
        {Op::Set, 4, 4},       {Op::Add, 3, 13},    {Op::Subtract, 3, 7},    {Op::Multiply, 2, 20},
        {Op::Divide, 4, 2.5f}, {Op::Divide, 0, 10}, {Op::Divide, -0.0f, 10},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        // A new Stats per case, because the operation changes the base held by the component and
        // the next case needs 10 again.
        Stats* stats = MakeStats("Hero" + std::to_string(i));
        stats->AddStatModifier({power, StatModifier::EffectType::Contant, 5});
        auto* action = Make<ActionChangeStat>();
        action->target = Fixed(stats->gameObject());
        action->stat = power;
        action->operation = cases[i].operation;
        action->amount.value = cases[i].amount;
        Run(action);
        // The runtime data is searched by the asset's uniqueID, "stat-power", while GetStat takes
        // the uniqueName, "power". AddStat sets the two apart.
        EXPECT_FLOAT_EQ(stats->runtimeStatsData()->Find("stat-power")->baseValue, cases[i].base) << i;
        EXPECT_FLOAT_EQ(stats->GetStat("power"), cases[i].base + 5) << i;  // the modifier stays in force
    }
    // One warning for each of the two division cases, 0 and -0.0f; the other five cases must not
    // warn.
    EXPECT_EQ(log.Count(engine::LogType::Warning), 2);
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "Action Change Stat: a division by 0 leaves power unchanged"));
    // Without a stat or a Stats component, nothing happens.
    auto* idle = Make<ActionChangeStat>();
    // The first run has a stat but a target without Stats, the second has no stat either. Both
    // must still return true.
    idle->target = Fixed(holder);
    idle->stat = power;
    Run(idle);
    idle->stat = nullptr;
    Run(idle);
}

TEST_F(StatsScriptingTest, ChangeAttributeClampsAndTakesAFormulaAgainstTheOpponent) {
    StatAsset* vitality = AddStat("vitality", 100);
    AddStat("attack", 12);
    AddStat("defense", 2);
    // Health starts at 0.8 of vitality, 80 of 100. Adding 50 would give 130, so the heal below
    // stops at the upper bound of 100.
    AttrAsset* health = AddAttr("health", vitality, 0, 0.8f);
    Stats* player = MakeStats("Player");
    Stats* enemy = MakeStats("Enemy");
    auto* heal = Make<ActionChangeAttribute>();
    heal->target = Fixed(player->gameObject());
    heal->attribute = health;
    heal->amount.value = 50;
    Run(heal);
    EXPECT_FLOAT_EQ(player->GetAttrValue("health"), 100);

    // The enemy hits: the formula is seen from the player, the enemy (the invoker) on the other side.
    auto* hit = Make<ActionChangeAttribute>();
    hit->attribute = health;
    hit->operation = ActionChangeAttribute::Operation::Subtract;
    hit->valueType = ActionChangeAttribute::ValueType::Formula;
    // With attack 12 and defense 2 each hit takes 12 - 2 = 10, so two hits lead from 100 to 90 and
    // then 80.
    hit->formula = MakeFormula("stat:other[attack]-stat[defense]");
    hit->target = Fixed(player->gameObject());
    // The invoker is what supplies the "other" side of the formula; the target supplies the plain
    // stat[...] side.
    Run(hit, enemy->gameObject());
    EXPECT_FLOAT_EQ(player->GetAttrValue("health"), 90);
    Run(hit, enemy->gameObject());
    EXPECT_FLOAT_EQ(player->GetAttrValue("health"), 80);
    // A formula action without its formula does nothing; a division by zero neither.
    hit->formula = nullptr;
    // The operation is still Subtract here and the value type still Formula, so the missing
    // formula alone must keep health at 80.
    Run(hit, enemy->gameObject());
    hit->valueType = ActionChangeAttribute::ValueType::Value;
    hit->operation = ActionChangeAttribute::Operation::Divide;
    hit->amount.value = 0;
    Run(hit);
    EXPECT_FLOAT_EQ(player->GetAttrValue("health"), 80);
    EXPECT_TRUE(
        log.Contains(engine::LogType::Warning, "Action Change Attribute: a division by 0 leaves health unchanged"));
}

TEST_F(StatsScriptingTest, ModifierAndStatusEffectActionsWithTheirErrors) {
    StatAsset* power = AddStat("power", 10);
    StatusEffectAsset* poison = AddEffect("poison", StatusEffect::Type::Negative);
    StatusEffectAsset* blessing = AddEffect("blessing", StatusEffect::Type::Positive);
    AddEffect("mark", StatusEffect::Type::Other);
    // Two runs of the poison action below stack two instances, which needs a limit above 1. It is
    // raised before the Stats component is made.
    poison->statusEffect.maxStack = 3;
    Stats* stats = MakeStats("Hero");
    EventLog events;
    events.Listen(stats);

    auto* modifier = Make<ActionStatModifier>();
    // 50 percent of 10 adds 5, giving 15. Remove is later run with this same modifier and must
    // bring the stat back to exactly 10.
    modifier->statModifier = StatModifier(power, StatModifier::EffectType::Percent, 50);
    Run(modifier, stats->gameObject());  // the invoker by default
    EXPECT_FLOAT_EQ(stats->GetStat("power"), 15);
    modifier->operation = ActionStatModifier::Operation::Remove;
    Run(modifier, stats->gameObject());
    EXPECT_FLOAT_EQ(stats->GetStat("power"), 10);

    auto* effect = Make<ActionStatusEffect>();
    effect->statusEffect = poison;
    Run(effect, stats->gameObject());
    Run(effect, stats->gameObject());
    effect->statusEffect = blessing;
    Run(effect, stats->gameObject());
    // Drops the events of the modifier and of the three additions, so that only what RemoveAll
    // sends is compared.
    events.seen.clear();
    // The action still has blessing set as its effect, yet poison goes as well: RemoveAll is not
    // limited to the effect named in the action.
    effect->operation = ActionStatusEffect::Operation::RemoveAll;
    Run(effect, stats->gameObject());
    EXPECT_EQ(stats->GetStatusEffects(), Strings{});
    // One Remove per effect in the map, of each type in turn; the effect never added is not in it.
    EXPECT_EQ(events.seen, (Strings{"stef Remove blessing", "stef Remove poison"}));

    // No invoker is passed, so the default target resolves to nothing. The next pair of runs has
    // an object without Stats, which gives the other error text.
    Run(modifier);
    Run(effect);
    modifier->target = Fixed(holder);
    effect->target = Fixed(holder);
    Run(modifier);
    Run(effect);
    // The whole error list is compared in order, which also shows that none of the earlier runs
    // logged an error.
    EXPECT_EQ(log.Messages(engine::LogType::Error),
              (Strings{"Action Stats Modifier: No target defined", "Action Status Effect: No target defined",
                       "Action Stats Modifier: Could not get Stats component in target",
                       "Action Status Effect: Could not get Stats component in target"}));
}

TEST_F(StatsScriptingTest, SyncActionsCopyTheValueOnce) {
    StatAsset* vitality = AddStat("vitality", 80);
    AttrAsset* health = AddAttr("health", vitality, 0, 0.5f);
    // Both variables start at 0, so 80 and 40 can only come from the sync actions. Health is 0.5
    // of 80.
    AddGlobal("Shown", Orvane::Variables::DataType::Number, engine::Value(0.0f));
    AddGlobal("ShownHealth", Orvane::Variables::DataType::Number, engine::Value(0.0f));
    Stats* stats = MakeStats("Hero");
    auto* syncStat = Make<ActionSyncStatVariable>();
    syncStat->target = Fixed(stats->gameObject());
    syncStat->stat = vitality;
    syncStat->variable.global.name = "Shown";
    auto* syncAttr = Make<ActionSyncAttrVariable>();
    syncAttr->target = Fixed(stats->gameObject());
    syncAttr->attribute = health;
    syncAttr->variable.global.name = "ShownHealth";
    Run(syncStat);
    Run(syncAttr);
    // Changed after the sync: the variables must keep 80 and 40, as the actions copy a value and
    // do not follow the stat afterwards.
    stats->SetStatBase("vitality", 5);
    EXPECT_FLOAT_EQ(Orvane::Variables::VariablesManager::GetGlobal("Shown").AsFloat(), 80);
    EXPECT_FLOAT_EQ(Orvane::Variables::VariablesManager::GetGlobal("ShownHealth").AsFloat(), 40);
    // Run passes no invoker, so this target is null, while the attribute action gets an object
    // without Stats. Each action thus shows a different one of the two errors.
    syncStat->target = TargetGameObject(TargetGameObject::Target::Invoker);
    syncAttr->target = Fixed(holder);
    Run(syncStat);
    Run(syncAttr);
    EXPECT_EQ(
        log.Messages(engine::LogType::Error),
        (Strings{"Action Stat Sync: No target defined", "Action Attr Sync: Could not get Stats component in target"}));
}

TEST_F(StatsScriptingTest, DebugActionsWriteTheirLines) {
    StatAsset* vitality = AddStat("vitality", 80);
    AttrAsset* health = AddAttr("health", vitality, 0, 0.5f);
    Stats* stats = MakeStats("Hero");
    // 80 raised by 12.5 percent is 90. Health keeps the 40 it started with, half of the unmodified
    // 80, hence "40/90" in the expected line.
    stats->AddStatModifier({vitality, StatModifier::EffectType::Percent, 12.5f});
    auto* stat = Make<ActionDebugStat>();
    stat->stat = vitality;
    auto* attr = Make<ActionDebugAttribute>();
    attr->attribute = health;
    auto* formula = Make<ActionDebugFormula>();
    // Hero is both target and invoker, so both sides read 90: 1 + 90 - 90 / 2 = 46, where 1 is the
    // initialValue below.
    formula->formula = MakeFormula("this[value]+stat[vitality]-stat:other[vitality]/2");
    formula->initialValue = 1;
    formula->target = Fixed(stats->gameObject());
    Run(stat, stats->gameObject());
    Run(attr, stats->gameObject());
    Run(formula, stats->gameObject());
    // For the debug actions a target without Stats is written as an Info line, not as an error, so
    // it appears in the first list below.
    Run(stat, holder);
    Run(attr, holder);
    // A missing stat or attribute is an error even though the target is valid. A missing formula
    // writes nothing at all, so the Info list holds a single formula line.
    stat->stat = nullptr;
    attr->attribute = nullptr;
    Run(stat, stats->gameObject());
    Run(attr, stats->gameObject());
    formula->formula = nullptr;
    Run(formula, stats->gameObject());
    // "formula-1" is the name MakeFormula gives to the first asset of a fixture. Another
    // MakeFormula or Script call before it would change this text.
    EXPECT_EQ(log.Messages(engine::LogType::Info),
              (Strings{"Stat vitality: 90", "Attribute health: 40/90", "Formula formula-1: 46",
                       "Debug Stat: No Stats found in target", "Debug Attribute: No Stats found in target"}));
    EXPECT_EQ(log.Messages(engine::LogType::Error), (Strings{"Stat is null", "Attribute is null"}));
}

// Thresholds are tried on and around the boundary of each comparison, then each condition is given
// a target it cannot use.
TEST_F(StatsScriptingTest, ConditionsCompare) {
    StatAsset* vitality = AddStat("vitality", 100);
    AttrAsset* health = AddAttr("health", vitality, 0, 0.25f);
    StatAsset* power = AddStat("power", 10);
    StatusEffectAsset* poison = AddEffect("poison");
    poison->statusEffect.maxStack = 5;
    Stats* stats = MakeStats("Hero");
    engine::GameObject* hero = stats->gameObject();
    using C = ConditionStat::Comparison;
    struct StatCase {
        C compare;
        float value;
        bool expected;
    };
    // The stat is 10 throughout. 10.000001f is stored as a float just above 10, so Equal has to
    // allow a small tolerance instead of comparing exactly.
    const std::vector<StatCase> statCases = {
        {C::Greater, 9, true},         {C::Greater, 10, false},       {C::Less, 10, false},
        {C::Less, 11, true},           {C::Equal, 10.000001f, true},  {C::Different, 10, false},
        {C::GreaterOrEqual, 10, true}, {C::LessOrEqual, 9.9f, false},
    };
    auto* stat = Make<ConditionStat>();
    stat->target = Fixed(hero);
    stat->stat = power;
    auto* formula = Make<ConditionFormula>();
    formula->target = Fixed(hero);
    // The formula yields the same 10 as the stat, so one table of cases serves both conditions.
    formula->formula = MakeFormula("stat[power]");
    for (const StatCase& c : statCases) {
        stat->compare = c.compare;
        stat->value.value = c.value;
        EXPECT_EQ(stat->Check(nullptr), c.expected) << static_cast<int>(c.compare) << " " << c.value;
        // The cast works only while both Comparison enums list their values in the same order. A
        // value inserted in one of them would make the formula run a different comparison from the
        // one in the table.
        formula->compare = static_cast<ConditionFormula::Comparison>(c.compare);
        formula->value.value = c.value;
        EXPECT_EQ(formula->Check(nullptr), c.expected) << static_cast<int>(c.compare) << " " << c.value;
    }

    using A = ConditionAttr::Comparison;
    auto* attr = Make<ConditionAttr>();
    attr->target = Fixed(hero);
    attr->attribute = health;
    attr->percent = 0.25f;
    // With a bound of 100 the value 25 is exactly 0.25, so both percent comparisons accept it,
    // while 26 and 24 each fail one. The value comparisons use the condition's default threshold,
    // which these rows fix at 1: 1 passes both ways and 0.5 is too low.
    const std::vector<std::tuple<float, A, bool>> attrCases = {
        {25, A::PercentIsLessOrEqual, true},    {26, A::PercentIsLessOrEqual, false},
        {25, A::PercentIsGreaterOrEqual, true}, {24, A::PercentIsGreaterOrEqual, false},
        {1, A::ValueIsGreaterOrEqual, true},    {0.5f, A::ValueIsGreaterOrEqual, false},
        {1, A::ValueIsLessOrEqual, true},
    };
    for (const auto& [value, compare, expected] : attrCases) {
        stats->SetAttrValue("health", value);
        attr->compare = compare;
        EXPECT_EQ(attr->Check(nullptr), expected) << value << " " << static_cast<int>(compare);
    }

    auto* effect = Make<ConditionStatusEffect>();
    effect->target = Fixed(hero);
    effect->statusEffect = poison;
    // One instance is below the minimum and two reach it. DoesNotHave then gives the opposite
    // answer for the same two instances.
    effect->minAmount = 2;
    stats->AddStatusEffect(poison);
    EXPECT_FALSE(effect->Check(nullptr));
    stats->AddStatusEffect(poison);
    EXPECT_TRUE(effect->Check(nullptr));
    effect->condition = ConditionStatusEffect::Operation::DoesNotHave;
    EXPECT_FALSE(effect->Check(nullptr));

    // Missing targets answer false with the texts; a formula without sides reads zeros.
    log.Clear();
    stat->target = TargetGameObject(TargetGameObject::Target::Invoker);
    attr->target = Fixed(holder);
    effect->target = TargetGameObject(TargetGameObject::Target::Invoker);
    effect->condition = ConditionStatusEffect::Operation::HasStatusEffect;
    EXPECT_FALSE(stat->Check(nullptr));
    EXPECT_FALSE(attr->Check(nullptr));
    EXPECT_FALSE(effect->Check(nullptr));
    // With neither target nor invoker stat[power] reads 0, so comparing with 0 holds. Unlike the
    // other three conditions this one logs nothing, as the error list below shows.
    formula->target = TargetGameObject(TargetGameObject::Target::Invoker);
    formula->compare = ConditionFormula::Comparison::Equal;
    formula->value.value = 0;
    EXPECT_TRUE(formula->Check(nullptr));
    EXPECT_EQ(
        log.Messages(engine::LogType::Error),
        (Strings{"Condition Stat: No target defined", "Condition Attribute: Could not get Stats component in target",
                 "Condition Status Effect: No target defined"}));
}

// ---- igniters -------------------------------------------------------------------------------

class StatsIgnitersTest : public StatsTest {
protected:
    // An igniter of type T under a trigger on a new object; `setup` runs before it wakes.
    template <class T> T* Rig(const std::function<void(T&)>& setup) {
        engine::GameObject* go = engine::GameObject::Create("Igniter");
        // Inactive while it is being built, so the igniter does not wake before its trigger and
        // its settings are in place.
        go->SetActive(false);
        auto* trigger = go->AddComponent<Orvane::Core::Trigger>();
        // Stores the name of the object the trigger was run with, not of the igniter's own object,
        // so the tests see "Hero".
        trigger->onExecute.AddListener(
            [this](engine::GameObject* target) { fired.push_back(target ? target->name : "none"); });
        auto* igniter = go->AddComponent<T>();
        // The igniter is entered in the trigger before activation, under the key for all
        // platforms.
        trigger->igniters.Set(Orvane::Core::Trigger::ALL_PLATFORMS_KEY, engine::Ref<Orvane::Core::Igniter>(igniter));
        setup(*igniter);
        go->SetActive(true);
        Step();  // Start binds it
        return igniter;
    }
    // Shared by all igniters of a test in firing order. An entry does not tell which igniter
    // caused it, so tests with several count entries.
    Strings fired;
};

TEST_F(StatsIgnitersTest, AttributeDecreaseFiresOncePerDecrease) {
    StatAsset* vitality = AddStat("vitality", 100);
    AttrAsset* health = AddAttr("health", vitality);
    Stats* stats = MakeStats("Hero");
    Rig<IgniterAttrChange>([&](IgniterAttrChange& i) {
        i.target = Fixed(stats->gameObject());
        i.attribute = health;
        i.detect = IgniterAttrChange::Detection::OnDecrease;
    });
    stats->AddAttrValue("health", -10);  // two notifications, one decrease
    EXPECT_EQ(fired, (Strings{"Hero"}));
    stats->AddAttrValue("health", 5);
    stats->AddStatModifier({vitality, StatModifier::EffectType::Contant, 50});  // the bound rises, the value stays
    EXPECT_EQ(fired, (Strings{"Hero"}));
    // The bound becomes 20 + 50 = 70, below the current health. The decrease comes from the stat
    // change alone, without any call that sets the attribute.
    stats->SetStatBase("vitality", 20);  // the re-clamp lowers it
    EXPECT_EQ(fired, (Strings{"Hero", "Hero"}));
}

TEST_F(StatsIgnitersTest, StatIncreaseWaitsForANotification) {
    // Power is 2 * 1 = 2 at first. A change of Level alters the result without any change to the
    // stat, so no stat notification goes out.
    StatAsset* power = AddStat("power", 2, "this[value]*global[Level]");
    AddStat("luck", 1);
    AddGlobal("Level", Orvane::Variables::DataType::Number, engine::Value(1.0f));
    Stats* stats = MakeStats("Hero");
    Rig<IgniterStatChange>([&](IgniterStatChange& i) {
        i.target = Fixed(stats->gameObject());
        i.stat = power;
        i.detect = IgniterStatChange::Detection::OnIncrease;
    });
    Orvane::Variables::VariablesManager::SetGlobal("Level", engine::Value(3.0f));
    EXPECT_TRUE(fired.empty());  // no stat notification yet
    // Luck's notification makes the igniter read power again: 2 * 3 = 6 against the remembered 2
    // is an increase.
    stats->SetStatBase("luck", 4);  // any stat's notification
    EXPECT_EQ(fired, (Strings{"Hero"}));
    // Compared with the remembered 6, not with the first 2: the new 3 is a decrease and must not
    // fire.
    stats->SetStatBase("power", 1);  // 1 * 3, lower
    EXPECT_EQ(fired, (Strings{"Hero"}));
}

// Three igniters watch the same effect, one for each kind of detection, and each operation on
// poison must fire just one of them.
TEST_F(StatsIgnitersTest, StatusEffectChangesByOperationAndEffect) {
    StatusEffectAsset* poison = AddEffect("poison");
    StatusEffectAsset* burn = AddEffect("burn");
    Stats* stats = MakeStats("Hero");
    std::vector<IgniterStefChange*> igniters;
    for (auto detect : {IgniterStefChange::Detection::OnIncrease, IgniterStefChange::Detection::OnDecrease,
                        IgniterStefChange::Detection::OnChange})
        igniters.push_back(Rig<IgniterStefChange>([&](IgniterStefChange& i) {
            // Capturing the loop variable by reference works because Rig calls the setup before it
            // returns.
            i.target = Fixed(stats->gameObject());
            i.statusEffect = poison;
            i.detect = detect;
        }));
    igniters[0]->gameObject()->name = "Increase";
    igniters[1]->gameObject()->name = "Decrease";
    stats->AddStatusEffect(poison);
    stats->AddStatusEffect(burn);  // another effect: ignored
    stats->RemoveStatusEffect(poison);
    stats->AddStatusEffect(poison);
    // Taken while poison is active, so that loading it after the reset brings poison back.
    auto record = stats->GetSaveData();
    stats->ResetData();
    stats->OnLoad(record);  // Change, by identifier
    // Four firings in all: add, remove, add again and load. All four entries read "Hero" because
    // the target's name is recorded.
    EXPECT_EQ(fired, (Strings{"Hero", "Hero", "Hero", "Hero"}));
    // Destroyed igniters unsubscribe.
    for (IgniterStefChange* i : igniters) engine::Object::Destroy(i->gameObject());
    Step();
    fired.clear();
    stats->AddStatusEffect(poison);
    EXPECT_TRUE(fired.empty());
    // No EventLog listens in this test, so the count must fall to 0 once the three igniters are
    // gone.
    EXPECT_EQ(stats->onChangeStef.ListenerCount(), 0);
}

TEST_F(StatsIgnitersTest, MissingTargetsAreReported) {
    // The expected text shows that Invoker gives an igniter an object, only one without Stats.
    // Player and the null object give no target at all.
    Rig<IgniterStatChange>(
        [&](IgniterStatChange& i) { i.target = TargetGameObject(TargetGameObject::Target::Invoker); });
    Rig<IgniterAttrChange>(
        [&](IgniterAttrChange& i) { i.target = TargetGameObject(TargetGameObject::Target::Player); });
    Rig<IgniterStefChange>([&](IgniterStefChange& i) { i.target = Fixed(nullptr); });
    // Each Rig call steps a frame, so earlier igniters live through later frames too. One message
    // each means that the error is reported once and not per frame.
    EXPECT_EQ(log.Messages(engine::LogType::Error),
              (Strings{"Trigger Stat Change: Could not get Stats component in target",
                       "Trigger Attr Change: No target defined", "Trigger Status Effect Change: No target defined"}));
}

}  // namespace
