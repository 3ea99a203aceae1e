// The shared fixtures of the stats tests.
#include "tests/framework/stats/stats_fixtures.h"

#include "engine/assets/player_prefs.h"
#include "engine/serialization/asset_registry.h"
#include "framework/catalogue/flow_actions.h"
#include "framework/core/actions.h"
#include "framework/core/databases.h"
#include "framework/saves/save_load_manager.h"
#include "framework/variables/local_variables.h"
#include "framework/variables/variables_manager.h"

namespace stats_fixtures {

using namespace Orvane::Stats;

ENGINE_DEFINE_TYPE(CallAction, "Tests.Stats.CallAction") {}

namespace {
// The constructor registers the in-memory databases under these paths, so a registry lookup by
// path finds the test's own objects.
constexpr const char* STATS_KEY = "Resources/Orvane/Databases/DatabaseStats.asset.json";
constexpr const char* VARIABLES_KEY = "Resources/Orvane/Databases/DatabaseVariables.asset.json";

// Gives the middle word of an EventLog line, as in "stef Remove poison". The switch has no
// default, so compilers can warn when an enumerator is added; the "?" covers values outside the
// enum.
const char* OperationName(Stats::EventArgs::Operation operation) {
    switch (operation) {
        case Stats::EventArgs::Operation::Add: return "Add";
        case Stats::EventArgs::Operation::Remove: return "Remove";
        case Stats::EventArgs::Operation::Change: return "Change";
    }
    return "?";
}
}  // namespace

// A null object is allowed and gives a target of kind GameObject that points to nothing, which the
// tests use for a missing target.
Orvane::Core::TargetGameObject Fixed(engine::GameObject* object) {
    Orvane::Core::TargetGameObject target(Orvane::Core::TargetGameObject::Target::GameObject);
    target.gameObject = object;
    return target;
}

// Built on first use and kept for the whole process, so the StatsTest constructor has to empty it
// for each test.
std::vector<std::string>& Trace() {
    static std::vector<std::string> trace;
    return trace;
}

// Callbacks by CallAction label. An entry stays until the next fixture is constructed, so it must
// not be run once the test whose locals it captured is over.
std::map<std::string, std::function<void(engine::GameObject*)>>& Calls() {
    static std::map<std::string, std::function<void(engine::GameObject*)>> calls;
    return calls;
}

// The trace line is written before the callback runs, so anything the callback traces comes after
// it. A callback may add entries to the map but must not erase its own while it is running.
bool CallAction::InstantExecute(engine::GameObject* target, const Orvane::Core::ActionArray&, int) {
    Trace().push_back(label + "@" + (target ? target->name : "none"));
    if (auto it = Calls().find(label); it != Calls().end()) it->second(target);
    return true;
}

// The listeners capture this log and are never removed, so it must neither move nor be destroyed
// while the Stats can still notify. Keeping kind as a pointer works because string literals are
// passed.
void EventLog::Listen(Stats* stats) {
    auto record = [this](const char* kind) {
        return [this, kind](const Stats::EventArgs& args) {
            seen.push_back(std::string(kind) + " " + OperationName(args.operation) + " " + args.name);
        };
    };
    stats->onChangeStat.AddListener(record("stat"));
    stats->onChangeAttr.AddListener(record("attr"));
    stats->onChangeStef.AddListener(record("stef"));
}

// Static state outlives a fixture, so what an earlier test left behind is cleared before anything
// new is registered.
StatsTest::StatsTest() {
    Trace().clear();
    Calls().clear();
    Orvane::Core::SaveLoadManager::ResetStaticState();
    Orvane::Variables::VariablesManager::events = Orvane::Variables::VariablesEvents();
    Orvane::Variables::LocalVariables::REGISTER.clear();
    engine::PlayerPrefs::Open(folder.path());
    // Frame end for the preferences is tied to the engine's frames, so it happens only when a test
    // steps.
    engine.AddPhaseHook(engine::FramePhase::FrameEnd, [] { engine::PlayerPrefs::EndFrame(); });
    Orvane::Core::DatabaseGeneral::Load()->saveScenes = false;
    stats_ = engine::MakeObject<StatsAsset>();
    attrs_ = engine::MakeObject<AttrsAsset>();
    effects_ = engine::MakeObject<StatusEffectsAsset>();
    database = engine::MakeObject<DatabaseStats>();
    database->statsAsset = stats_.get();
    database->attrsAsset = attrs_.get();
    database->statusEffectsAsset = effects_.get();
    engine::AssetRegistry::Register(STATS_KEY, database);
    variables = engine::MakeObject<Orvane::Variables::DatabaseVariables>();
    engine::AssetRegistry::Register(VARIABLES_KEY, variables);
}

StatsTest::~StatsTest() {
    // Undoes the constructor's change on the loaded database, and does so before the cache is
    // cleared.
    Orvane::Core::DatabaseGeneral::Load()->saveScenes = true;
    engine::AssetRegistry::ClearCache();
    Orvane::Core::SaveLoadManager::ResetStaticState();
    engine::PlayerPrefs::Close();
}

FormulaAsset* StatsTest::MakeFormula(const std::string& text) {
    auto asset = engine::MakeObject<FormulaAsset>();
    // The counter is shared with Script: a formula followed by a script gives "formula-1" and
    // "Script-2".
    asset->name = "formula-" + std::to_string(++next_);
    asset->formula.formula = text;
    // keep_ holds the owning handle, so the plain pointer stays usable for as long as the fixture
    // lives.
    keep_.push_back(asset);
    return asset.get();
}

// Identifier and name differ on purpose of lookup: "stat-power" is the uniqueID and "power" the
// uniqueName. An empty formula text leaves the stat without a formula asset.
StatAsset* StatsTest::AddStat(const std::string& name, float baseValue, const std::string& formula) {
    auto asset = engine::MakeObject<StatAsset>();
    asset->uniqueID = "stat-" + name;
    asset->stat.uniqueName = name;
    // The first three letters, "pow" for "power"; shorter names are taken whole.
    asset->stat.shortName = name.substr(0, 3);
    asset->stat.title = Orvane::Localization::LocString("Title of " + name);
    asset->stat.baseValue = baseValue;
    if (!formula.empty()) asset->stat.formula = MakeFormula(formula);
    keep_.push_back(asset);
    stats_->stats.emplace_back(asset.get());
    return asset.get();
}

// The start value is a share of the bound stat: percent 0.8 with a stat of 100 starts at 80.
AttrAsset* StatsTest::AddAttr(const std::string& name, StatAsset* bound, float minValue, float percent) {
    auto asset = engine::MakeObject<AttrAsset>();
    asset->uniqueID = "attr-" + name;
    asset->attribute.uniqueName = name;
    asset->attribute.stat = bound;
    asset->attribute.minValue = minValue;
    asset->attribute.percent = percent;
    keep_.push_back(asset);
    attrs_->attributes.emplace_back(asset.get());
    return asset.get();
}

// The stack limit is left at the asset's default; tests that stack an effect raise it through the
// returned pointer.
StatusEffectAsset* StatsTest::AddEffect(const std::string& name, StatusEffect::Type type) {
    auto asset = engine::MakeObject<StatusEffectAsset>();
    asset->uniqueID = "stef-" + name;
    asset->statusEffect.uniqueName = name;
    asset->statusEffect.type = type;
    keep_.push_back(asset);
    effects_->statusEffects.emplace_back(asset.get());
    return asset.get();
}

Orvane::Core::IActionsList* StatsTest::Script(const std::vector<std::string>& labels, float wait) {
    engine::GameObject* go = engine::GameObject::CreateIn(engine.templateScene(), "Script-" + std::to_string(++next_));
    auto* list = go->AddComponent<Orvane::Core::IActionsList>();
    auto* actions = go->AddComponent<Orvane::Core::Actions>();
    actions->actionsList = list;
    // The wait goes in first, so every labelled call comes after it. Labels "a" and "b" with a
    // wait of 0.5 give wait, a, b; a wait of 0 or less adds no such action.
    if (wait > 0) {
        auto* waiting = go->AddComponent<Orvane::Core::ActionWait>();
        waiting->waitTime = wait;
        list->actions.emplace_back(waiting);
    }
    for (const std::string& label : labels) {
        auto* call = go->AddComponent<CallAction>();
        call->label = label;
        list->actions.emplace_back(call);
    }
    return list;
}

Stats* StatsTest::MakeStats(const std::string& name, const std::string& gid) {
    engine::GameObject* go = engine::GameObject::Create(name);
    auto* stats = go->AddComponent<Stats>();
    // Set only after AddComponent has returned. An empty gid keeps whatever the component already
    // has.
    if (!gid.empty()) stats->gid = gid;
    return stats;
}

void StatsTest::AddGlobal(const std::string& name, Orvane::Variables::DataType type, const engine::Value& value) {
    Orvane::Variables::SOVariable entry;
    entry.variable = Orvane::Variables::Variable(name, type, value, true);
    variables->variables.references.push_back(std::move(entry));
}

// dt is the time of one frame, so three frames of 0.1 advance 0.3 in all; zero frames do nothing.
void StatsTest::Step(int frames, double dt) {
    for (int i = 0; i < frames; ++i) engine.Step(dt);
}

namespace {
// TearDown runs once after the last test, which releases cached assets before static objects are
// destroyed at exit.
class ReleaseAssetsAtExit : public ::testing::Environment {
public:
    void TearDown() override { engine::AssetRegistry::ClearCache(); }
};
// Initialising this constant registers the environment before main runs the tests. GoogleTest
// takes ownership of the object, so it must not be deleted here.
const ::testing::Environment* const releaseAssets = ::testing::AddGlobalTestEnvironment(new ReleaseAssetsAtExit);
}  // namespace

}  // namespace stats_fixtures
