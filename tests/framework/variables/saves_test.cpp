// Tests of the variables as save participants, through the save/load manager and the
// preference store: the stored records, the values and events after a load, lists that do not
// save, assets saved by path, and records handed over by destroyed components.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "engine/assets/player_prefs.h"
#include "engine/serialization/asset_registry.h"
#include "framework/variables/global_variables_manager.h"
#include "framework/variables/variables_manager.h"
#include "tests/framework/variables/variables_fixtures.h"

namespace {

using namespace Orvane::Variables;
using namespace variables_fixtures;
using engine::Value;
using Position = ListVariables::Position;

constexpr const char* LOCAL_ID = "0123abcd-0000-4000-8000-000000000001";
constexpr const char* LIST_ID = "0123abcd-0000-4000-8000-000000000002";

// The stored JSON of one variable with a Number or String live value and every other holder at
// its default.
std::string Stored(const std::string& name, int type, const std::string& str, const std::string& num) {
    return R"({"name":")" + name + R"(","save":true,"type":)" + std::to_string(type) +
           R"(,"tags":0,"varStr":{"value":")" + str + R"("},"varNum":{"value":)" + num +
           R"(},"varBol":{"value":false},"varCol":{"value":{"r":1.0,"g":1.0,"b":1.0,"a":1.0}},)"
           R"("varVc2":{"value":{"x":0.0,"y":0.0}},"varVc3":{"value":{"x":0.0,"y":0.0,"z":0.0}},)"
           R"("varTxt":{"value":null},"varSpr":{"value":null},"varObj":{"value":null}})";
}

struct OtherRecord : Orvane::Core::Serializable<OtherRecord> {
    int value = 0;
    template <class V> void Reflect(V& v) { v("value", value); }
};

class VariablesSavesTest : public VariablesTest {
protected:
    // Scene components get their identifier before they wake, as a loaded scene gives it.
    template <class T> T* WithId(T* component, const char* id) {
        engine::GameObject* go = component->gameObject();
        go->SetActive(false);
        component->gid = id;
        go->SetActive(true);
        return component;
    }
};

TEST_F(VariablesSavesTest, EveryScopeSavesAndLoadsThroughTheManager) {
    AddGlobal("Money", DataType::Number, 200.0f);
    AddGlobal("Name", DataType::String, "bus");
    AddGlobal("Unsaved", DataType::Number, 1.0f, false);
    AddGlobal("Target", DataType::GameObject, Value());
    LocalVariables* locals = MakeLocals(
        "Enemy", {Variable("hp", DataType::Number, 150.0f, true), Variable("seen", DataType::Number, 0.0f, false)});
    locals->gid = LOCAL_ID;
    ListVariables* list = MakeList("Bag", DataType::Number, {1.0f});
    list->gid = LIST_ID;
    GlobalVariablesManager::InitializeOnLoad();
    Step();  // the locals and the list register before their first frame

    VariablesManager::SetGlobal("Money", 350.0f);
    VariablesManager::SetGlobal("Unsaved", 2.0f);
    VariablesManager::SetLocal(locals->gameObject(), "hp", 90.0f);
    list->Push(2.0f, Position::Last);
    Saves()->Save(0);
    Step();  // the frame's commit

    EXPECT_EQ(engine::PlayerPrefs::GetString("gamedata:00:variables:global"),
              R"({"variables":[)" + Stored("Money", 2, "", "350.0") + "," + Stored("Name", 1, "bus", "0.0") + "]}");
    EXPECT_EQ(engine::PlayerPrefs::GetString(std::string("gamedata:00:variables:local:") + LOCAL_ID),
              R"({"variables":[)" + Stored("hp", 2, "", "90.0") + "]}");
    const std::string listRecord = engine::PlayerPrefs::GetString(std::string("gamedata:00:variables:list:") + LIST_ID);
    EXPECT_NE(listRecord.find(R"("varNum":{"value":1.0})"), std::string::npos) << listRecord;
    EXPECT_NE(listRecord.find(R"("varNum":{"value":2.0})"), std::string::npos) << listRecord;

    // Everything changes after the save; the load brings the saved values back.
    VariablesManager::SetGlobal("Money", 1.0f);
    VariablesManager::SetGlobal("Name", "car");
    VariablesManager::SetLocal(locals->gameObject(), "hp", 1.0f);
    VariablesManager::SetLocal(locals->gameObject(), "seen", 5.0f);
    VariablesManager::ListClear(list);
    list->Push(9.0f, 0);

    auto* listener = engine::GameObject::Create("Listener");
    EventRecorder events(listener);
    events.Global("Money");
    events.Global("Name");
    events.Global("Unsaved");
    events.Local(locals->gameObject(), "hp");
    events.Local(locals->gameObject(), "seen");
    events.List(list->gameObject());

    bool loaded = false;
    Saves()->Load(0, [&] { loaded = true; });
    ASSERT_TRUE(loaded);
    EXPECT_EQ(VariablesManager::GetGlobal("Money").Get<float>(), 350.0f);
    EXPECT_EQ(VariablesManager::GetGlobal("Name").Get<std::string>(), "bus");
    EXPECT_EQ(VariablesManager::GetGlobal("Unsaved").Get<float>(), 1.0f);  // reset, not loaded
    EXPECT_EQ(VariablesManager::GetLocal(locals->gameObject(), "hp").Get<float>(), 90.0f);
    EXPECT_EQ(VariablesManager::GetLocal(locals->gameObject(), "seen").Get<float>(), 0.0f);
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->Get(0)->Get<float>(), 1.0f);
    EXPECT_EQ(list->Get(1)->Get<float>(), 2.0f);

    // Loaded values announce themselves; reset values do not. The list was reset to its
    // reference (one element) before its record replaced it, element by element.
    // (Participants of equal priority load in no promised order: each scope is checked alone.)
    std::vector<std::string> globalEvents, localEvents, listEvents;
    for (const std::string& e : events.seen)
        (e.rfind("global", 0) == 0 ? globalEvents : e.rfind("local", 0) == 0 ? localEvents : listEvents).push_back(e);
    EXPECT_EQ(globalEvents, (std::vector<std::string>{"global Money", "global Name"}));
    EXPECT_EQ(localEvents, (std::vector<std::string>{"local hp"}));
    EXPECT_EQ(listEvents, (std::vector<std::string>{"remove 0 1 -> null", "add 0 null -> 1", "add 1 null -> 2"}));
}

TEST_F(VariablesSavesTest, AListThatDoesNotSaveIsLeftAloneByALoad) {
    ListVariables* list = MakeList("Bag", DataType::Number, {1.0f});
    list->gid = LIST_ID;
    Step();
    Saves()->Save(0);
    Step();

    list->save = false;
    list->Push(5.0f, Position::Last);
    EventRecorder events(list->gameObject());
    events.List(list->gameObject());
    auto record = std::make_shared<DatabaseVariables::Container>();
    record->variables.emplace_back(std::make_shared<Variable>("x", DataType::Number, 7.0f, true));
    list->OnLoad(record);
    EXPECT_EQ(list->count(), 2);
    EXPECT_TRUE(events.seen.empty());
    // A list that does not save hands over an empty record.
    auto saved = std::dynamic_pointer_cast<DatabaseVariables::Container>(list->GetSaveData());
    ASSERT_TRUE(saved);
    EXPECT_TRUE(saved->variables.empty());
}

TEST_F(VariablesSavesTest, TexturesAndSpritesComeBackAsTheSameAsset) {
    engine::ObjectPtr<engine::Texture2D> texture = engine::MakeObject<engine::Texture2D>(4, 4);
    engine::ObjectPtr<engine::Sprite> sprite = engine::Sprite::Create(texture.get(), engine::Rect(0, 0, 4, 4));
    engine::AssetRegistry::Register("textures/variables-test.png", texture);
    engine::AssetRegistry::Register("sprites/variables-test.asset.json", sprite);
    engine::ObjectPtr<engine::Texture2D> unregistered = engine::MakeObject<engine::Texture2D>(1, 1);

    AddGlobal("Picture", DataType::Texture2D, Value());
    AddGlobal("Icon", DataType::Sprite, Value());
    AddGlobal("Scratch", DataType::Texture2D, Value());
    VariablesManager::SetGlobal("Picture", texture.get());
    VariablesManager::SetGlobal("Icon", sprite.get());
    VariablesManager::SetGlobal("Scratch", unregistered.get());
    Saves()->Save(0);
    Step();

    const std::string stored = engine::PlayerPrefs::GetString("gamedata:00:variables:global");
    EXPECT_NE(stored.find(R"("varTxt":{"value":{"asset":"textures/variables-test.png"}})"), std::string::npos)
        << stored;
    EXPECT_NE(stored.find(R"("varSpr":{"value":{"asset":"sprites/variables-test.asset.json"}})"), std::string::npos)
        << stored;

    VariablesManager::SetGlobal("Picture", Value());
    Saves()->Load(0);
    EXPECT_EQ(VariablesManager::GetGlobal("Picture").GetObject(), texture.get());
    EXPECT_EQ(VariablesManager::GetGlobal("Icon").GetObject(), sprite.get());
    // A texture made at run time has no path: it cannot come back.
    EXPECT_TRUE(VariablesManager::GetGlobal("Scratch").IsNone());
}

TEST_F(VariablesSavesTest, ADestroyedComponentHandsItsValuesToItsSuccessor) {
    LocalVariables* locals = MakeLocals("Enemy", {Variable("hp", DataType::Number, 150.0f, true)});
    WithId(locals, LOCAL_ID);
    Step();
    VariablesManager::SetLocal(locals->gameObject(), "hp", 42.0f);
    engine::Object::Destroy(locals->gameObject());
    Step();
    EXPECT_EQ(LocalVariables::REGISTER.count(LOCAL_ID), 0u);

    // The same object again, as a reloaded scene makes it.
    LocalVariables* again = WithId(MakeLocals("Enemy", {Variable("hp", DataType::Number, 150.0f, true)}), LOCAL_ID);
    EventRecorder events(again->gameObject());
    events.Local(again->gameObject(), "hp");
    Step();
    EXPECT_EQ(VariablesManager::GetLocal(again->gameObject(), "hp").Get<float>(), 42.0f);
    EXPECT_EQ(events.seen, (std::vector<std::string>{"local hp"}));
}

TEST_F(VariablesSavesTest, RecordsAreCheckedBeforeTheyAreUsed) {
    AddGlobal("Money", DataType::Number, 200.0f);
    AddGlobal("Hidden", DataType::Number, 3.0f, false);
    GlobalVariablesManager* globals = GlobalVariablesManager::Instance();
    LocalVariables* locals = MakeLocals("Enemy", {Variable("hp", DataType::Number, 150.0f, true)});
    EXPECT_THROW(globals->OnLoad(std::make_shared<OtherRecord>()), engine::InvalidCastError);
    EXPECT_THROW(locals->OnLoad(std::make_shared<OtherRecord>()), engine::InvalidCastError);
    locals->OnLoad(nullptr);

    // Unknown names, and variables that do not save, keep their values.
    auto record = std::make_shared<DatabaseVariables::Container>();
    record->variables.emplace_back(std::make_shared<Variable>("Ghost", DataType::Number, 1.0f, true));
    record->variables.emplace_back(std::make_shared<Variable>("Hidden", DataType::Number, 9.0f, true));
    record->variables.emplace_back(std::make_shared<Variable>("Money", DataType::String, "typed over", true));
    globals->OnLoad(record);
    EXPECT_FALSE(VariablesManager::ExistsGlobal("Ghost"));
    EXPECT_EQ(VariablesManager::GetGlobal("Hidden").Get<float>(), 3.0f);
    // The stored record replaces the whole variable, type included.
    EXPECT_EQ(VariablesManager::GetGlobalType("Money"), DataType::String);

    // A record that lists the live variables themselves changes nothing and says nothing.
    EventRecorder events(locals->gameObject());
    events.Local(locals->gameObject(), "hp");
    locals->OnLoad(locals->GetSaveData());
    EXPECT_TRUE(events.seen.empty());
}

// ---- the game's own database ---------------------------------------------------------------

TEST(GameVariablesDatabase, DefinesEveryProgressValueAsANumber) {
    engine::AssetRegistry::ClearCache();
    engine::LogCapture log;
    DatabaseVariables* database = DatabaseVariables::Load();
    ASSERT_NE(database, nullptr);
    EXPECT_EQ(log.Count(engine::LogType::Error), 0);
    // The level's running state (bus health, wave number, the game speed chosen) starts afresh with
    // every level; every other global is progress and goes into the save: the 168 values the cloud
    // mirrors and the level's prices, reward and bus health at full repair.
    const std::set<std::string> perLevel = {"Bus-Life", "Wave", "GameSpeed"};
    std::map<std::string, float> globals;
    for (const SOVariable& reference : database->GetGlobalVariables()->references) {
        EXPECT_EQ(reference.variable.dataType(), DataType::Number) << reference.variable.name;
        EXPECT_EQ(reference.variable.save, !perLevel.count(reference.variable.name)) << reference.variable.name;
        EXPECT_TRUE(globals.emplace(reference.variable.name, reference.variable.varNum.value).second)
            << reference.variable.name;
    }
    EXPECT_EQ(globals.size(), 168u + 7u);
    for (const char* level :
         {"Bus-Life", "Wave", "GameSpeed", "Bus-LifeMax", "Price-Cannon", "Price-Gun", "Reward-Money"})
        EXPECT_TRUE(globals.count(level)) << level;
    const std::pair<const char*, float> samples[] = {
        {"Language", 1},
        {"Money", 200},
        {"Bank", 1000},
        {"MoneyBase", 100},
        {"NmeLife", 150},
        {"Dammage-Biker", 100},
        {"Teen_Male-Unlock", 1},
        {"GRADE-ADD", 1},
        {"ItemRepair", 2},
        {"Unlock-Map2", 0},
        {"Unlock-Map56", 0},
        {"DMGbase-GhilieSuit", 50},
        // Where the cloud rows read one name and write another, the written name exists.
        {"Dammage-Sheriff", 15},
        {"Scout_Female-Unlock", 0},
        {"Tank-USA-Unlock", 0},
        {"Militarry-Female-Amelio", 0},
    };
    for (const auto& [name, value] : samples) {
        ASSERT_TRUE(globals.count(name)) << name;
        EXPECT_EQ(globals[name], value) << name;
    }
    for (const char* readOnly : {"Dammage-sheriff", "Scout_Female", "Tank_USA-Unlock", "Military-Female-Amelio"})
        EXPECT_FALSE(globals.count(readOnly)) << readOnly;
    engine::AssetRegistry::ClearCache();
}

}  // namespace

namespace {

// The keys the store holds under a profile's prefix.
std::vector<std::string> KeysOf(const std::string& prefix) {
    std::vector<std::string> keys;
    const std::string references = engine::PlayerPrefs::GetString(prefix + "key-references");
    for (size_t at = references.find('"' + prefix); at != std::string::npos;
         at = references.find('"' + prefix, at + 1)) {
        const size_t end = references.find('"', at + 1);
        const std::string key = references.substr(at + 1, end - at - 1);
        if (engine::PlayerPrefs::HasKey(key)) keys.push_back(key);
    }
    return keys;
}

TEST_F(VariablesSavesTest, ComponentsWithNothingToSaveWriteNoRecordAndLeaveNothingBehindWhenDestroyed) {
    AddGlobal("Money", DataType::Number, 200.0f);
    GlobalVariablesManager::InitializeOnLoad();
    LocalVariables* keeper = MakeLocals("Keeper", {Variable("hp", DataType::Number, 5.0f, true)});
    keeper->gid = LOCAL_ID;
    Step();
    // Enemies come and go by the hundred: their variables are not saved ones.
    for (int wave = 0; wave < 3; ++wave) {
        std::vector<LocalVariables*> enemies;
        for (int i = 0; i < 40; ++i)
            enemies.push_back(MakeLocals("Enemy", {Variable("seen", DataType::Number, 0.0f, false)}));
        enemies.push_back(MakeLocals("Empty", {}));
        Step();
        Saves()->Save(0);
        for (LocalVariables* enemy : enemies) engine::Object::Destroy(enemy->gameObject());
        Step();
        Saves()->Save(0);
        Step();
        EXPECT_EQ(KeysOf("gamedata:00:"),
                  (std::vector<std::string>{std::string("gamedata:00:variables:local:") + LOCAL_ID,
                                            "gamedata:00:variables:global"}))
            << "wave " << wave;
        EXPECT_EQ(Saves()->data->size(), 2u) << "wave " << wave;
    }
    // One that saves keeps its last record after its destruction, as before.
    engine::Object::Destroy(keeper->gameObject());
    Step();
    Saves()->Save(0);
    Step();
    EXPECT_TRUE(engine::PlayerPrefs::HasKey(std::string("gamedata:00:variables:local:") + LOCAL_ID));
}

TEST_F(VariablesSavesTest, AfterTheActiveProfileIsDeletedTheGlobalsRegisterAgainAndAreSavedOnceMore) {
    AddGlobal("Money", DataType::Number, 200.0f);
    GlobalVariablesManager::InitializeOnLoad();
    Step();
    Saves()->Save(1);
    Step();
    ASSERT_TRUE(engine::PlayerPrefs::HasKey("gamedata:01:variables:global"));

    Saves()->DeleteProfile(1);
    Saves()->Save(1);  // right after the delete nothing is registered
    Step();
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("gamedata:01:variables:global"));

    VariablesManager::SetGlobal("Money", 75.0f);  // the game goes on ...
    Saves()->Save(1);  // ... and its progress is saved again
    Step();
    EXPECT_NE(engine::PlayerPrefs::GetString("gamedata:01:variables:global").find(R"("varNum":{"value":75.0})"),
              std::string::npos);
}

}  // namespace
