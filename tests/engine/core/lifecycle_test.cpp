// Callback order of behaviours through load, creation, deactivation and destruction.
#include <gtest/gtest.h>

#include "engine/core/debug.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "tests/support/lifecycle_recorder.h"

using namespace engine;
using testing_support::Recorder;

namespace testing_support {
ENGINE_DEFINE_TYPE(Recorder, "Tests.Recorder") {}
}  // namespace testing_support

namespace {

// The copy is taken before the clear, so each call hands back just the callbacks since the
// previous call. Binding to a reference instead would empty the result as well.
std::vector<std::string> TakeLog() {
    auto out = Recorder::Log();
    Recorder::Log().clear();
    return out;
}

// The type also serves as one with no instances in the FindObjectOfType check at the end.
class Quiet : public Behaviour {};  // overrides nothing: never visited per frame

class LifecycleTest : public ::testing::Test {
protected:
    // The log is static, so entries from one test would otherwise leak into the next. SetUp runs
    // after the engine member is constructed, so anything recorded by that point is dropped too.
    void SetUp() override { Recorder::Log().clear(); }
    Engine engine;
};

TEST_F(LifecycleTest, ObjectsOfALoadedSceneAwakeBeforeTheNotificationAndStartNextFrame) {
    // A is listed before its child B, and the expected logs follow that order in each phase. C is
    // in the builder only to show that it adds no entries.
    SceneManager::RegisterScene("LifecycleLoad", [](Scene& s) {
        GameObject* a = GameObject::CreateIn(&s, "A");
        a->AddComponent<Recorder>();
        GameObject* b = GameObject::CreateIn(&s, "B");
        b->transform()->SetParent(a->transform());
        b->AddComponent<Recorder>();
        GameObject* c = GameObject::CreateIn(&s, "C", false);  // inactive: nothing until activated
        c->AddComponent<Recorder>();
    });
    // The listener writes to the same log as the behaviours, so its place in the list proves that
    // the Awake calls came first.
    Connection key = SceneManager::sceneLoaded().AddListener(
        [](Scene* s, LoadSceneMode) { Recorder::Log().push_back("loaded " + s->name()); });
    SceneManager::LoadScene("LifecycleLoad");
    EXPECT_TRUE(TakeLog().empty());  // loads take effect at the end of the frame
    engine.Step(0.02);
    // Awake and OnEnable run as a pair per object: A gets both before B gets its Awake.
    EXPECT_EQ(TakeLog(),
              (std::vector<std::string>{"A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable", "loaded LifecycleLoad"}));
    // Both Start calls come before the first FixedUpdate, and from there the callbacks are grouped
    // by phase, not by object. A step of 0.02 gives one FixedUpdate per behaviour.
    engine.Step(0.02);
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"A.Start", "B.Start", "A.FixedUpdate", "B.FixedUpdate", "A.Update",
                                                   "B.Update", "A.LateUpdate", "B.LateUpdate"}));
    SceneManager::sceneLoaded().RemoveListener(key);

    GameObject* c = GameObject::Find("C");
    EXPECT_EQ(c, nullptr);  // Find sees active objects only
}

TEST_F(LifecycleTest, ObjectCreatedDuringUpdateAwakesAtOnceAndStartsBeforeItsFirstUpdate) {
    GameObject* a = GameObject::Create("A");
    auto* rec = a->AddComponent<Recorder>();
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"A.Awake", "A.OnEnable"}));
    // The hook clears itself after one run. Otherwise the second Step would create another N and
    // its Awake would turn up in the second log.
    rec->onUpdate = [](Recorder& self) {
        GameObject* n = GameObject::Create("N");
        n->AddComponent<Recorder>();
        self.onUpdate = nullptr;
    };
    // N wakes in the middle of A's Update but gets no LateUpdate in this frame, although it is
    // already enabled. It joins the frame callbacks only after its Start in the next Step.
    engine.Step(0.02);
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"A.Start", "A.FixedUpdate", "A.Update", "N.Awake", "N.OnEnable",
                                                   "A.LateUpdate"}));
    engine.Step(0.02);
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"N.Start", "A.FixedUpdate", "N.FixedUpdate", "A.Update", "N.Update",
                                                   "A.LateUpdate", "N.LateUpdate"}));
}

TEST_F(LifecycleTest, DeactivationDisablesTheSubtreeAndReactivationEnablesWithoutAwakeOrStart) {
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    b->transform()->SetParent(a->transform());
    a->AddComponent<Recorder>();
    b->AddComponent<Recorder>();
    engine.Step(0.02);
    TakeLog();
    // SetActive takes effect at once, so the log is checked without a Step. B keeps its own flag
    // and only its state in the hierarchy changes, which is why activeSelf stays true. The parent
    // is disabled before the child.
    a->SetActive(false);
    EXPECT_FALSE(b->activeInHierarchy());
    EXPECT_TRUE(b->activeSelf());
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"A.OnDisable", "B.OnDisable"}));
    engine.Step(0.02);
    EXPECT_TRUE(TakeLog().empty());  // inactive objects get no frame callbacks
    a->SetActive(true);
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"A.OnEnable", "B.OnEnable"}));
    engine.Step(0.02);
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"A.FixedUpdate", "B.FixedUpdate", "A.Update", "B.Update",
                                                   "A.LateUpdate", "B.LateUpdate"}));
}

TEST_F(LifecycleTest, ObjectFirstActivatedLaterAwakesThen) {
    GameObject* a = GameObject::Create("A");
    // Deactivating first matters: on an active object AddComponent runs Awake immediately, as the
    // creation test above shows.
    a->SetActive(false);
    a->AddComponent<Recorder>();
    EXPECT_TRUE(TakeLog().empty());
    a->SetActive(true);
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"A.Awake", "A.OnEnable"}));
}

TEST_F(LifecycleTest, DisabledBehaviourAwakesButStartsOnlyWhenEnabled) {
    GameObject* a = GameObject::Create("A");
    a->SetActive(false);
    auto* r = a->AddComponent<Recorder>();
    // The component has to be disabled while its object is still inactive. On an active object,
    // OnEnable would already have run inside AddComponent.
    r->SetEnabled(false);
    a->SetActive(true);
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"A.Awake"}));
    engine.Step(0.02);
    EXPECT_TRUE(TakeLog().empty());
    // The log is read only after the Step, so the expectation fixes OnEnable before Start but not
    // whether it ran inside SetEnabled.
    r->SetEnabled(true);
    engine.Step(0.02);
    EXPECT_EQ(TakeLog(),
              (std::vector<std::string>{"A.OnEnable", "A.Start", "A.FixedUpdate", "A.Update", "A.LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrameChildrenFirst) {
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    b->transform()->SetParent(a->transform());
    auto* ra = a->AddComponent<Recorder>();
    b->AddComponent<Recorder>();
    engine.Step(0.02);
    TakeLog();
    // The raw pointers a and b must not be used after the Step that destroys the objects. The Ref
    // handles can still be queried then, and they report null.
    Ref<GameObject> refA(a), refB(b);
    ra->onUpdate = [&](Recorder&) {
        Object::Destroy(a);
        EXPECT_TRUE(refA);  // still alive until the end of the frame
    };
    // Destroy is called in A's Update, yet both objects still finish the frame, including B's
    // Update. Teardown then runs child first, the reverse of the order for deactivation, with
    // OnDisable directly before OnDestroy for each object.
    engine.Step(0.02);
    EXPECT_EQ(TakeLog(),
              (std::vector<std::string>{"A.FixedUpdate", "B.FixedUpdate", "A.Update", "B.Update", "A.LateUpdate",
                                        "B.LateUpdate", "B.OnDisable", "B.OnDestroy", "A.OnDisable", "A.OnDestroy"}));
    EXPECT_FALSE(refA);
    EXPECT_FALSE(refB);
    EXPECT_EQ(refA.Get(), nullptr);
    engine.Step(0.02);
    EXPECT_TRUE(TakeLog().empty());
}

TEST_F(LifecycleTest, DestroyingAComponentAloneLeavesItsObject) {
    GameObject* a = GameObject::Create("A");
    auto* r = a->AddComponent<Recorder>();
    Ref<Recorder> ref(r);
    // Only the last entry is compared, because the log was not emptied and still holds the earlier
    // callbacks, such as Awake. The object itself survives, so a stays usable after the Step.
    Object::Destroy(r);
    engine.Step(0.02);
    auto log = TakeLog();
    EXPECT_EQ(log.back(), "A.OnDestroy");
    EXPECT_FALSE(ref);
    EXPECT_EQ(a->GetComponent<Recorder>(), nullptr);
    EXPECT_NE(a->transform(), nullptr);
}

TEST_F(LifecycleTest, OnlyOverridersAreVisitedEachFrame) {
    // Sizes are compared with this starting value, so the test does not depend on what the engine
    // already has in the list. Ten Quiet components add nothing and one Recorder adds one, without
    // a Step.
    size_t before = engine.UpdateListSize();
    for (int i = 0; i < 10; ++i) GameObject::Create("q")->AddComponent<Quiet>();
    EXPECT_EQ(engine.UpdateListSize(), before);
    GameObject::Create("r")->AddComponent<Recorder>();
    EXPECT_EQ(engine.UpdateListSize(), before + 1);
}

TEST_F(LifecycleTest, QuitCallsOnApplicationQuitThenDestroys) {
    GameObject::Create("A")->AddComponent<Recorder>();
    engine.Step(0.02);
    TakeLog();
    // Quit tears the objects down before it returns, so no Step follows it.
    engine.Quit();
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"A.OnApplicationQuit", "A.OnDisable", "A.OnDestroy"}));
    EXPECT_TRUE(engine.isQuitting());
}

TEST_F(LifecycleTest, SingleLoadUnloadsTheOldSceneAndKeepsPersistentObjects) {
    SceneManager::RegisterScene("LifecycleOne",
                                [](Scene& s) { GameObject::CreateIn(&s, "One")->AddComponent<Recorder>(); });
    SceneManager::RegisterScene("LifecycleTwo",
                                [](Scene& s) { GameObject::CreateIn(&s, "Two")->AddComponent<Recorder>(); });
    SceneManager::LoadScene("LifecycleOne");
    engine.Step(0.02);
    GameObject* keeper = GameObject::Create("Keeper");
    keeper->AddComponent<Recorder>();
    // Keeper is created while LifecycleOne is loaded and has to be marked before the next load, or
    // it could go with that scene.
    Object::DontDestroyOnLoad(keeper);
    engine.Step(0.02);
    TakeLog();
    std::vector<std::string> unloaded;
    // The listener holds a reference to the local vector, so it must be removed before the test
    // body ends. The engine outlives that vector.
    Connection key = SceneManager::sceneUnloaded().AddListener([&](Scene* s) { unloaded.push_back(s->name()); });
    SceneManager::LoadScene("LifecycleTwo");
    engine.Step(0.02);
    SceneManager::sceneUnloaded().RemoveListener(key);
    // One and Keeper still get their frame callbacks in this Step, so only the last four entries
    // are compared. They show One fully torn down before Two wakes, and no OnDisable for Keeper.
    auto log = TakeLog();
    // The new scene is built before the old one goes, so a failed build would leave it in place.
    std::vector<std::string> tail(log.end() - 4, log.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"One.OnDisable", "One.OnDestroy", "Two.Awake", "Two.OnEnable"}));
    EXPECT_EQ(unloaded, (std::vector<std::string>{"LifecycleOne"}));
    EXPECT_NE(GameObject::Find("Keeper"), nullptr);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "LifecycleTwo");
}

TEST_F(LifecycleTest, UnknownSceneNameIsRefused) {
    LogCapture capture;
    // The name was never registered, so the call returns null straight away and reports an error
    // through the log, with no Step needed.
    EXPECT_EQ(SceneManager::LoadSceneAsync("../../etc/passwd"), nullptr);
    EXPECT_TRUE(capture.Contains(LogType::Error, "couldn't be loaded"));
}

}  // namespace

namespace {

TEST_F(LifecycleTest, FindObjectsOfTypeSearchesLoadedScenesIncludingThePersistentOne) {
    GameObject* a = GameObject::Create("A");
    a->AddComponent<Recorder>();
    GameObject* b = GameObject::Create("B");
    b->AddComponent<Recorder>();
    Object::DontDestroyOnLoad(b);
    GameObject* c = GameObject::Create("C");
    c->AddComponent<Recorder>();
    c->SetActive(false);
    // The default search counts A and the persistent B. Passing true adds the inactive C, giving
    // three.
    EXPECT_EQ(FindObjectsOfType<Recorder>().size(), 2u);
    EXPECT_EQ(FindObjectsOfType<Recorder>(true).size(), 3u);
    // With two active matches, the one in the ordinary scene is returned ahead of the persistent
    // one.
    EXPECT_EQ(FindObjectOfType<Recorder>()->gameObject(), a);
    EXPECT_EQ(FindObjectOfType<Quiet>(), nullptr);
}

}  // namespace
