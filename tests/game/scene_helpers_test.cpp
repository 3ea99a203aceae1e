// Tests of the bus, the bus sound, the continue button, and the Kivo library: behaviour hooks,
// singletons, interface lookups, children and bounds, and the tools.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "game/bus.h"
#include "game/cloud_manager.h"
#include "game/save_ok.h"
#include "game/sound_bus_activate.h"
#include "game/utilities/game_object_extensions.h"
#include "game/utilities/kivo_behaviour.h"
#include "game/utilities/queue_provider.h"
#include "game/utilities/singleton.h"
#include "game/utilities/tools.h"
#include "game/wave_spawner2.h"
#include "tests/game/services_fixture.h"

namespace {

using namespace services_test;
using engine::Vector3;

// Runs the scene tests on the engine that ServicesTest builds anew for each of them: a test
// creates its own objects, lets time pass with Step, then reads object state, static counters and
// the captured log. Some of that state is static and outlives the engine, so the constructor
// resets the wave count, while the singleton and asset tests reset or restore what they change.
// The FormatTime and Base64 tests need no engine and stand outside this fixture.
class SceneHelpersTest : public ServicesTest {
protected:
    SceneHelpersTest() { WaveSpawner2::ResetCount(); }
};

// ---- small components ----------------------------------------------------------------------

TEST_F(SceneHelpersTest, TheBusLowersTheCountOfLivingEnemies) {
    WaveSpawner2::EnemiesAlive = 3;
    auto* bus = engine::GameObject::Create("Bus")->AddComponent<Bus>();
    bus->NMeDie();
    EXPECT_EQ(WaveSpawner2::EnemiesAlive, 2);
    // Sending by name must reach the same method as the direct call, so the count drops once more,
    // from 2 to 1.
    bus->gameObject()->SendMessage("NMeDie");  // as the scenes bind it
    EXPECT_EQ(WaveSpawner2::EnemiesAlive, 1);
}

TEST_F(SceneHelpersTest, SoundBusActivateSilencesTheTaggedBus) {
    auto* bus = engine::GameObject::Create("Bus");
    bus->SetTag("Bus");
    auto* sound = bus->AddComponent<engine::AudioSource>();
    auto* silencer = engine::GameObject::Create("Silencer")->AddComponent<SoundBusActivate>();
    Step();
    EXPECT_EQ(silencer->Bus.Get(), bus);
    EXPECT_EQ(silencer->audioSource.Get(), sound);
    // Only the AudioSource component is switched off; its object stays in the scene, so the tag
    // lookup above still has something to match.
    EXPECT_FALSE(sound->enabled());

    // Without a bus there is nothing to silence, and no failure.
    engine::Object::DestroyImmediate(bus);
    // The first bus was destroyed at once, not at the end of a frame, so this second component
    // cannot pick it up during its own step.
    auto* alone = engine::GameObject::Create("Alone")->AddComponent<SoundBusActivate>();
    Step();
    EXPECT_FALSE(alone->Bus);
    EXPECT_FALSE(alone->audioSource);
    EXPECT_EQ(log.Count(engine::LogType::Error) + log.Count(engine::LogType::Exception), 0);
}

TEST_F(SceneHelpersTest, TheContinueButtonFollowsTheCloudSaveOk) {
    struct Case {
        int saveOk;
        bool startsActive;
        bool shown;
    };
    // The rows cover hiding an active button, showing an inactive one and leaving a hidden one
    // hidden. Objects of earlier rows stay in the scene, which does no harm because each screen
    // holds its own button and only the current one is checked.
    for (const Case& c : {Case{0, true, false}, Case{1, false, true}, Case{0, false, false}}) {
        SCOPED_TRACE(c.saveOk);
        CloudManager::Client()->SetInt(CloudManager::SAVE_OK_KEY, c.saveOk);
        auto* button = engine::GameObject::Create("BtnContinue");
        button->SetActive(c.startsActive);
        auto* screen = engine::GameObject::Create("Start")->AddComponent<SaveOk>();
        // The reference has to be set before Step, when the component acts on the stored value.
        screen->BtnContinue = button;
        Step();
        EXPECT_EQ(button->activeSelf(), c.shown);
    }
}

// ---- Kivo behaviours and singletons --------------------------------------------------------

class Recorder : public Kivo::KivoBehaviour {
public:
    // Each hook appends its name, so the vector proves both the order of the calls and how often
    // each one came.
    void OnAwake() override { seen.push_back("awake"); }
    void OnStart() override { seen.push_back("start"); }
    void OnUpdate() override { seen.push_back("update"); }
    std::vector<std::string> seen;
};

TEST_F(SceneHelpersTest, KivoBehaviourForwardsTheLifecycle) {
    auto* r = engine::GameObject::Create("R")->AddComponent<Recorder>();
    // Awake runs inside AddComponent, before any frame has been stepped.
    EXPECT_EQ(r->seen, (std::vector<std::string>{"awake"}));
    // Start comes once, ahead of the first update, so two frames add three entries: start, update,
    // update.
    Step(2);
    EXPECT_EQ(r->seen, (std::vector<std::string>{"awake", "start", "update", "update"}));
}

// Passing the class to its own base template gives Score and Music separate stored instances.
class Score : public Kivo::Singleton<Score> {};
class Music : public Kivo::SingletonPersist<Music> {
public:
    // The stored instance is static and would otherwise carry over from one test to the next.
    static void Forget() { _instance.Reset(); }
};

TEST_F(SceneHelpersTest, SingletonFindsTheFirstInstanceAndKeepsIt) {
    // A failed lookup is not final: after this null answer, the later call still finds the object
    // made in between.
    EXPECT_EQ(Score::Instance(), nullptr);
    auto* first = engine::GameObject::Create("A")->AddComponent<Score>();
    engine::GameObject::Create("B")->AddComponent<Score>();
    EXPECT_EQ(Score::Instance(), first);
    first->gameObject()->SetActive(false);
    EXPECT_EQ(Score::Instance(), first);  // stored, not searched again
}

TEST_F(SceneHelpersTest, SingletonPersistKeepsTheFirstAcrossScenesAndRemovesLaterCopies) {
    Music::Forget();
    auto* first = engine::GameObject::Create("Music")->AddComponent<Music>();
    EXPECT_EQ(Music::Instance(), first);
    EXPECT_TRUE(first->gameObject()->scene()->isPersistent());

    auto* copy = engine::GameObject::Create("Music copy");
    copy->AddComponent<Music>();
    // A Ref turns empty once its object is destroyed, so it can be tested after the step, when the
    // raw pointer may no longer be used.
    engine::Ref<engine::GameObject> copyRef(copy);
    Step();
    EXPECT_FALSE(copyRef);
    EXPECT_EQ(Music::Instance(), first);
    // Leaves no static reference to an object of this test's engine behind.
    Music::Forget();
}

// ---- GameObjectExtensions -------------------------------------------------------------------

class IDamageable {
public:
    virtual ~IDamageable() = default;
    virtual int Points() const = 0;
};
// Crate and Barrel return different points, so a list of points shows which component was found
// and in what order.
class Crate : public engine::Behaviour, public IDamageable {
public:
    int Points() const override { return 1; }
};
class Barrel : public engine::Behaviour, public IDamageable {
public:
    int Points() const override { return 2; }
};

TEST_F(SceneHelpersTest, InterfacesAreFoundInComponentOrderAndOnlyOnActiveChildren) {
    auto* root = engine::GameObject::Create("Root");
    root->AddComponent<Barrel>();
    // Sits between the two matches and does not implement the interface, so the search has to pass
    // over it without ending there.
    root->AddComponent<engine::AudioSource>();
    root->AddComponent<Crate>();
    auto* active = engine::GameObject::Create("Active");
    active->transform()->SetParent(root->transform());
    active->AddComponent<Crate>();
    auto* hidden = engine::GameObject::Create("Hidden");
    hidden->transform()->SetParent(root->transform());
    hidden->AddComponent<Barrel>();
    hidden->SetActive(false);

    using Kivo::GameObjectExtensions;
    std::vector<int> points;
    for (IDamageable* d : GameObjectExtensions::GetInterfaces<IDamageable>(root)) points.push_back(d->Points());
    EXPECT_EQ(points, (std::vector<int>{2, 1}));
    EXPECT_EQ(GameObjectExtensions::GetInterface<IDamageable>(root)->Points(), 2);
    points.clear();
    for (IDamageable* d : GameObjectExtensions::GetInterfacesInChildren<IDamageable>(root))
        points.push_back(d->Points());
    // The root's own Barrel and Crate come first (2, 1), then the Crate of the active child (1).
    // The hidden child's Barrel would have added another 2.
    EXPECT_EQ(points, (std::vector<int>{2, 1, 1}));
    // The rule holds for the starting object too: an inactive one yields nothing, even though it
    // carries a Barrel itself.
    EXPECT_EQ(GameObjectExtensions::GetInterfaceInChildren<IDamageable>(hidden), nullptr);

    try {
        // Crate is present on the root, yet asking for it by concrete type is refused. The check
        // works at run time through an exception, so such a call still compiles.
        GameObjectExtensions::GetInterfaces<Crate>(root);
        FAIL() << "a concrete type was taken for an interface";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Specified type is not an interface!");
    }
}

// A renderer of a fixed world box.
class BoxRenderer : public engine::Renderer {
public:
    // Set directly by the test and independent of the transform, so the expected bounds can be
    // worked out by hand.
    engine::Bounds box;
    engine::Bounds bounds() const override { return box; }
};

TEST_F(SceneHelpersTest, ChildrenAreClearedAndBoundsStartFromTheOrigin) {
    auto* root = engine::GameObject::Create("Root");
    for (const char* name : {"A", "B", "C"})
        engine::GameObject::Create(name)->transform()->SetParent(root->transform());
    Kivo::GameObjectExtensions::ClearChildren(root->transform());
    EXPECT_EQ(root->transform()->childCount(), 3);  // gone at the end of the frame
    Step();
    EXPECT_EQ(root->transform()->childCount(), 0);

    // Bounds takes a centre and a full size, so this box runs from 9 to 11 on each axis.
    root->AddComponent<BoxRenderer>()->box = engine::Bounds({10, 10, 10}, {2, 2, 2});
    auto* child = engine::GameObject::Create("Child");
    child->transform()->SetParent(root->transform());
    child->AddComponent<BoxRenderer>()->box = engine::Bounds({-5, 0, 0}, {2, 2, 2});
    const engine::Bounds all = Kivo::GameObjectExtensions::GetGlobalBounds(root);
    // The child's box spans -6 to -4 in x and -1 to 1 in y and z, which supplies the minimum; the
    // root's box supplies the maximum of 11.
    EXPECT_EQ(all.min(), Vector3(-6, -1, -1));
    EXPECT_EQ(all.max(), Vector3(11, 11, 11));
    // One renderer away from the origin: the box still reaches back to it.
    const engine::Bounds one = Kivo::GameObjectExtensions::GetGlobalBounds(child);
    // The child's box alone ends at x = -4. The maximum is 0 because the origin is included from
    // the start, while y and z keep the box's own 1.
    EXPECT_EQ(one.max(), Vector3(0, 1, 1));
}

TEST_F(SceneHelpersTest, QueueProvidersGiveTheirLists) {
    auto* go = engine::GameObject::Create("Queues");
    EXPECT_TRUE(go->AddComponent<Kivo::QueueProvider>()->GetPrefabs().empty());
    auto* more = go->AddComponent<AdditionnalQueueProvider>();
    more->addPrefabList = {engine::Ref<engine::GameObject>(go)};
    // Calling through the base pointer proves that the list comes from a virtual override, as
    // callers that know only QueueProvider need.
    Kivo::QueueProvider* asBase = more;
    ASSERT_EQ(asBase->GetPrefabs().size(), 1u);
    EXPECT_EQ(asBase->GetPrefabs()[0].Get(), go);
}

// ---- Tools -----------------------------------------------------------------------------------

TEST(KivoTools, FormatTime) {
    // Milliseconds are cut off, not rounded: 59.9999 stays at 59.999 and never shows as a full
    // minute. Minutes do not roll over into hours, so 6000.25 s gives 100 minutes, and a negative
    // time gets one leading sign.
    const std::vector<std::pair<double, std::string>> cases = {
        {75.5, "01:15.500"}, {59.9999, "00:59.999"},  {0, "00:00.000"},      {59.9999f, "00:59.999"},
        {3600, "60:00.000"}, {6000.25, "100:00.250"}, {-75.5, "-01:15.500"}, {0.0005, "00:00.000"},
    };
    for (const auto& [seconds, text] : cases) EXPECT_EQ(Kivo::Tools::FormatTime(seconds), text) << seconds;
}

TEST(KivoTools, Base64) {
    // One leftover byte needs two padding signs, two need one, and three need none. The last case
    // passes its length explicitly, since a zero byte would otherwise end the string before it
    // began.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", ""},        {"f", "Zg=="},          {"fo", "Zm8="},
        {"foo", "Zm9v"}, {"foobar", "Zm9vYmFy"}, {std::string("\0\xff", 2), "AP8="}};
    for (const auto& [bytes, text] : cases) {
        EXPECT_EQ(Kivo::Tools::EncodeBase64(bytes), text);
        std::string back;
        EXPECT_TRUE(Kivo::Tools::DecodeBase64(text, back));
        EXPECT_EQ(back, bytes);
    }
    std::string ignored;
    // In order: a length that is not a multiple of four, a character outside the alphabet, a
    // single symbol whose six bits cannot hold a byte, padding followed by more data, and a symbol
    // after a padding sign.
    for (const char* bad : {"Zm9", "Zm9v!A==", "Z===", "Zg==Zg==", "Zg=a"})
        EXPECT_FALSE(Kivo::Tools::DecodeBase64(bad, ignored)) << bad;
}

struct Progress {
    int level = 0;
    std::string name;
    std::vector<float> times;
    Vector3 spawn;
    // One member list serves both saving and loading. The names become the JSON keys, so renaming
    // one here means values stored under the old name are no longer matched.
    template <class V> void Reflect(V& v) {
        v("level", level);
        v("name", name);
        v("times", times);
        v("spawn", spawn);
    }
};

TEST_F(SceneHelpersTest, ToolsSaveAndLoadThroughThePreferenceStore) {
    Progress saved{7, "bus", {1.5f, 2.25f}, {1, 2, 3}};
    Kivo::Tools::Save("progress", saved);
    std::string json;
    // The store holds the JSON as base64 text, so it is decoded before the field is looked for.
    ASSERT_TRUE(Kivo::Tools::DecodeBase64(engine::PlayerPrefs::GetString("progress"), json));
    EXPECT_NE(json.find("\"name\":\"bus\""), std::string::npos) << json;

    const Progress loaded = Kivo::Tools::Load<Progress>("progress");
    EXPECT_EQ(loaded.level, 7);
    EXPECT_EQ(loaded.name, "bus");
    // Both values are exact in binary, so they can be compared for equality after the trip through
    // text.
    EXPECT_EQ(loaded.times, (std::vector<float>{1.5f, 2.25f}));
    EXPECT_EQ(loaded.spawn, Vector3(1, 2, 3));

    int count = 42;
    Kivo::Tools::Save("count", count);
    EXPECT_EQ(Kivo::Tools::Load<int>("count"), 42);

    // Nothing stored, or something that is not ours: a default value, and an error for the latter.
    EXPECT_EQ(Kivo::Tools::Load<Progress>("missing").level, 0);
    // Checked before the bad values go in: a missing key must give its default without logging an
    // error.
    EXPECT_EQ(log.Count(engine::LogType::Error), 0);
    engine::PlayerPrefs::SetString("progress", "not base64!");
    EXPECT_EQ(Kivo::Tools::Load<Progress>("progress").name, "");
    // This value decodes properly and is well-formed JSON, but level holds text where an int is
    // wanted. It therefore fails at a later stage than the previous value, which is not base64 at
    // all.
    engine::PlayerPrefs::SetString("progress", Kivo::Tools::EncodeBase64("{\"level\": \"seven\"}"));
    EXPECT_EQ(Kivo::Tools::Load<Progress>("progress").level, 0);
    // One error for each of the two unreadable values.
    EXPECT_EQ(log.Count(engine::LogType::Error), 2);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "Tools.Load(\"progress\")"));
}

TEST_F(SceneHelpersTest, ToolsBroadcastToEveryObjectAndDeactivateAtTheEndOfTheFrame) {
    WaveSpawner2::EnemiesAlive = 10;
    auto* root = engine::GameObject::Create("Bus");
    root->AddComponent<Bus>();
    auto* child = engine::GameObject::Create("Trailer");
    child->transform()->SetParent(root->transform());
    child->AddComponent<Bus>();
    engine::GameObject::Create("Tree");
    Kivo::Tools::BroadcastMessageToAll("NMeDie");
    // Bus and Trailer each get the message exactly once, 10 - 2 = 8. If the parent also passed it
    // down to its child, the count would be lower. Tree has no receiver and is simply passed over.
    EXPECT_EQ(WaveSpawner2::EnemiesAlive, 8);
    Kivo::Tools::BroadcastMessageToAll("NoSuchMethod", engine::Value(3));
    EXPECT_EQ(log.Count(engine::LogType::Error), 0);

    // Deactivated after this frame's routines, not at once.
    auto* host = root->GetComponent<Bus>();
    // The routine runs on the parent's component, so its host stays active when the child is
    // switched off.
    host->StartCoroutine(Kivo::Tools::DeactivateGameObjectPhysic(child));
    EXPECT_TRUE(child->activeSelf());
    Step();
    EXPECT_FALSE(child->activeSelf());
    Kivo::Tools::QualitySwitch(2);
}

TEST_F(SceneHelpersTest, ToolsCopyTemplatesFromResourcesLoadingEachOnce) {
    // The asset root is global, so it is kept here and put back at the end for the tests that
    // follow.
    const fs::path previousRoot = engine::AssetRegistry::Root();
    const fs::path root = folder.path() / "assets";
    fs::create_directories(root / "Resources" / "Props");
    // The resource name "Props/Crate" leaves out both the Resources folder and the file ending,
    // which the lookup has to supply.
    std::ofstream(root / "Resources" / "Props" / "Crate.prefab.json")
        << R"({"format": "busdefense-scene/1", "objects": [{"id": 1, "name": "Crate", "tag": "Turret"}]})";
    engine::AssetRegistry::SetRoot(root);
    engine::GameObject::Create("Level");  // copies go into the active scene

    engine::GameObject* a = Kivo::Tools::InstantiateFromResource("Props/Crate");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->name, "Crate(Clone)");
    EXPECT_TRUE(a->activeInHierarchy());
    // Checked with count first, because operator[] would itself insert an empty entry for a
    // missing name.
    ASSERT_TRUE(Kivo::Tools::preloads.count("Props/Crate"));
    engine::GameObject* kept = Kivo::Tools::preloads["Props/Crate"].Get();
    engine::GameObject* b = Kivo::Tools::InstantiateFromResource("Props/Crate");
    EXPECT_NE(a, b);
    // The second copy is a new object, but the stored template is still the same one, so it was
    // not loaded again.
    EXPECT_EQ(Kivo::Tools::preloads["Props/Crate"].Get(), kept);
    // Only the two copies are found; the stored template carries the same tag but must not turn up
    // in searches of the scene.
    EXPECT_EQ(engine::GameObject::FindGameObjectsWithTag("Turret").size(), 2u);
    EXPECT_EQ(Kivo::Tools::InstantiateFromResource("Props/Nothing"), nullptr);

    engine::AssetRegistry::SetRoot(previousRoot);
}

TEST_F(SceneHelpersTest, ToolsGiveTheScreenAreaOfAWorldBox) {
    EXPECT_EQ(Kivo::Tools::BoundsToScreenRect(engine::Bounds({0, 0, 0}, {2, 2, 2})).width, 0);  // no main camera
    auto* go = engine::GameObject::Create("Main");
    go->SetTag("MainCamera");
    go->transform()->SetPosition({0, 0, -10});
    go->AddComponent<engine::Camera>();
    const engine::Rect r = Kivo::Tools::BoundsToScreenRect(engine::Bounds({0, 0, 0}, {2, 2, 2}));
    // The box lies straight ahead of the camera, so its rectangle is centred on the screen: 960
    // and 540 are the halves of 1920 by 1080.
    EXPECT_NEAR(r.x + r.width / 2, 960, 1e-2);
    EXPECT_NEAR(r.y + r.height / 2, 540, 1e-2);
    EXPECT_GT(r.width, 0);
    // A cube seen face on covers as many pixels across as down, so the screen's aspect ratio must
    // not stretch the result.
    EXPECT_NEAR(r.width, r.height, 1e-2);
}

}  // namespace
