// The stats component: values with modifiers, attributes and their clamps, the order of its
// events, status-effect stacks with their scripts and expiry, and the save record.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/time.h"
#include "engine/serialization/json_fields.h"
#include "framework/saves/save_load_manager.h"
#include "tests/framework/stats/stats_fixtures.h"

namespace {

using namespace Orvane::Stats;
using stats_fixtures::Calls;
using stats_fixtures::EventLog;
using stats_fixtures::StatsTest;
using stats_fixtures::Trace;
using Type = StatModifier::EffectType;
using Strings = std::vector<std::string>;

// Drives a live Stats component through its public calls and checks the values, events, script
// runs and save record that result. A test puts its definitions into the database first, then
// makes the component, which is initialised from them as it wakes, and only then listens or
// changes anything. Time moves only through Step, so expiry and repeating scripts are checked
// against a counted number of frames. Scripts report through Trace() and can call back into the
// component through Calls(), which is how the tests change a component while it is still busy
// ending a stack.
class StatsComponentTest : public StatsTest {};

// Constants are added to the formula's value first, then the summed percents scale the result
// once. With base 10, a constant of 5 and percents of 10 and 20 give (10 + 5) * 1.3 = 19.5 in each
// order of adding; compounding the percents would give 19.8.
TEST_F(StatsComponentTest, ModifiersAddConstantsThenPercentsInAnyOrder) {
    StatAsset* power = AddStat("power", 10);
    StatAsset* armour = AddStat("armour", 40, "this[value]/2");
    struct Case {
        StatAsset* stat;
        std::vector<StatModifier> added;
        float expected;
    };
    // Two percents of -50 sum to -100 and bring the stat to 0, where compounding would leave 2.5.
    // Equal constants are both kept, so 10 + 5 + 5 = 20. For armour the formula halves the base of
    // 40 to 20, then (20 + 4) * 1.5 = 36.
    const std::vector<Case> cases = {
        {power, {}, 10},
        {power, {{power, Type::Contant, 5}, {power, Type::Percent, 10}, {power, Type::Percent, 20}}, 19.5f},
        {power, {{power, Type::Percent, 20}, {power, Type::Contant, 5}, {power, Type::Percent, 10}}, 19.5f},
        {power, {{power, Type::Percent, 10}, {power, Type::Percent, 20}, {power, Type::Contant, 5}}, 19.5f},
        {power, {{power, Type::Percent, -50}, {power, Type::Percent, -50}}, 0},
        {power, {{power, Type::Contant, 5}, {power, Type::Contant, 5}}, 20},
        // On top of the formula's value.
        {armour, {{armour, Type::Contant, 4}, {armour, Type::Percent, 50}}, 36},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        // Each case needs its own component: most of them share power, and modifiers left by an
        // earlier case would change the next result.
        Stats* stats = MakeStats("Case" + std::to_string(i));
        for (const StatModifier& m : cases[i].added) stats->AddStatModifier(m);
        EXPECT_FLOAT_EQ(stats->GetStat(cases[i].stat->stat.uniqueName), cases[i].expected) << "case " << i;
        // The runtime entry is found by unique ID, while GetStat takes the unique name. Its
        // modifier list must be grouped by type however the modifiers were added; equal neighbours
        // still count as sorted, so duplicates pass.
        const auto& list = stats->runtimeStatsData()->Find(cases[i].stat->uniqueID)->statsModifiers;
        EXPECT_TRUE(std::is_sorted(list.begin(), list.end(), [](auto& a, auto& b) { return a.type < b.type; })) << i;
    }
}

// Removal matches stat, type and value, and takes one matching modifier per call. The stat starts
// at (10 + 5 + 5) * 1.5 = 30, and dropping one of the two equal constants gives (10 + 5) * 1.5 =
// 22.5.
TEST_F(StatsComponentTest, ModifiersAreRemovedByContent) {
    StatAsset* power = AddStat("power", 10);
    Stats* stats = MakeStats("Hero");
    EventLog events;
    events.Listen(stats);
    stats->AddStatModifier({power, Type::Contant, 5});
    stats->AddStatModifier({power, Type::Contant, 5});
    stats->AddStatModifier({power, Type::Percent, 50});
    EXPECT_FLOAT_EQ(stats->GetStat("power"), 30);
    // A value within the float tolerance names the stored one; one copy of two goes.
    stats->RemoveStatModifier({power, Type::Contant, 5.0000001f});
    EXPECT_FLOAT_EQ(stats->GetStat("power"), 22.5f);
    // Clears the events of the successful calls, so the empty checks below cover only the calls
    // that must have no effect.
    events.seen.clear();
    // Not present: the same value of another type, another value: nothing changes or is sent.
    stats->RemoveStatModifier({power, Type::Percent, 5});
    stats->RemoveStatModifier({power, Type::Contant, 6});
    EXPECT_TRUE(events.seen.empty());
    EXPECT_FLOAT_EQ(stats->GetStat("power"), 22.5f);
    // A modifier without a stat is refused on both paths with an error in the log, and listeners
    // hear nothing.
    stats->AddStatModifier({nullptr, Type::Contant, 1});
    stats->RemoveStatModifier({nullptr, Type::Contant, 1});
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "AddStatModifier: Undefined Stat object"));
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "RemoveStatModifier: Undefined Stat object"));
    EXPECT_TRUE(events.seen.empty());
}

// An attribute runs from its own minimum to the current value of its bound stat. Health starts at
// half of 0 to 100, which is 50; focus has a minimum of 10 and a percent cut to 1, so it starts at
// the full 100.
TEST_F(StatsComponentTest, AttributesStartAtTheirPercentAndStayClamped) {
    StatAsset* vitality = AddStat("vitality", 100);
    AddAttr("health", vitality, 0, 0.5f);
    AddAttr("focus", vitality, 10, 7);  // percent clamped to 1
    Stats* stats = MakeStats("Hero");
    EXPECT_FLOAT_EQ(stats->GetAttrValue("health"), 50);
    EXPECT_FLOAT_EQ(stats->GetAttrValue("focus"), 100);
    struct Step {
        const char* what;
        float value;
        float expected;
    };
    // The steps share one component, so each starts from the value the last one left: 50 + 80 is
    // cut to 100, -5 is raised to 0, then 30, 60 and 50. Lowering the base to 40 pulls health down
    // to 40, and raising it to 100 again does not give the lost points back. The NaN step must
    // leave the 100 reached by the step before it.
    const std::vector<Step> steps = {
        {"add", 80, 100},    {"set", -5, 0},      {"set", 30, 30},
        {"multiply", 2, 60}, {"add", -10, 50},    {"base", 40, 40},  // lowering the bound re-clamps
        {"base", 100, 40},   {"add", 1e30f, 100}, {"set", NAN, 100},
    };
    for (const Step& step : steps) {
        const std::string what = step.what;
        if (what == "add") stats->AddAttrValue("health", step.value);
        else if (what == "set") stats->SetAttrValue("health", step.value);
        else if (what == "multiply") stats->MultiplyAttrValue("health", step.value);
        else stats->SetStatBase("vitality", step.value);
        EXPECT_FLOAT_EQ(stats->GetAttrValue("health"), step.expected) << what << " " << step.value;
    }
    // The maximum is the bound stat's value, so health at 100 of 100 reads as a percent of 1.
    EXPECT_FLOAT_EQ(stats->GetAttrMaxValue("health"), 100);
    EXPECT_FLOAT_EQ(stats->GetAttrValuePercent("health"), 1);
    // A modifier on the bound re-clamps too.
    stats->AddStatModifier({vitality, Type::Percent, -75});
    EXPECT_FLOAT_EQ(stats->GetAttrValue("health"), 25);
    EXPECT_FLOAT_EQ(stats->GetAttrValue("focus"), 25);  // clamped to the lowered bound
    // With minimum and bound both 0 the range is empty, and a plain division would be 0 / 0.
    stats->SetStatBase("vitality", 0);
    EXPECT_FLOAT_EQ(stats->GetAttrValuePercent("health"), 0);  // no NaN at a zero bound
    // An unknown attribute name reads as 0 and logs an error, so callers cannot tell it from a
    // real 0 by the value alone.
    EXPECT_FLOAT_EQ(stats->GetAttrValue("nothing"), 0);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "Attribute nothing not present in TLB. Did you remove it?"));
}

// An attribute with no bound stat has no maximum to clamp to. It is reported when the component
// initialises and gets no runtime entry.
TEST_F(StatsComponentTest, AttributeWithoutAStatIsLeftOut) {
    AddAttr("orphan", nullptr);
    Stats* stats = MakeStats("Hero");
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "Attribute orphan has no Stat assigned"));
    EXPECT_EQ(stats->runtimeAttrsData()->size(), 0u);
}

// A refused base keeps the old value and logs one warning per call. The multiply case shows that
// the product is checked as well: 10 times infinity is infinite. Letting either through would
// spoil each later value computed from the base.
TEST_F(StatsComponentTest, StatBaseRefusesValuesThatAreNotFinite) {
    AddStat("power", 10);
    Stats* stats = MakeStats("Hero");
    stats->MultiplyStatBase("power", INFINITY);
    stats->SetStatBase("power", NAN);
    EXPECT_FLOAT_EQ(stats->GetStat("power"), 10);
    EXPECT_EQ(log.Count(engine::LogType::Warning), 2);
}

// Pins the exact order of events. A stat change is announced before the attribute event it causes,
// and that attribute event carries an empty name because it stands for the re-clamp rather than
// for one named attribute.
TEST_F(StatsComponentTest, EventsInOrderWithAndWithoutInform) {
    StatAsset* vitality = AddStat("vitality", 100);
    AddAttr("health", vitality, 0, 1);
    StatusEffectAsset* poison = AddEffect("poison");
    Stats* stats = MakeStats("Hero");
    EventLog events;
    events.Listen(stats);
    int attrOnChange = 0;
    // This listens to the attribute entry itself, not to the component's events that EventLog
    // records, so the two can be counted apart.
    stats->runtimeAttrsData()->Find("attr-health")->onChange.AddListener([&] { ++attrOnChange; });

    stats->SetStatBase("vitality", 90);
    stats->AddStatModifier({vitality, Type::Contant, 5});
    stats->RemoveStatModifier({vitality, Type::Contant, 5});
    stats->AddAttrValue("health", -10);
    stats->AddStatusEffect(poison);
    stats->RemoveStatusEffect(poison);
    EXPECT_EQ(events.seen,
              (Strings{"stat Change vitality", "attr Change ", "stat Add vitality", "attr Add ", "stat Remove vitality",
                       "attr Remove ", "attr Change ", "attr Change health", "stef Add poison", "stef Remove poison"}));
    EXPECT_EQ(attrOnChange, 4);  // three re-clamps and the change itself

    events.seen.clear();
    // Three of these calls touch health's entry: the base change, the modifier and the value
    // change. They take the count from 4 to 7, while the status-effect calls add nothing to it.
    stats->SetStatBase("vitality", 80, false);
    stats->AddStatModifier({vitality, Type::Contant, 5}, false);
    stats->AddAttrValue("health", -10, false);
    stats->AddStatusEffect(poison, false);
    stats->RemoveStatusEffect(poison, false);
    EXPECT_TRUE(events.seen.empty());
    EXPECT_EQ(attrOnChange, 7);  // the entry's own event fires whatever inform says
}

// A stack added at the maximum pushes out the oldest one instead of being refused. The count stays
// at 2, but the end script of the old stack and the start script of the new one both run.
TEST_F(StatsComponentTest, StacksReplaceTheOldestAtTheMaximum) {
    StatusEffectAsset* poison = AddEffect("poison");
    poison->statusEffect.maxStack = 2;
    poison->statusEffect.actionsOnStart = Script({"start"});
    poison->statusEffect.actionsOnEnd = Script({"end"});
    StatusEffectAsset* shield = AddEffect("shield", StatusEffect::Type::Positive);
    Stats* stats = MakeStats("Hero");
    EventLog events;
    events.Listen(stats);

    stats->AddStatusEffect(poison);
    Step();
    stats->AddStatusEffect(poison);
    EXPECT_EQ(stats->GetStatusEffectStack("stef-poison"), 2);
    EXPECT_TRUE(stats->HasStatusEffect(poison, 2));
    EXPECT_FALSE(stats->HasStatusEffect(poison, 3));
    // Keeps the first stack's start time. The Step between the adds gives the second stack a later
    // time, so a larger value in slot 0 afterwards proves that the oldest stack was the one
    // dropped.
    const float oldest = stats->runtimeStefsData()->Find("stef-poison")->listStatus[0].time;
    Step();
    // At the maximum the oldest stack ends first (end script, Remove even without inform).
    stats->AddStatusEffect(poison, false);
    EXPECT_EQ(stats->GetStatusEffectStack(poison), 2);
    EXPECT_GT(stats->runtimeStefsData()->Find("stef-poison")->listStatus[0].time, oldest);
    // The third add runs the end script before the new start script. Its own Add event is
    // suppressed by the false argument, which is why three starts match only two Add events.
    EXPECT_EQ(Trace(), (Strings{"start@Hero", "start@Hero", "end@Hero", "start@Hero"}));
    EXPECT_EQ(events.seen, (Strings{"stef Add poison", "stef Add poison", "stef Remove poison"}));

    // The list names only effects that have stacks, in the order they were first added here.
    // Removing the last stack of shield hides it from the list, yet its map entry remains and
    // still counts in the size.
    stats->AddStatusEffect(shield);
    EXPECT_EQ(stats->GetStatusEffects(), (Strings{"stef-poison", "stef-shield"}));
    EXPECT_EQ(stats->GetStatusEffects(StatusEffect::Type::Positive), (Strings{"stef-shield"}));
    EXPECT_EQ(stats->GetStatusEffects(StatusEffect::Type::Other), Strings{});
    stats->RemoveStatusEffect(shield);
    EXPECT_EQ(stats->GetStatusEffects(), (Strings{"stef-poison"}));  // the entry stays, empty
    EXPECT_EQ(stats->runtimeStefsData()->size(), 2u);
    EXPECT_EQ(stats->GetStatusEffectStack("stef-none"), 0);

    events.seen.clear();
    Trace().clear();
    // Every stack of the type; one Remove per effect of the type in the map, even without stacks.
    stats->RemoveStatusEffect(StatusEffect::Type::Negative);
    stats->RemoveStatusEffect(StatusEffect::Type::Positive);
    EXPECT_EQ(stats->GetStatusEffectStack(poison), 0);
    EXPECT_EQ(Trace(), (Strings{"end@Hero", "end@Hero"}));
    EXPECT_EQ(events.seen, (Strings{"stef Remove poison", "stef Remove shield"}));
    // A null effect must simply return from both calls; no result is checked afterwards.
    stats->AddStatusEffect(nullptr);
    stats->RemoveStatusEffect(nullptr);
}

// A stack ends once its start time plus its duration is before the current time, so it survives
// the frame where they are equal. The stack added at 10 lasts through 15 and goes at 15.25; the
// one added at 12.5 is gone by 20.25.
TEST_F(StatsComponentTest, StacksExpireStrictlyAfterTheirDuration) {
    StatusEffectAsset* haste = AddEffect("haste");
    haste->statusEffect.hasDuration = true;
    haste->statusEffect.duration = 5;
    haste->statusEffect.maxStack = 3;
    haste->statusEffect.actionsOnEnd = Script({"end"});
    StatusEffectAsset* curse = AddEffect("curse");  // no duration: never expires
    Stats* stats = MakeStats("Hero");
    EventLog events;
    events.Listen(stats);
    Step(40, 0.25);  // steps of a quarter second keep the clock exact: 10
    stats->AddStatusEffect(haste, false);
    stats->AddStatusEffect(curse, false);
    Step(10, 0.25);
    stats->AddStatusEffect(haste, false);  // at 12.5
    Step(10, 0.25);
    // Quarter seconds are exact in binary, so the clock can be compared without a tolerance. If it
    // had drifted, the equal-time check below would prove nothing, so the test stops here.
    ASSERT_EQ(engine::Time::time(), 15.0f);
    EXPECT_EQ(stats->GetStatusEffectStack(haste), 2);  // 10 + 5 is not before 15
    Step(1, 0.25);
    EXPECT_EQ(stats->GetStatusEffectStack(haste), 1);
    EXPECT_EQ(Trace(), (Strings{"end@Hero"}));
    EXPECT_EQ(events.seen, (Strings{"stef Remove haste"}));  // sent whatever inform was
    Step(20, 0.25);
    EXPECT_EQ(stats->GetStatusEffectStack(haste), 0);
    EXPECT_EQ(stats->GetStatusEffectStack(curse), 1);
}

// A while-active script runs from a copy of its template placed in the active scene, and starts
// again after each run for as long as the effect has a stack. Removing the effect stops new runs
// but lets a running one finish.
TEST_F(StatsComponentTest, WhileActiveRepeatsAndItsCopiesGo) {
    StatusEffectAsset* regen = AddEffect("regen", StatusEffect::Type::Positive);
    regen->statusEffect.actionsWhileActive = Script({"tick"}, 1.0f);
    StatusEffectAsset* aura = AddEffect("aura", StatusEffect::Type::Positive);
    aura->statusEffect.actionsWhileActive = Script({"pulse"});
    Stats* stats = MakeStats("Hero");
    stats->AddStatusEffect(regen);
    stats->AddStatusEffect(aura);
    Step(40, 0.1);  // 4 s
    int ticks = 0, pulses = 0;
    for (const std::string& line : Trace()) {
        ticks += line == "tick@Hero";
        pulses += line == "pulse@Hero";
    }
    EXPECT_EQ(ticks, 3);  // a wait of a second, then the tick, back to back
    EXPECT_EQ(pulses, 40);  // an instant list runs again every frame
    // Counts root objects of the active scene by name prefix. The templates live in a separate
    // store, so only the copies made at run time are found.
    const auto copies = [] {
        int n = 0;
        for (engine::GameObject* go : engine::SceneManager::GetActiveScene()->GetRootGameObjects())
            n += go->name.starts_with("Script-") ? 1 : 0;
        return n;
    };
    EXPECT_EQ(copies(), 2);  // the two while-active copies (start and end copies have gone)
    // An idle copy goes at once; a running one when its run ends.
    stats->RemoveStatusEffect(aura);
    stats->RemoveStatusEffect(regen);
    Step();
    EXPECT_EQ(copies(), 1);
    // At 0.1 s a frame, twelve frames are 1.2 s, enough for the one-second wait that was under way
    // to end, its tick to run and the copy to go.
    Step(12, 0.1);
    EXPECT_EQ(copies(), 0);
    // The trace was not cleared, so this recounts from the start: the 3 earlier ticks plus the
    // final one.
    ticks = 0;
    for (const std::string& line : Trace()) ticks += line == "tick@Hero";
    EXPECT_EQ(ticks, 4);  // the running tick finished once more, and did not start again
}

// Checks that ending a stack does not swallow a stack added by its own end script. The start
// script adds 5 to speed and the end script takes it away, so speed shows whether starts and ends
// stayed paired.
TEST_F(StatsComponentTest, AnEndScriptThatAddsTheEffectAgainKeepsIt) {
    StatAsset* speed = AddStat("speed", 10);
    StatusEffectAsset* rage = AddEffect("rage");
    rage->statusEffect.actionsOnStart = Script({"start"});
    rage->statusEffect.actionsOnEnd = Script({"end"});
    Stats* stats = MakeStats("Hero");
    int again = 0;
    Calls()["start"] = [&](engine::GameObject*) { stats->AddStatModifier({speed, Type::Contant, 5}); };
    Calls()["end"] = [&](engine::GameObject*) {
        stats->RemoveStatModifier({speed, Type::Contant, 5});
        // Only the first end adds the effect again. Without the counter the later removal by type
        // would meet a new stack as well, and the closing checks for 0 stacks and a speed of 10
        // could not hold.
        if (again++ == 0) stats->AddStatusEffect(rage);
    };
    stats->AddStatusEffect(rage);
    EXPECT_FLOAT_EQ(stats->GetStat("speed"), 15);
    stats->RemoveStatusEffect(rage);
    // The ended stack was out of the list before its end ran: the new one stays, with its modifier.
    EXPECT_EQ(stats->GetStatusEffectStack(rage), 1);
    EXPECT_FLOAT_EQ(stats->GetStat("speed"), 15);
    stats->RemoveStatusEffect(StatusEffect::Type::Negative);
    EXPECT_EQ(stats->GetStatusEffectStack(rage), 0);
    EXPECT_FLOAT_EQ(stats->GetStat("speed"), 10);
}

// End scripts here clear the component's data while it is still expiring, replacing or removing
// stacks. Each of these paths must cope with its entry and list disappearing during the script
// call.
TEST_F(StatsComponentTest, AScriptThatResetsTheComponentEndsTheLoopsOverIt) {
    StatusEffectAsset* doom = AddEffect("doom");
    doom->statusEffect.hasDuration = true;
    doom->statusEffect.duration = 0.5f;
    doom->statusEffect.actionsOnEnd = Script({"reset"});
    StatusEffectAsset* gloom = AddEffect("gloom");
    gloom->statusEffect.hasDuration = true;
    gloom->statusEffect.duration = 0.5f;
    gloom->statusEffect.actionsWhileActive = Script({"gloom"});
    StatusEffectAsset* curse = AddEffect("curse");
    curse->statusEffect.actionsOnEnd = Script({"reset"});
    Stats* stats = MakeStats("Hero");
    Calls()["reset"] = [&](engine::GameObject*) { stats->ResetData(); };
    stats->AddStatusEffect(doom);
    // Gloom has the same duration as doom, so there is a second effect in the map due to expire
    // when doom's end script empties it.
    stats->AddStatusEffect(gloom);
    Step(10, 0.1);  // doom expires, its end resets the component while the step walks the maps
    EXPECT_EQ(stats->GetStatusEffects(), Strings{});
    stats->AddStatusEffect(curse);
    stats->AddStatusEffect(curse);  // at the maximum: the end of the old stack resets, the new one stays
    EXPECT_EQ(stats->GetStatusEffectStack(curse), 1);
    // This add again meets a full stack and resets once more. One stack is left for the removal by
    // type, whose loop then runs the same resetting script.
    stats->AddStatusEffect(curse);
    stats->RemoveStatusEffect(StatusEffect::Type::Negative);
    EXPECT_EQ(stats->GetStatusEffectStack(curse), 0);
}

// The record holds base values, attribute values and the age of each stack, not final stat values
// or clock times. That lets a component loaded later recompute its stats and carry on each effect
// with the time it had left.
TEST_F(StatsComponentTest, SaveRecordAndItsLoadAtALaterTime) {
    StatAsset* vitality = AddStat("vitality", 100);
    AddStat("power", 10, "this[value]*2");
    AddAttr("health", vitality, 0, 1);
    StatusEffectAsset* poison = AddEffect("poison");
    poison->statusEffect.hasDuration = true;
    poison->statusEffect.duration = 60;
    poison->statusEffect.maxStack = 2;
    poison->statusEffect.actionsOnStart = Script({"start"});
    AddEffect("unused");
    Stats* stats = MakeStats("Hero", "abc");
    EXPECT_EQ(stats->GetUniqueName(), "stats:abc");
    Step(100, 0.9f);  // 90 s
    stats->AddStatusEffect(poison);
    Step(100, 0.1f);  // 100 s
    // The base of 7 is what gets saved, not the 14 that the formula makes of it; after loading,
    // GetStat must give 14 again.
    stats->SetStatBase("power", 7);
    stats->AddStatModifier({vitality, Type::Contant, 20});  // not saved
    stats->SetAttrValue("health", 42);
    auto record = stats->GetSaveData();
    const std::string json = stats->GetSaveDataType().Write(*record);
    auto* data = dynamic_cast<Stats::SerialData*>(record.get());
    ASSERT_NE(data, nullptr);
    ASSERT_EQ(data->stefs.size(), 1u);
    // Poison was added at 90 s and the save is made at 100 s, so its stored age is 10. The
    // tolerance allows for rounding from the many added frame times. The effect that was not
    // applied gets no entry.
    EXPECT_NEAR(data->stefs[0].durationStack.at(0), 10, 1e-3);
    EXPECT_EQ(
        json.substr(0, json.find("\"attrs\"")),
        R"({"stats":[{"statUniqueID":"stat-vitality","baseValue":100.0},{"statUniqueID":"stat-power","baseValue":7.0}],)");
    EXPECT_NE(json.find(R"("attrs":[{"statUniqueID":"attr-health","value":42.0}])"), std::string::npos) << json;
    EXPECT_NE(json.find(R"("stefs":[{"stefUniqueID":"stef-poison","durationStack":[)"), std::string::npos) << json;

    // A fresh component at 200 s: reset, then the record (read back from its text).
    Step(100, 1.0f);
    Stats* later = MakeStats("Later");
    EventLog events;
    events.Listen(later);
    Trace().clear();
    later->ResetData();
    later->OnLoad(later->GetSaveDataType().Read(json));
    EXPECT_FLOAT_EQ(later->GetStat("power"), 14);
    EXPECT_FLOAT_EQ(later->GetAttrValue("health"), 42);
    EXPECT_FLOAT_EQ(later->GetStat("vitality"), 100);
    const float now = engine::Time::time();
    const float restored = later->runtimeStefsData()->Find("stef-poison")->listStatus.at(0).time;
    // Loading moves the start time back by the saved age: at about 200 s the stack is dated 190 s.
    // The start script runs again for the new owner, and the events carry unique IDs where direct
    // changes carry names.
    EXPECT_NEAR(restored, now - 10, 1e-3);
    EXPECT_EQ(Trace(), (Strings{"start@Later"}));
    EXPECT_EQ(events.seen, (Strings{"stat Change stat-vitality", "stat Change stat-power", "attr Change attr-health",
                                    "stef Change stef-poison"}));
    // With a duration of 60 it ends 50 s after the load.
    Step(49, 1.0f);
    EXPECT_EQ(later->GetStatusEffectStack(poison), 1);
    Step(2, 1.0f);
    EXPECT_EQ(later->GetStatusEffectStack(poison), 0);

    // Identifiers the database no longer has are skipped with a warning.
    Stats::SerialData stale;
    // These IDs match no definition, as when an asset was deleted after saving. The load must go
    // past them and name them in the log.
    stale.stats.push_back({"stat-gone", 5});
    stale.stefs.push_back({"stef-gone", {1}});
    later->OnLoad(std::make_shared<Stats::SerialData>(stale));
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "stat-gone"));
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "stef-gone"));
    // A value that is not a number (written as null) keeps the current one.
    later->OnLoad(later->GetSaveDataType().Read(R"({"stats":[{"statUniqueID":"stat-power","baseValue":null}],
        "attrs":[{"statUniqueID":"attr-health","value":null}]})"));
    EXPECT_FLOAT_EQ(later->GetStat("power"), 14);
    EXPECT_FLOAT_EQ(later->GetAttrValue("health"), 42);
}

// Runs the same round trip through the save manager, which the component joins only once its Start
// has run in a frame; hence the Step before saving.
TEST_F(StatsComponentTest, SavedThroughTheManagerUnderItsKey) {
    AddStat("power", 10);
    Stats* stats = MakeStats("Hero", "0badc0de-0000-4000-8000-000000000001");
    Step();  // Start registers it
    stats->SetStatBase("power", 3);
    Orvane::Core::SaveLoadManager::Instance()->Save(1);
    Step();
    // Moves the base away from the saved 3, so the final value can come only from the loaded slot
    // and not from a load that did nothing.
    stats->SetStatBase("power", 8);
    Orvane::Core::SaveLoadManager::Instance()->Load(1);
    Step(3);
    EXPECT_FLOAT_EQ(stats->GetStat("power"), 3);
}

}  // namespace
