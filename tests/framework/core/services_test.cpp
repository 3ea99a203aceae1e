// The shared plumbing: services, the named-event bus, hooks, stable ids, the stored map,
// settings assets, the layered time scale and the tree.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>

#include "core_fixtures.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/serialization/asset_registry.h"
#include "engine/serialization/json_fields.h"
#include "framework/core/action_dispatch_event.h"
#include "framework/core/databases.h"
#include "framework/core/event_dispatch_manager.h"
#include "framework/core/global_id.h"
#include "framework/core/hooks.h"
#include "framework/core/serializable_dictionary.h"
#include "framework/core/time_manager.h"
#include "framework/core/tree_node.h"

using namespace Orvane::Core;
using fixtures::TestService;

namespace {

// Exercises the shared runtime services against a live engine: singletons are created or found in
// scenes, named events reach their listeners, hooks cache components, and ids, maps and settings
// assets are stored and loaded. Most tests build game objects, call a service and then read the
// fixture's log or the engine's clock to see the effect. Several services keep static or
// process-wide state, such as the creation counter, the debug flag and the asset root, so the
// tests reset or restore what they change. The time data and tree tests at the end use no fixture.
class ServicesTest : public fixtures::RuntimeTest {};

// ---- Singleton ----------------------------------------------------------------------------

TEST_F(ServicesTest, SingletonIsCreatedOnceAsAPersistentNamedObject) {
    // The counter is static and keeps its value between tests, so it starts again from zero here.
    TestService::created = 0;
    TestService::SHOW_DEBUG = true;
    TestService* first = TestService::Instance();
    // Switched off before the first assertion, so that a failure cannot leave the flag on for
    // later tests.
    TestService::SHOW_DEBUG = false;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->gameObject()->name, "Tests.Core.TestService(singleton)");
    EXPECT_TRUE(first->gameObject()->scene()->isPersistent());
    EXPECT_EQ(first->onCreateCalls, 1);
    EXPECT_TRUE(log.Contains(engine::LogType::Info,
                             "[Singleton] Creating an instance of Tests.Core.TestService with DontDestroyOnLoad"));
    EXPECT_EQ(TestService::Instance(), first);
    EXPECT_EQ(TestService::created, 1);

    // Destroyed: the next request makes a new one.
    engine::Object::DestroyImmediate(first->gameObject());
    // The destroyed instance must not be handed out again; the creation count of 2 proves that a
    // fresh one was made.
    TestService* second = TestService::Instance();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(TestService::created, 2);
}

TEST_F(ServicesTest, SingletonFoundInTheScenesIsUsedAsItIs) {
    TestService::created = 0;
    TestService::SHOW_DEBUG = true;
    auto* a = engine::GameObject::Create("A")->AddComponent<TestService>();
    auto* b = engine::GameObject::Create("B")->AddComponent<TestService>();
    // With two candidates in the scenes the first one is used and the situation is only logged,
    // not treated as an error.
    EXPECT_EQ(TestService::Instance(), a);
    EXPECT_TRUE(log.Contains(engine::LogType::Info, "[Singleton] Multiple instances of a singleton gameObject 'A'"));
    EXPECT_EQ(TestService::created, 0);  // found ones get no OnCreate and stay in their scene
    EXPECT_FALSE(a->gameObject()->scene()->isPersistent());

    engine::Object::DestroyImmediate(a->gameObject());
    log.Clear();
    EXPECT_EQ(TestService::Instance(), b);
    EXPECT_TRUE(log.Contains(engine::LogType::Info, "[Singleton] Using instance already created 'B'"));
    TestService::SHOW_DEBUG = false;
    log.Clear();
    engine::Object::DestroyImmediate(b->gameObject());
    // No instance is left, so this call creates one. With the flag on it would log the creation
    // message, which makes the empty log a real check.
    TestService::Instance();
    EXPECT_EQ(log.Count(engine::LogType::Info), 0);  // quiet without SHOW_DEBUG
}

TEST_F(ServicesTest, SingletonWhoseAwakeAsksForItselfIsMadeOnce) {
    fixtures::SelfAskingService* s = fixtures::SelfAskingService::Instance();
    ASSERT_NE(s, nullptr);
    // Awake runs while the instance is still being created. A nested request has to return that
    // same object, or a second one would be made.
    EXPECT_EQ(s->seenInAwake, s);
    EXPECT_EQ(detail::FindLoadedComponents(fixtures::SelfAskingService::StaticType()).size(), 1u);
}

// ---- named events -------------------------------------------------------------------------

TEST_F(ServicesTest, EventNamesAreNormalised) {
    const std::vector<std::pair<std::string, std::string>> names = {{"  Boss Dead \t", "boss-dead"},
                                                                    {"boss-dead", "boss-dead"},
                                                                    {"BOSS DEAD", "boss-dead"},
                                                                    {"a  b", "a--b"},
                                                                    {"", ""},
                                                                    {"my-event", "my-event"}};
    // Outer blanks are trimmed, letters lowered, and each inner space becomes its own hyphen, so
    // "a  b" keeps two.
    for (const auto& [in, out] : names) EXPECT_EQ(EventDispatchManager::NormalizeName(in), out) << in;

    EventDispatchManager* bus = EventDispatchManager::Instance();
    engine::GameObject* listener = engine::GameObject::Create("Listener");
    engine::GameObject* invoker = engine::GameObject::Create("Invoker");
    std::vector<std::string> got;
    bus->Subscribe("boss-dead", listener, "First",
                   [&](engine::GameObject* who) { got.push_back("first " + who->name); });
    // The same listener may subscribe twice under different keys, and the other spelling of the
    // name still reaches the same event.
    bus->Subscribe("Boss Dead", listener, "Second",
                   [&](engine::GameObject* who) { got.push_back("second " + who->name); });
    bus->Dispatch("  Boss Dead ", invoker);
    // Listeners are called in the order in which they subscribed.
    EXPECT_EQ(got, (std::vector<std::string>{"first Invoker", "second Invoker"}));

    got.clear();
    bus->Unsubscribe("BOSS-DEAD", listener, "First");  // removes exactly that listener
    bus->Dispatch("boss-dead", invoker);
    EXPECT_EQ(got, std::vector<std::string>{"second Invoker"});

    bus->Dispatch("nobody listens", invoker);  // creates its empty dispatcher, nothing else
    // The map is keyed by the normalised name, not by the text that was passed in.
    EXPECT_TRUE(bus->events.count("nobody-listens"));
}

TEST_F(ServicesTest, DispatchEventActionSendsTheListTarget) {
    engine::GameObject* invoker = engine::GameObject::Create("Invoker");
    engine::GameObject* go = engine::GameObject::Create("List");
    auto* dispatch = go->AddComponent<ActionDispatchEvent>();
    // Left unnormalised on purpose: the subscriber below uses "door-open", so the two meet only if
    // the action's name is normalised on the way.
    dispatch->eventName = "Door Open";
    Actions* a = MakeActions("Actions", {dispatch});
    engine::GameObject* received = nullptr;
    EventDispatchManager::Instance()->Subscribe("door-open", [&](engine::GameObject* who) { received = who; });
    a->ExecuteWithTarget(invoker);
    // The listener receives the target given to ExecuteWithTarget, not the object that carries the
    // action.
    EXPECT_EQ(received, invoker);
}

// ---- hooks --------------------------------------------------------------------------------

TEST_F(ServicesTest, HookInstanceIsTheLastCreatedAndCachesItsComponents) {
    EXPECT_EQ(HookPlayer::Instance(), nullptr);
    engine::GameObject* p1 = engine::GameObject::Create("P1");
    auto* h1 = p1->AddComponent<HookPlayer>();
    auto* h2 = engine::GameObject::Create("P2")->AddComponent<HookPlayer>();
    EXPECT_EQ(HookPlayer::Instance(), h2);
    // Each hook type has its own current instance, so creating player hooks leaves the camera's
    // empty.
    EXPECT_EQ(HookCamera::Instance(), nullptr);

    EXPECT_EQ(h1->Get<fixtures::StepAction>(), nullptr);  // none: not cached, looked for again
    auto* step = p1->AddComponent<fixtures::StepAction>();
    EXPECT_EQ(h1->Get<fixtures::StepAction>(), step);
    // Asking by interface finds the same component but is cached under its own type, which makes
    // the two entries counted below.
    EXPECT_EQ(h1->Get<IAction>(), step);
    EXPECT_EQ(h1->components.size(), 2u);
    engine::Object::DestroyImmediate(step);
    // The cache still had an entry for this type, so a destroyed component must be recognised and
    // not returned.
    EXPECT_EQ(h1->Get<fixtures::StepAction>(), nullptr);

    engine::Object::DestroyImmediate(h2->gameObject());
    EXPECT_EQ(HookPlayer::Instance(), nullptr);  // the last one is gone: no fallback to older hooks
}

// ---- GlobalID -----------------------------------------------------------------------------

class SavedThing : public GlobalID {
    ENGINE_OBJECT(SavedThing, GlobalID)
};
ENGINE_DEFINE_TYPE(SavedThing, "Tests.Core.SavedThing") {}

TEST_F(ServicesTest, GlobalIdIsGeneratedOnceAndKept) {
    auto* fresh = engine::GameObject::Create("Fresh")->AddComponent<SavedThing>();
    // Lower-case hexadecimal digits in groups of 8, 4, 4, 4 and 12.
    static const std::regex FORMAT("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$");
    EXPECT_TRUE(std::regex_match(fresh->GetID(), FORMAT)) << fresh->GetID();
    std::string id = fresh->GetID();
    // Validation may run many times on one object and must not replace an id that is already set,
    // or saved data would no longer match it.
    fresh->OnValidate();
    EXPECT_EQ(fresh->GetID(), id);
    EXPECT_NE(engine::GameObject::Create("Other")->AddComponent<SavedThing>()->GetID(), id);

    // An authored id (set before the object wakes) survives creation.
    engine::GameObject* stored = engine::GameObject::Create("Stored");
    // A component added to an inactive object does not wake until the object is activated, which
    // leaves time to set gid before an id would be generated.
    stored->SetActive(false);
    auto* kept = stored->AddComponent<SavedThing>();
    kept->gid = "from-the-scene";
    stored->SetActive(true);
    EXPECT_EQ(kept->GetID(), "from-the-scene");
}

// ---- SerializableDictionaryBase -------------------------------------------------------------

struct StoredMap {
    SerializableDictionaryBase<int, std::string> map;
    // One visitor serves both reading and writing, so the name given here is the JSON key in both
    // directions.
    template <class V> void Reflect(V& v) { v("map", map); }
};

TEST_F(ServicesTest, StoredMapLoadsFromParallelArrays) {
    StoredMap record;
    // This entry is there to be lost: loading replaces the contents and does not merge into them.
    record.map.Add(9, "old");
    // Traced in order: 3 gets "a", 5 gets "b", then the second 3 has no value and overwrites "a"
    // with the empty default.
    engine::FromJsonText(record, R"({"map": {"keys": [3, 5, 3], "values": ["a", "b"]}})");
    // keys[i] -> values[i]; a missing value is the default; a repeated key keeps its last value.
    EXPECT_EQ(record.map.Count(), 2);
    EXPECT_EQ(record.map.Get(3), "");
    EXPECT_EQ(record.map.Get(5), "b");
    EXPECT_FALSE(record.map.ContainsKey(9));
    // The two arrays only carry data during loading and saving; afterwards the map alone holds the
    // entries.
    EXPECT_TRUE(record.map.keys.empty());
    EXPECT_TRUE(record.map.values.empty());
    EXPECT_THROW(record.map.Get(4), std::out_of_range);
    // Add refuses a key that exists, while Set below puts in a key without having to check first.
    EXPECT_THROW(record.map.Add(5, "again"), std::invalid_argument);

    record.map.Set(1, "one");
    // Keys come out in ascending order, not in the order of insertion: 1 was added last and is
    // written first.
    EXPECT_EQ(engine::ToJsonText(record), R"({"map":{"keys":[1,3,5],"values":["one","","b"]}})");
    EXPECT_EQ(record.map.Count(), 3);  // writing leaves the map as it was

    StoredMap empty;
    EXPECT_EQ(engine::ToJsonText(empty), R"({"map":{"keys":[],"values":[]}})");
}

// ---- settings assets ----------------------------------------------------------------------

TEST_F(ServicesTest, AssetFilenameIsTheBareClassName) {
    EXPECT_EQ(IDatabase::GetAssetFilename("Orvane.Core.DatabaseGeneral", false), "DatabaseGeneral");
    EXPECT_EQ(IDatabase::GetAssetFilename("Orvane.Core.DatabaseGeneral", true), "DatabaseGeneral.asset");
    // Only the part after the last dot counts, so a nested class drops its outer class as well.
    EXPECT_EQ(IDatabase::GetAssetFilename("A.B.Outer.Nested", false), "Nested");
    EXPECT_EQ(IDatabase::GetAssetFilename("Plain", true), "Plain.asset");
    // The resource path carries no extension, although the stored file ends in .asset.json.
    EXPECT_EQ(IDatabase::ResourcePathOf(DatabaseGeneral::StaticType()), "Orvane/Databases/DatabaseGeneral");
}

TEST_F(ServicesTest, ShippedSettingsAssetsLoad) {
    // Passing true means load only: a missing asset gives null and not an empty default, so a
    // non-null result proves that the file was found.
    DatabaseGeneral* general = IDatabase::LoadDatabase<DatabaseGeneral>(true);
    ASSERT_NE(general, nullptr) << "assets/Resources/Orvane/Databases/DatabaseGeneral.asset.json";
    EXPECT_EQ(DatabaseGeneral::Load(), general);
    EXPECT_NE(IDatabase::LoadDatabase<DatabaseQuickstart>(true), nullptr);
    EXPECT_NE(IDatabase::LoadDatabase<DatabaseFeedback>(true), nullptr);
    EXPECT_NE(dynamic_cast<DataProviderDefault*>(general->GetDataProvider()), nullptr);  // the default provider
    EXPECT_EQ(log.Count(engine::LogType::Error), 0);
}

TEST_F(ServicesTest, SettingsAssetsFromResourcesOrAnEmptyDefault) {
    namespace fs = std::filesystem;
    // The process id keeps test processes that run at the same time out of each other's
    // directories.
    fs::path root = fs::temp_directory_path() / ("orvane-databases-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "Resources/Orvane/Databases");
    // The temporary stream is destroyed at the end of this statement, so the file is flushed and
    // closed before anything loads it.
    std::ofstream(root / "Resources/Orvane/Databases/DatabaseGeneral.asset.json")
        << R"({"format": "busdefense-asset/1", "type": "Orvane.Core.DatabaseGeneral", "saveScenes": false, "toolbarPositionX": 3})";
    fs::path previous = engine::AssetRegistry::Root();
    engine::AssetRegistry::SetRoot(root);
    // Assets already loaded from the previous root would otherwise be returned in place of the new
    // files.
    engine::AssetRegistry::ClearCache();

    DatabaseGeneral* general = DatabaseGeneral::Load();
    ASSERT_NE(general, nullptr);
    EXPECT_FALSE(general->saveScenes);
    EXPECT_EQ(general->toolbarPositionX, 3);
    EXPECT_EQ(general->toolbarPositionY, 10);  // left out: default
    // A repeated load returns the same object, so changes made through one pointer are seen by all
    // holders.
    EXPECT_EQ(DatabaseGeneral::Load(), general);

    engine::ObjectPtr<DatabaseGeneral> copy = IDatabase::LoadDatabaseCopy<DatabaseGeneral>();
    ASSERT_TRUE(copy);
    EXPECT_NE(copy.get(), general);
    // Changing the copy must not reach the shared asset, whose flag is still false from the file.
    copy->saveScenes = true;
    EXPECT_FALSE(general->saveScenes);

    // Missing: none when only loading, else the same empty default every time.
    EXPECT_EQ(IDatabase::LoadDatabase<DatabaseQuickstart>(true), nullptr);
    DatabaseQuickstart* fallback = DatabaseQuickstart::Load();
    ASSERT_NE(fallback, nullptr);
    // The default is kept after it is first made, so callers share one object even when no file
    // exists.
    EXPECT_EQ(DatabaseQuickstart::Load(), fallback);
    EXPECT_EQ(general->GetDataProvider(), nullptr);  // no provider asset here
    auto provider = engine::MakeObject<DataProviderDefault>();
    general->ChangeDataProvider(provider.get());
    // Null is ignored: the provider set just before stays in place.
    general->ChangeDataProvider(nullptr);
    EXPECT_EQ(general->GetDataProvider(), provider.get());

    engine::AssetRegistry::SetRoot(previous);
    // Cleared again after the root is restored, so that later tests do not get objects from the
    // temporary directory.
    engine::AssetRegistry::ClearCache();
    fs::remove_all(root);
    EXPECT_EQ(log.Count(engine::LogType::Error), 0);
}

// ---- TimeManager --------------------------------------------------------------------------

TEST_F(ServicesTest, SmallestLayerSetsTheTimeScaleAndThePhysicsStep) {
    TimeManager* time = TimeManager::Instance();
    ASSERT_NE(time, nullptr);
    EXPECT_EQ(time->gameObject()->name, "Orvane.Core.TimeManager(singleton)");
    time->SetTimeScale(0.5f, 0);
    time->SetTimeScale(0.2f, 1);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.2f);
    // The physics step follows the scale from a base of 0.02: 0.02 * 0.2 = 0.004, and 0.02 * 0.5 =
    // 0.01 further down.
    EXPECT_FLOAT_EQ(engine::Time::fixedDeltaTime(), 0.004f);
    time->SetTimeScale(1.0f, 1);
    // Layer 1 has gone back to 1, so layer 0 with its 0.5 is now the smallest.
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.5f);
    EXPECT_FLOAT_EQ(engine::Time::fixedDeltaTime(), 0.01f);
    time->SetTimeScale(3.0f, 0);
    time->SetTimeScale(2.0f, 1);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 2.0f);  // layers may also speed time up
}

TEST_F(ServicesTest, SmoothTimeScaleEasesOverItsDurationAndStallsAtZero) {
    TimeManager* time = TimeManager::Instance();
    engine.Step(0.02);
    // Eases layer 0 to a scale of 0 over 1 second of game time.
    time->SetSmoothTimeScale(0.0f, 1.0f, 0);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);  // no immediate change
    std::vector<float> scales;
    // Ten steps cover at most 0.2 game seconds of the 1-second ease, so it is still under way when
    // the loop ends.
    for (int i = 0; i < 10; ++i) {
        engine.Step(0.02);
        scales.push_back(engine::Time::timeScale());
    }
    // Equal neighbours are allowed; only a rise would be wrong.
    for (size_t i = 1; i < scales.size(); ++i) EXPECT_LE(scales[i], scales[i - 1]);
    EXPECT_LT(scales.back(), 1.0f);

    // Zero scale: the game clock stands still, so a smooth change made now never progresses.
    time->SetTimeScale(0.0f, 0);
    time->SetSmoothTimeScale(1.0f, 0.5f, 0);
    // One real second is twice the requested duration, so an ease that ran on real time would have
    // finished.
    for (int i = 0; i < 50; ++i) engine.Step(0.02);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_LE(engine::Time::fixedDeltaTime(), 0.0001f);  // the engine's shortest step

    // Once the clock runs again the ease completes at its target.
    time->SetTimeScale(1.0f, 0);
    time->SetSmoothTimeScale(0.25f, 0.2f, 0);
    // Enough even at the slowest: 40 * 0.02 = 0.8 real seconds at a scale of 0.25 or more give at
    // least the 0.2 game seconds needed.
    for (int i = 0; i < 40; ++i) engine.Step(0.02);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.25f);
}

TEST(TimeDataTest, SmoothStepBetweenFromAndTo) {
    engine::Engine engine;
    engine.Step(1.0);  // game clock 1
    // The arguments are target, starting value, duration and start time, in that order. A duration
    // of zero gives the target at once, with no division by zero.
    EXPECT_FLOAT_EQ(TimeManager::TimeData(0.3f, 1, 0, 0).Get(), 0.3f);
    EXPECT_FLOAT_EQ(TimeManager::TimeData(0, 1, 2, 0).Get(), 0.5f);  // half way: s = 0.5
    // s = 3 * 0.25^2 - 2 * 0.25^3 = 0.15625, and moving from 1 towards 0 by that much leaves
    // 0.84375.
    EXPECT_FLOAT_EQ(TimeManager::TimeData(0, 1, 4, 0).Get(), 0.84375f);  // t = 0.25: s = 0.15625
    EXPECT_FLOAT_EQ(TimeManager::TimeData(0, 1, 0.5f, 0).Get(), 0.0f);  // past the end
    EXPECT_FLOAT_EQ(TimeManager::TimeData(0, 1, 1, 2).Get(), 1.0f);  // not started
}

// ---- TreeNode -----------------------------------------------------------------------------

TEST(TreeNodeTest, ChildrenMoveBetweenParentsAndPrintDepthFirst) {
    auto root = std::make_shared<TreeNode<int>>("root", 0);
    // AddChild returns the child, so a node can be made and kept in one statement.
    auto a = root->AddChild(std::make_shared<TreeNode<int>>("a", 1));
    auto b = root->AddChild(std::make_shared<TreeNode<int>>("b", 2));
    auto c = a->AddChild(std::make_shared<TreeNode<int>>("c", 3));
    // One leading space per level, and a node's whole subtree is printed before its next sibling.
    EXPECT_EQ(TreeNode<int>::BuildString(*root), "root\n a\n  c\n b\n");
    EXPECT_EQ(root->GetChild("a").GetChild("c").GetData(), 3);

    b->AddChild(c);  // moves out of a
    EXPECT_FALSE(a->HasChild("c"));
    // The parent link has to follow the move, or it would still point to a.
    EXPECT_EQ(c->parent(), b.get());
    EXPECT_EQ(root->ToString(), "root\n a\n b\n  c\n");

    // Ids are unique among the children of one parent, and b already holds a "c".
    EXPECT_THROW(b->AddChild(std::make_shared<TreeNode<int>>("c", 9)), std::invalid_argument);
    EXPECT_THROW(root->GetChild("zzz"), std::out_of_range);
    // root is an ancestor of c through b. Accepting it would close a cycle, in which a depth-first
    // walk would never end.
    EXPECT_THROW(c->AddChild(root), std::invalid_argument);
}

}  // namespace
