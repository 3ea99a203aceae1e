// What the stats tests share: a fresh engine, preference store and stats database per test,
// helpers that author stats, attributes, formulas and status effects in code, scripts built as
// templates from a recording action, and a recorder of the component's change events.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/debug.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "framework/catalogue/target_game_object.h"
#include "framework/core/iaction.h"
#include "framework/core/iactions_list.h"
#include "framework/stats/database_stats.h"
#include "framework/stats/stats.h"
#include "framework/variables/database_variables.h"
#include "tests/support/temp_folder.h"

namespace stats_fixtures {

namespace fs = std::filesystem;

// What the scripts ran, in order: "label@invoker".
std::vector<std::string>& Trace();
// Code run by a CallAction, by its label.
std::map<std::string, std::function<void(engine::GameObject*)>>& Calls();

// A selector of one fixed object.
Orvane::Core::TargetGameObject Fixed(engine::GameObject* object);

// Records its label and invoker in Trace(), then runs Calls()[label] when there is one.
class CallAction : public Orvane::Core::IAction {
    ENGINE_OBJECT(CallAction, Orvane::Core::IAction)
public:
    using IAction::InstantExecute;
    std::string label;
    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("label", label);
    }
    bool InstantExecute(engine::GameObject* target, const Orvane::Core::ActionArray& actions, int index) override;
};

// "stat Add strength", "attr Change ", "stef Remove poison".
class EventLog {
public:
    void Listen(Orvane::Stats::Stats* stats);
    std::vector<std::string> seen;
};

class StatsTest : public ::testing::Test {
protected:
    StatsTest();
    ~StatsTest() override;

    // Definitions go into the database before the first Stats component is made.
    Orvane::Stats::StatAsset* AddStat(const std::string& name, float baseValue, const std::string& formula = "");
    Orvane::Stats::AttrAsset* AddAttr(const std::string& name, Orvane::Stats::StatAsset* bound, float minValue = 0,
                                      float percent = 1);
    Orvane::Stats::StatusEffectAsset* AddEffect(
        const std::string& name, Orvane::Stats::StatusEffect::Type type = Orvane::Stats::StatusEffect::Type::Negative);
    Orvane::Stats::FormulaAsset* MakeFormula(const std::string& text);
    // A script template: an object in the template store with an Actions and a list of
    // CallActions with these labels (an ActionWait of `wait` seconds first when it is not 0).
    Orvane::Core::IActionsList* Script(const std::vector<std::string>& labels, float wait = 0);

    // An active object with a Stats component (awake, so initialised).
    Orvane::Stats::Stats* MakeStats(const std::string& name, const std::string& gid = "");
    void AddGlobal(const std::string& name, Orvane::Variables::DataType type, const engine::Value& value);

    void Step(int frames = 1, double dt = 0.1);

    testing_support::TempFolder folder{"stats-test"};
    engine::Engine engine;
    engine::LogCapture log;
    engine::ObjectPtr<Orvane::Stats::DatabaseStats> database;
    engine::ObjectPtr<Orvane::Variables::DatabaseVariables> variables;

private:
    std::vector<engine::ObjectPtr<engine::Object>> keep_;
    engine::ObjectPtr<Orvane::Stats::StatsAsset> stats_;
    engine::ObjectPtr<Orvane::Stats::AttrsAsset> attrs_;
    engine::ObjectPtr<Orvane::Stats::StatusEffectsAsset> effects_;
    int next_ = 0;
};

}  // namespace stats_fixtures
