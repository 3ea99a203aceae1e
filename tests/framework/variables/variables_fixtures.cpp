// The shared fixtures of the variables tests.
#include "tests/framework/variables/variables_fixtures.h"

#include <cstdlib>

#include "engine/assets/player_prefs.h"
#include "engine/serialization/asset_registry.h"
#include "framework/core/databases.h"
#include "framework/variables/value_text.h"
#include "framework/variables/variables_manager.h"

namespace variables_fixtures {

using namespace Orvane::Variables;

namespace {
// Where resource lookup finds the database; a cached asset under this key answers the lookup.
constexpr const char* DATABASE_KEY = "Resources/Orvane/Databases/DatabaseVariables.asset.json";
}  // namespace

// Subscribes under receiver_ and appends "global " plus the reported name. The callback keeps a
// bare pointer to this recorder, so the recorder must stay alive for as long as a change can still
// be raised.
void EventRecorder::Global(const std::string& name) {
    VariablesManager::events.SetOnChangeGlobal(
        receiver_, [this](const std::string& n) { seen.push_back("global " + n); }, name);
}

void EventRecorder::Local(engine::GameObject* object, const std::string& name) {
    VariablesManager::events.SetOnChangeLocal(
        receiver_, [this](const std::string& n) { seen.push_back("local " + n); }, object, name);
}

void EventRecorder::List(engine::GameObject* object) {
    // Builds one callback per label, so adding and removing share a format: adding 3 to an empty
    // list reads "add 0 null -> 3". The inner lambda copies the label pointer, which is fine for
    // literals.
    auto record = [this](const char* what) {
        return [this, what](int index, const engine::Value& previous, const engine::Value& next) {
            seen.push_back(std::string(what) + " " + std::to_string(index) + " " + ValueText(previous) + " -> " +
                           ValueText(next));
        };
    };
    VariablesManager::events.StartListenListAdd(receiver_, record("add"), object);
    VariablesManager::events.StartListenListRmv(receiver_, record("remove"), object);
}

// Events and the register of locals are static and would carry over from the previous test, so
// they are emptied before anything here creates objects. The database is registered last, before
// the test body can look up a global.
VariablesTest::VariablesTest() {
    Orvane::Core::SaveLoadManager::ResetStaticState();
    VariablesManager::events = VariablesEvents();
    LocalVariables::REGISTER.clear();
    engine::PlayerPrefs::Open(folder.path());
    auto* general = Orvane::Core::DatabaseGeneral::Load();
    // Kept so that the destructor can put the setting back after the override below.
    previousSaveScenes_ = general->saveScenes;
    // The tests' objects live in the default scene, which a scene restore would replace.
    general->saveScenes = false;
    database = engine::MakeObject<DatabaseVariables>();
    engine::AssetRegistry::Register(DATABASE_KEY, database);
}

VariablesTest::~VariablesTest() {
    Orvane::Core::DatabaseGeneral::Load()->saveScenes = previousSaveScenes_;
    // Drops the test database, so that the next lookup reads the game's file again.
    engine::AssetRegistry::ClearCache();
    Orvane::Core::SaveLoadManager::ResetStaticState();
    engine::PlayerPrefs::Close();
}

// Entries are appended in call order with no check for a name already present.
void VariablesTest::AddGlobal(const std::string& name, DataType type, const engine::Value& value, bool save) {
    SOVariable entry;
    entry.variable = Variable(name, type, value, save);
    database->variables.references.push_back(std::move(entry));
}

// The order of references follows the order of variables; an empty vector gives a component
// without references.
LocalVariables* VariablesTest::MakeLocals(const std::string& objectName, const std::vector<Variable>& variables) {
    auto* go = engine::GameObject::Create(objectName);
    auto* locals = go->AddComponent<LocalVariables>();
    for (const Variable& v : variables) {
        auto* holder = go->AddComponent<MBVariable>();
        holder->variable = Variable(v);
        locals->references.emplace_back(holder);
    }
    return locals;
}

ListVariables* VariablesTest::MakeList(const std::string& objectName, DataType type,
                                       const std::vector<engine::Value>& values) {
    auto* go = engine::GameObject::Create(objectName);
    auto* list = go->AddComponent<ListVariables>();
    list->type = type;
    for (const engine::Value& value : values) {
        auto* holder = go->AddComponent<MBVariable>();
        // List elements carry no name because they are told apart by position: values[2] becomes
        // references[2]. Each holder repeats the list's type and is marked to be saved.
        holder->variable = Variable("", type, value, true);
        list->references.emplace_back(holder);
    }
    return list;
}

}  // namespace variables_fixtures

namespace variables_fixtures {
namespace {

// Cached assets are let go before static destruction: the cache can outlive the engine's
// object registry at exit.
class ReleaseAssetsAtExit : public ::testing::Environment {
public:
    // GoogleTest calls this after the last test, while main is still running.
    void TearDown() override { engine::AssetRegistry::ClearCache(); }
};

// Registered during static initialisation, before the tests run. GoogleTest takes ownership of the
// environment, so it must not be deleted here.
const ::testing::Environment* const releaseAssets = ::testing::AddGlobalTestEnvironment(new ReleaseAssetsAtExit);

}  // namespace
}  // namespace variables_fixtures
