// Object lifetime and references (Ref, deferred and delayed Destroy, misuse), component and
// object queries (bases, interfaces, Find, the tag index), and scenes as owners of their objects.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <set>
#include <stdexcept>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/core/debug.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"

using namespace engine;

namespace {

// Counts the callbacks that tell whether an object was brought to life or torn down.
class Probe : public Behaviour {
public:
    // The counters are static, so one total covers the probes of a whole test and outlives any
    // single engine. Tests run in one process, so each test that reads them has to start from zero
    // first.
    static inline int awakes = 0;
    static inline int destroys = 0;
    void Awake() override { ++awakes; }
    void OnDestroy() override { ++destroys; }
};

// Component queries must match interfaces that are not Objects as well as abstract bases.
struct IDamageable {
    // Has no engine base, so a query for it can't go through the Object hierarchy and has to find
    // it from the component's real type.
    virtual ~IDamageable() = default;
    virtual int Armor() const = 0;
};
// Abstract, so no component has exactly this type; a query for Action can succeed only by matching
// a derived class such as Jump or Dash.
class Action : public Behaviour {
public:
    virtual int Cost() const = 0;
};
class Jump : public Action {
public:
    int Cost() const override { return 1; }
};
// With two polymorphic bases, the IDamageable part of a Dash need not sit at the Dash's own
// address. The tests therefore compare query results with static_cast<IDamageable*>(dash).
class Dash : public Action, public IDamageable {
public:
    int Cost() const override { return 2; }
    int Armor() const override { return 5; }
};

// Removes a listener from a global event when the test ends, even after a failed assertion.
template <class... A> struct ScopedListener {
    // Held by reference, so the event must outlive the listener object. Declare a ScopedListener
    // after the locals its callback captures: locals are destroyed in reverse order, so the
    // callback is removed before the data it writes to.
    Event<A...>& event;
    // Filled from the AddListener call in the same braces. A copy of this struct would hold the
    // same key and remove it a second time, so build it in place and don't pass it by value.
    Connection key;
    ~ScopedListener() { event.RemoveListener(key); }
};

// gtest builds a new fixture for each test, so each one gets its own Engine. SetUp runs after that
// engine is constructed, which keeps counts from an earlier test or from engine start-up out of
// the results.
class ObjectTest : public ::testing::Test {
protected:
    void SetUp() override { Probe::awakes = Probe::destroys = 0; }
    Engine engine;
};

// Creates a root first and then moves it under the parent. Tests that check traversal order rely
// on children being visited in the order of these calls.
GameObject* Child(std::string_view name, GameObject* parent) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetParent(parent->transform());
    return go;
}

// ---- Ref and Destroy ----------------------------------------------------------------------

TEST_F(ObjectTest, DestroyedObjectReadsAsAliveUntilTheFrameEndsThenEveryRefReadsAsNone) {
    // The raw pointer may be used only up to the Step below, where the object dies. After that the
    // test reads through the Refs and looks up by name.
    GameObject* go = GameObject::Create("Doomed");
    Ref<GameObject> ref(go);
    Ref<Transform> transformRef(go->transform());
    ASSERT_TRUE(ref);
    EXPECT_EQ(ref.Get(), go);
    EXPECT_FALSE(ref == nullptr);

    Object::Destroy(go);
    Object::Destroy(go);  // twice in one frame: one destruction
    // Destroy has only queued the object so far, so the Ref, the object's own flag and the search
    // by name must all still agree that it is alive.
    EXPECT_TRUE(ref);
    EXPECT_FALSE(go->IsDestroyed());
    EXPECT_EQ(GameObject::Find("Doomed"), go);

    engine.Step(0.02);
    EXPECT_FALSE(ref);
    EXPECT_EQ(ref.Get(), nullptr);
    EXPECT_TRUE(ref == nullptr);
    // Called by its full name so that the returned pointer can be checked without being
    // dereferenced.
    EXPECT_EQ(ref.operator->(), nullptr);
    EXPECT_FALSE(transformRef);  // components die with their object
    EXPECT_TRUE(ref.IsSet());  // it still names the dead object
    EXPECT_EQ(GameObject::Find("Doomed"), nullptr);
}

TEST_F(ObjectTest, InstanceIdsAreNeverReusedAndOldRefsNeverReadNewObjects) {
    // Collects the first object's id plus three per round (object, Transform, Probe), so 30001
    // different ids by the end. insert().second turns false at the first repeat.
    std::unordered_set<int> ids;
    GameObject* first = GameObject::Create("first");
    Ref<GameObject> oldest(first);
    ids.insert(first->GetInstanceID());
    Object::Destroy(first);
    // Kills the first object before the loop, so oldest has to read as none from round 0 onwards,
    // whatever is created later.
    engine.Step(0.02);

    Ref<GameObject> previous;
    for (int i = 0; i < 10000; ++i) {
        GameObject* go = GameObject::Create("n");
        Probe* probe = go->AddComponent<Probe>();
        // The casts give the three pointers one common type, which the braced list needs before
        // the loop can walk it.
        for (const Object* o : {static_cast<const Object*>(go), static_cast<const Object*>(go->transform()),
                                static_cast<const Object*>(probe)})
            ASSERT_TRUE(ids.insert(o->GetInstanceID()).second) << "id " << o->GetInstanceID() << " reused at " << i;
        // Freed slots are reused; a Ref to an earlier occupant must not see the newcomer.
        ASSERT_EQ(oldest.Get(), nullptr) << i;
        // In round 0 previous was never set; from round 1 on it names the object made one round
        // earlier, which is dead by then whichever way it was destroyed.
        ASSERT_EQ(previous.Get(), nullptr) << i;
        // These two check identity, not life: a match on the slot alone would wrongly report the
        // new object as the old one.
        ASSERT_FALSE(oldest.SameObject(go));
        ASSERT_FALSE(previous == Ref<GameObject>(go));
        previous = Ref<GameObject>(go);
        // Odd rounds use the deferred route and even rounds the immediate one, 5000 each, so reuse
        // is tested after both kinds of destruction.
        if (i % 2) {
            Object::Destroy(go);
            engine.Step(0.02);
        } else {
            Object::DestroyImmediate(go);
        }
    }
    // One more frame with nothing pending, so that a late or repeated OnDestroy would push the
    // count past one per probe.
    engine.Step(0.02);
    EXPECT_EQ(Probe::destroys, 10000);
}

TEST_F(ObjectTest, RefsCompareByIdentityAndConvertToBasesAndBack) {
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b");
    Dash* dash = a->AddComponent<Dash>();
    Ref<GameObject> a1(a), a2(a), b1(b);
    EXPECT_TRUE(a1 == a2);
    EXPECT_FALSE(a1 == b1);
    EXPECT_TRUE(a1.SameObject(a));
    EXPECT_FALSE(a1.SameObject(b));

    Ref<Dash> derived(dash);
    // The conversion has to keep the identity as well as the pointer: root, two steps away from
    // derived, still equals a Ref built straight from dash.
    Ref<Component> base = derived;  // Ref<Base> from Ref<Derived>
    Ref<Object> root = base;
    EXPECT_EQ(base.Get(), static_cast<Component*>(dash));
    EXPECT_EQ(root.Get(), static_cast<Object*>(dash));
    EXPECT_TRUE(root == Ref<Object>(dash));
    // As checks the real type of the object, not the type of the Ref. From Ref<Object> it reaches
    // Dash and its base Action, but gives none for the sibling Jump.
    EXPECT_EQ(root.As<Dash>().Get(), dash);
    EXPECT_EQ(root.As<Action>().Get(), static_cast<Action*>(dash));
    EXPECT_FALSE(root.As<Jump>());  // not a Jump
    EXPECT_FALSE(root.As<Transform>());

    Object::DestroyImmediate(a);
    EXPECT_TRUE(a1 == a2);  // identity survives death
    EXPECT_FALSE(a1);
    EXPECT_FALSE(root);
    EXPECT_FALSE(root.As<Dash>());  // none once gone
    // b was not destroyed, which shows that the Refs above went dead because of their own object.
    EXPECT_TRUE(b1);
}

struct DelayCase {
    const char* name;
    float timeScale;
    float delay;
    int destroyedInFrame;  // 0: still alive after 40 frames
};

// gtest finds this overload through the argument's namespace and uses it when it prints the
// parameter. Without it the struct would be shown as raw bytes.
void PrintTo(const DelayCase& c, std::ostream* os) { *os << c.name; }

class DelayedDestroyTest : public ::testing::TestWithParam<DelayCase> {};

// Destroy is called between frames 1 and 2, when the game clock reads 0.02 * timeScale.
TEST_P(DelayedDestroyTest, DestroysAtTheFirstFrameEndPastTheDelayOnTheGameClock) {
    const DelayCase& c = GetParam();
    // This fixture doesn't derive from ObjectTest, so nothing resets the shared counters for it.
    Probe::awakes = Probe::destroys = 0;
    Engine engine;
    // Set before the first Step so that frame 1 is scaled too. At half speed the clock then reads
    // 0.01 when Destroy is called, and the expected frame counts from there.
    Time::SetTimeScale(c.timeScale);
    GameObject* go = GameObject::Create("late");
    go->AddComponent<Probe>();
    Ref<GameObject> ref(go);
    engine.Step(0.02);
    Object::Destroy(go, c.delay);
    // One Step has already run, so an object that dies in the next one gives frame 2. The cap at
    // 40 ends the loop for the paused case, where the Ref never goes dead.
    int frame = 1;
    while (ref && frame < 40) {
        engine.Step(0.02);
        ++frame;
    }
    if (c.destroyedInFrame == 0) {
        EXPECT_TRUE(ref);
    } else {
        EXPECT_FALSE(ref);
        EXPECT_EQ(frame, c.destroyedInFrame);
    }
}

// Due time is the clock at the request plus the delay. For d0_05 that is 0.02 + 0.05 = 0.07: frame
// 3 ends at 0.06, frame 4 at 0.08, so 4. For d0_1 it is 0.12, where frame 6 ends. At half speed it
// is 0.01 + 0.1 = 0.11, the end of frame 11. Paused, the clock stays at 0 and the time never
// comes.
INSTANTIATE_TEST_SUITE_P(Delays, DelayedDestroyTest,
                         ::testing::Values(DelayCase{"none", 1, 0, 2}, DelayCase{"d0_05", 1, 0.05f, 4},
                                           DelayCase{"d0_1", 1, 0.1f, 6},
                                           DelayCase{"d0_1_at_half_speed", 0.5f, 0.1f, 11},
                                           DelayCase{"paused", 0, 0.1f, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ObjectTest, DelayedDestroyOfAnObjectAlreadyGoneDoesNothing) {
    GameObject* go = GameObject::Create("twice");
    Ref<GameObject> ref(go);
    // Leaves a request due at clock 0.05, while the plain Destroy on the next line ends the object
    // in frame 1, at 0.02.
    Object::Destroy(go, 0.05f);
    Object::Destroy(go);
    engine.Step(0.02);
    EXPECT_FALSE(ref);
    // Starts after the object is gone, so an entry could come only from the leftover request. The
    // five frames carry the clock to 0.12, well past the 0.05 at which it falls due.
    LogCapture capture;
    for (int i = 0; i < 5; ++i) engine.Step(0.02);
    EXPECT_TRUE(capture.Entries().empty());
}

// ---- misuse: never a crash, always a message ------------------------------------------------

struct MisuseCase {
    const char* name;
    LogType type;
    const char* message;  // part of the expected log entry
    // Takes the engine because some cases have to step frames themselves to see what a deferred
    // call does.
    std::function<void(Engine&)> act;  // does the wrong thing and checks that nothing broke
};

void PrintTo(const MisuseCase& c, std::ostream* os) { *os << c.name; }

class MisuseTest : public ::testing::TestWithParam<MisuseCase> {};

TEST_P(MisuseTest, LogsAndLeavesTheWorldConsistent) {
    const MisuseCase& c = GetParam();
    Probe::awakes = Probe::destroys = 0;
    Engine engine;
    // Declared after the engine, so messages logged during construction are not captured, and
    // before act, so everything the misuse logs is.
    LogCapture capture;
    c.act(engine);
    EXPECT_TRUE(capture.Contains(c.type, c.message))
        << c.name << ": expected a " << LogTypeName(c.type) << " containing \"" << c.message << "\"";
    // Two more frames run whatever deferred work the misuse may have queued; damage that act could
    // not see yet would surface here.
    engine.Step(0.02);
    engine.Step(0.02);
}

INSTANTIATE_TEST_SUITE_P(
    Misuse, MisuseTest,
    ::testing::Values(MisuseCase{"DestroyTwiceThroughAHeldPointer", LogType::Error, "already destroyed",
                                 [](Engine& engine) {
                                     // ObjectPtr keeps the dead object's memory valid, so the
                                     // later calls can still be made on it. A Ref would read as
                                     // none, and a raw pointer would dangle.
                                     ObjectPtr<GameObject> held(GameObject::Create("held"));
                                     held->AddComponent<Probe>();
                                     Object::DestroyImmediate(held.get());
                                     // The second immediate call and the deferred one after it are
                                     // both misuse of a dead object. Neither may run OnDestroy
                                     // again, hence the count of 1 below.
                                     Object::DestroyImmediate(held.get());
                                     Object::Destroy(held.get());
                                     engine.Step(0.02);
                                     EXPECT_TRUE(held->IsDestroyed());
                                     EXPECT_EQ(Probe::destroys, 1);
                                 }},
                      MisuseCase{"DestroyATransformAlone", LogType::Error, "Transform",
                                 [](Engine& engine) {
                                     GameObject* go = GameObject::Create("kept");
                                     Ref<Transform> t(go->transform());
                                     // Both routes are tried, because a deferred Destroy could be
                                     // accepted now and act only at the end of the frame. That is
                                     // why a Step comes before the second check.
                                     Object::DestroyImmediate(go->transform());
                                     EXPECT_TRUE(t);
                                     Object::Destroy(go->transform());
                                     engine.Step(0.02);
                                     EXPECT_TRUE(t);
                                     EXPECT_EQ(go->transform(), t.Get());
                                     EXPECT_EQ(go->GetComponent<Transform>(), t.Get());
                                     // Refused destruction leaves the object destroyable as a whole.
                                     Ref<GameObject> ref(go);
                                     Object::Destroy(go);
                                     engine.Step(0.02);
                                     EXPECT_FALSE(ref);
                                     EXPECT_FALSE(t);
                                 }},
                      MisuseCase{"ParentUnderItsOwnChild", LogType::Error, "SetParent",
                                 [](Engine&) {
                                     GameObject* a = GameObject::Create("a");
                                     GameObject* b = Child("b", a);
                                     GameObject* c = Child("c", b);
                                     // Would close the loop a, b, c, a; the next line tries the
                                     // shortest loop, an object under itself. A walk up or down
                                     // such a hierarchy would never end.
                                     a->transform()->SetParent(c->transform());
                                     a->transform()->SetParent(a->transform());
                                     EXPECT_EQ(a->transform()->parent(), nullptr);
                                     EXPECT_EQ(b->transform()->parent(), a->transform());
                                     EXPECT_EQ(c->transform()->parent(), b->transform());
                                     // Parent links and child lists are checked separately, since
                                     // a move refused halfway could change one and not the other.
                                     EXPECT_EQ(a->transform()->childCount(), 1);
                                     EXPECT_EQ(c->transform()->childCount(), 0);
                                     // a must also still be listed as a root, exactly once: a
                                     // SetParent that detached it before refusing would lose it
                                     // here.
                                     auto roots = a->scene()->GetRootGameObjects();
                                     EXPECT_EQ(roots, std::vector<GameObject*>{a});
                                 }},
                      MisuseCase{"AddComponentToADestroyedObject", LogType::Error, "destroyed game object",
                                 [](Engine&) {
                                     ObjectPtr<GameObject> held(GameObject::Create("gone"));
                                     Object::DestroyImmediate(held.get());
                                     // Taken after the object's destruction, so the comparison
                                     // below measures the refused AddComponent alone.
                                     int live = ObjectRegistry::LiveCount();
                                     EXPECT_EQ(held->AddComponent<Probe>(), nullptr);
                                     EXPECT_EQ(Probe::awakes, 0);
                                     EXPECT_EQ(ObjectRegistry::LiveCount(), live);  // the refused component is freed
                                     EXPECT_EQ(held->GetComponent<Probe>(), nullptr);
                                 }},
                      MisuseCase{"DontDestroyOnLoadOnAChild", LogType::Warning, "root",
                                 [](Engine&) {
                                     GameObject* parent = GameObject::Create("parent");
                                     GameObject* child = Child("child", parent);
                                     // Remembered before the call so the test can show that the
                                     // child stayed in the same scene, not merely in some scene
                                     // that isn't persistent.
                                     Scene* scene = child->scene();
                                     Object::DontDestroyOnLoad(child);
                                     EXPECT_EQ(child->scene(), scene);
                                     EXPECT_FALSE(child->scene()->isPersistent());
                                     EXPECT_EQ(child->transform()->parent(), parent->transform());
                                 }}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- component queries ----------------------------------------------------------------------

TEST_F(ObjectTest, ComponentQueriesMatchBasesAbstractBasesAndInterfaces) {
    GameObject* go = GameObject::Create("actor");
    Jump* jump = go->AddComponent<Jump>();
    Dash* dash = go->AddComponent<Dash>();
    go->AddComponent<Probe>();
    jump->SetEnabled(false);  // disabled components are still found

    // Both Jump and Dash match Action, so the single query has to pick by order of adding, and
    // being disabled doesn't cost Jump its place.
    EXPECT_EQ(go->GetComponent<Action>(), jump);  // first in component order
    EXPECT_EQ(go->GetComponents<Action>(), (std::vector<Action*>{jump, dash}));
    EXPECT_EQ(go->GetComponent<IDamageable>(), static_cast<IDamageable*>(dash));
    // Jump, Dash and Probe count here. The Transform is a Component but not a Behaviour, so it
    // appears only in the next query.
    EXPECT_EQ(go->GetComponents<Behaviour>().size(), 3u);
    EXPECT_EQ(go->GetComponents<Component>().size(), 4u);  // with the Transform
    EXPECT_EQ(go->GetComponent<Transform>(), go->transform());
    EXPECT_EQ(dash->GetComponent<Jump>(), jump);  // from a component, the same answers

    Object::Destroy(jump);
    EXPECT_EQ(go->GetComponent<Action>(), jump);  // alive until the frame ends
    // Destroying a single component takes just that one away: the object and its Dash live on, and
    // Dash becomes the first match.
    engine.Step(0.02);
    EXPECT_EQ(go->GetComponent<Action>(), dash);
    EXPECT_EQ(go->GetComponents<Action>(), (std::vector<Action*>{dash}));
}

TEST_F(ObjectTest, ChildAndParentQueriesWalkTheHierarchy) {
    // root ── inactive ── deep (Jump)
    //      └─ active (Dash)
    GameObject* root = GameObject::Create("root");
    GameObject* inactive = Child("inactive", root);
    GameObject* deep = Child("deep", inactive);
    GameObject* active = Child("active", root);
    Jump* jump = deep->AddComponent<Jump>();
    Dash* dash = active->AddComponent<Dash>();
    inactive->SetActive(false);

    // By default the search leaves out inactive objects. deep was never switched off itself, but
    // its parent was, so its Jump is skipped and the later sibling's Dash is found.
    EXPECT_EQ(root->GetComponentInChildren<Action>(), dash);
    EXPECT_EQ(root->GetComponentInChildren<Action>(true), jump);  // earlier sibling, found once included
    EXPECT_EQ(root->GetComponentsInChildren<Action>(), (std::vector<Action*>{dash}));
    EXPECT_EQ(root->GetComponentsInChildren<Action>(true), (std::vector<Action*>{jump, dash}));
    EXPECT_EQ(root->GetComponentInChildren<IDamageable>(), static_cast<IDamageable*>(dash));
    EXPECT_EQ(deep->GetComponentInChildren<Action>(), nullptr);  // itself inactive
    EXPECT_EQ(deep->GetComponentInChildren<Action>(true), jump);

    // Self first, then the nearest ancestor.
    Jump* rootJump = root->AddComponent<Jump>();
    EXPECT_EQ(root->GetComponentInChildren<Action>(), rootJump);
    EXPECT_EQ(active->GetComponentInParent<Action>(), dash);
    // active has no Jump of its own, so the search climbs to root. The query for Action one line
    // up stops at active's own Dash and never gets that far.
    EXPECT_EQ(active->GetComponentInParent<Jump>(), rootJump);
    EXPECT_EQ(dash->GetComponentInParent<IDamageable>(), static_cast<IDamageable*>(dash));
    // The upward search doesn't look down: root's child has a Dash, but root and its ancestors do
    // not.
    EXPECT_EQ(root->GetComponentInParent<Dash>(), nullptr);
}

// ---- Find and tags --------------------------------------------------------------------------

TEST_F(ObjectTest, FindSeesActiveObjectsByNameOrPath) {
    // A ── B ── C        F (inactive root)     P (persistent)
    //   └─ D (inactive) ── E
    GameObject* a = GameObject::Create("A");
    GameObject* b = Child("B", a);
    GameObject* c = Child("C", b);
    GameObject* d = Child("D", a);
    // E is itself switched on, so it can be missed by the searches below only because they take
    // its inactive parent into account.
    Child("E", d);
    d->SetActive(false);
    GameObject::Create("F")->SetActive(false);
    GameObject* p = GameObject::Create("P");
    Object::DontDestroyOnLoad(p);
    engine.Step(0.02);  // FindRightAfterAnObjectLeftItsScene covers the same frame

    struct Query {
        const char* name;
        GameObject* expected;
    };
    // A bare name matches at any depth, as C shows, while a path names each level and may start
    // with a slash. A/D/E fails on the inactive D, and A/X shows that a valid first part is not
    // returned when the rest is missing.
    const std::vector<Query> queries = {
        {"A", a},         {"C", c},         {"A/B", b},           {"A/B/C", c},   {"/A/B", b},
        {"P", p},         {"E", nullptr},   {"D", nullptr},       {"F", nullptr}, {"A/D/E", nullptr},
        {"A/D", nullptr}, {"A/X", nullptr}, {"Missing", nullptr},
    };
    for (const Query& q : queries) EXPECT_EQ(GameObject::Find(q.name), q.expected) << q.name;
}

// Scene::RemoveObject leaves a hole in the scene's object list until the frame ends;
// GameObject::Find must step over it.
TEST_F(ObjectTest, FindRightAfterAnObjectLeftItsSceneDoesNotCrash) {
    GameObject* keep = GameObject::Create("Keep");
    // Created after Keep and removed at once. The test never calls Step, so the lookups run while
    // the list still has its hole.
    Object::DestroyImmediate(GameObject::Create("Gone"));
    EXPECT_EQ(GameObject::Find("Keep"), keep);
    EXPECT_EQ(GameObject::Find("Gone"), nullptr);
    GameObject* moved = GameObject::Create("Moved");
    // Moving to the persistent scene takes the object out of its old scene too. Find must skip the
    // place it left and still reach it in its new scene.
    Object::DontDestroyOnLoad(moved);
    EXPECT_EQ(GameObject::Find("Moved"), moved);
    EXPECT_EQ(GameObject::Find("Keep"), keep);
}

TEST_F(ObjectTest, TagIndexFollowsTagChangesActivationAndDestruction) {
    // Returns a set, so these checks don't depend on the order in which the objects are found.
    auto tagged = [](std::string_view tag) {
        auto found = GameObject::FindGameObjectsWithTag(tag);
        return std::set<GameObject*>(found.begin(), found.end());
    };
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b");
    GameObject* c = GameObject::Create("c");
    for (GameObject* go : {a, b, c}) go->SetTag("Enemy");
    EXPECT_EQ(tagged("Enemy"), (std::set<GameObject*>{a, b, c}));
    EXPECT_TRUE(tagged("Player").empty());
    EXPECT_EQ(GameObject::FindWithTag("Player"), nullptr);

    // A new tag has to remove b from the old list as well as add it to the new one; the next lines
    // check both sides.
    b->SetTag("Player");
    EXPECT_EQ(tagged("Enemy"), (std::set<GameObject*>{a, c}));
    EXPECT_EQ(GameObject::FindWithTag("Player"), b);
    EXPECT_TRUE(b->CompareTag("Player"));

    // Inactive objects stay in the index but are not found.
    c->SetActive(false);
    EXPECT_EQ(tagged("Enemy"), (std::set<GameObject*>{a}));
    // TaggedObjects shows the index itself, where a and the inactive c both remain, while the
    // search above returned a alone.
    EXPECT_EQ(GameObject::TaggedObjects("Enemy").size(), 2u);
    // c was not tagged again, so finding it below shows that its entry outlasted the time it was
    // inactive.
    c->SetActive(true);

    // Destroyed ones leave it; the objects left keep their places in the index.
    Object::Destroy(a);
    EXPECT_EQ(tagged("Enemy"), (std::set<GameObject*>{a, c}));  // alive until the frame ends
    engine.Step(0.02);
    EXPECT_EQ(tagged("Enemy"), (std::set<GameObject*>{c}));
    EXPECT_EQ(GameObject::TaggedObjects("Enemy"), std::vector<GameObject*>{c});
    // Takes c out of a list that has already lost a, then adds it behind b under the other tag.
    // Both operations must find the right entry after the earlier removal.
    c->SetTag("Player");
    EXPECT_TRUE(GameObject::TaggedObjects("Enemy").empty());
    EXPECT_EQ(tagged("Player"), (std::set<GameObject*>{b, c}));
    // The immediate route must update the index at once; no frame runs before the next two checks.
    Object::DestroyImmediate(b);
    EXPECT_EQ(GameObject::FindWithTag("Player"), c);
    EXPECT_EQ(GameObject::TaggedObjects("Player"), std::vector<GameObject*>{c});
}

// ---- scenes own their objects ---------------------------------------------------------------

TEST_F(ObjectTest, AdditiveLoadKeepsTheActiveSceneAndUnloadDestroysOnlyItsObjects) {
    // CreateIn places the object in the scene being built. That matters for an additive load,
    // where another scene stays active.
    SceneManager::RegisterScene("CoreObjAdditive",
                                [](Scene& s) { GameObject::CreateIn(&s, "Extra")->AddComponent<Probe>(); });
    GameObject* base = GameObject::Create("Base");
    Scene* first = base->scene();
    std::vector<std::pair<std::string, LoadSceneMode>> loaded;
    std::vector<std::string> unloaded;
    ScopedListener<Scene*, LoadSceneMode> onLoad{
        SceneManager::sceneLoaded(),
        SceneManager::sceneLoaded().AddListener([&](Scene* s, LoadSceneMode m) { loaded.emplace_back(s->name(), m); })};
    ScopedListener<Scene*> onUnload{SceneManager::sceneUnloaded(),
                                    SceneManager::sceneUnloaded().AddListener([&](Scene* s) {
                                        unloaded.push_back(s->name());
                                        // By the time the event fires the scene already counts as
                                        // unloaded, but its pointer is still good for reading the
                                        // name. Listeners must not keep it beyond the call.
                                        EXPECT_FALSE(s->isLoaded());
                                    })};

    SceneManager::LoadScene("CoreObjAdditive", LoadSceneMode::Additive);
    engine.Step(0.02);
    // An assertion that stops the test, because loaded[0] is read next and would be out of range
    // in an empty vector.
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(loaded[0], std::make_pair(std::string("CoreObjAdditive"), LoadSceneMode::Additive));
    EXPECT_EQ(SceneManager::sceneCount(), 2);
    EXPECT_EQ(SceneManager::GetActiveScene(), first);
    Scene* extraScene = SceneManager::GetSceneByName("CoreObjAdditive");
    ASSERT_NE(extraScene, nullptr);
    GameObject* extra = GameObject::Find("Extra");
    ASSERT_NE(extra, nullptr);
    EXPECT_EQ(extra->scene(), extraScene);
    EXPECT_EQ(Probe::awakes, 1);
    // The unload destroys this object, so it is followed through a Ref; the raw pointer must not
    // be used after the next Step.
    Ref<GameObject> extraRef(extra);

    auto op = SceneManager::UnloadSceneAsync(extraScene);
    ASSERT_NE(op, nullptr);
    EXPECT_FALSE(op->isDone);
    EXPECT_TRUE(extraRef);  // unloads happen at the end of the frame
    engine.Step(0.02);
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(unloaded, std::vector<std::string>{"CoreObjAdditive"});
    EXPECT_FALSE(extraRef);
    // Extra carries the one Probe in this test, so a count of 1 means its scene tore it down
    // exactly once.
    EXPECT_EQ(Probe::destroys, 1);
    EXPECT_EQ(SceneManager::sceneCount(), 1);
    EXPECT_EQ(SceneManager::GetSceneByName("CoreObjAdditive"), nullptr);
    EXPECT_EQ(GameObject::Find("Base"), base);
}

TEST_F(ObjectTest, AsyncLoadWaitsAtNinetyPercentUntilActivationIsAllowed) {
    SceneManager::RegisterScene("CoreObjAsync", [](Scene& s) { GameObject::CreateIn(&s, "Arrived"); });
    GameObject::Create("Base");
    auto op = SceneManager::LoadSceneAsync("CoreObjAsync");
    ASSERT_NE(op, nullptr);
    // Must be set before the next Step, or the load could finish before the test gets to hold it
    // back.
    op->allowSceneActivation = false;
    // More frames than the load needs, to show that it is held at 0.9 and not just slow. Until
    // activation the old scene stays usable and the new object can't be found.
    for (int i = 0; i < 5; ++i) engine.Step(0.02);
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    EXPECT_FALSE(op->isDone);
    EXPECT_EQ(GameObject::Find("Arrived"), nullptr);
    EXPECT_NE(GameObject::Find("Base"), nullptr);

    op->allowSceneActivation = true;
    engine.Step(0.02);
    EXPECT_TRUE(op->isDone);
    EXPECT_FLOAT_EQ(op->progress, 1.0f);
    EXPECT_NE(GameObject::Find("Arrived"), nullptr);
    EXPECT_EQ(GameObject::Find("Base"), nullptr);  // a single load replaces the old scene
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "CoreObjAsync");
}

TEST_F(ObjectTest, RoutineYieldingALoadResumesInTheFrameAfterItIsDone) {
    SceneManager::RegisterScene("CoreObjAwaited", [](Scene& s) { GameObject::CreateIn(&s, "Awaited"); });
    Probe* host = GameObject::Create("host")->AddComponent<Probe>();
    engine.Step(0.02);  // frame 1
    // Zero stands for "not resumed yet", which can't be confused with a real result because the
    // first Step is frame 1.
    int resumedIn = 0;
    bool sawScene = false;
    // Additive on purpose: a load that replaced the current scene would destroy host, and the
    // routine it runs would have nothing left to resume on.
    auto op = SceneManager::LoadSceneAsync("CoreObjAwaited", LoadSceneMode::Additive);
    ASSERT_NE(op, nullptr);
    // The operation is a by-value parameter, so the coroutine frame holds its own share. The
    // captures live in the lambda object instead, so wait has to be a named local that outlasts
    // the routine; a temporary lambda would leave them dangling after the first yield.
    auto wait = [&](std::shared_ptr<AsyncOperation> load) -> Routine {
        co_yield load;
        resumedIn = Time::frameCount();
        // Looked up inside the routine, to show that the new scene's objects are already there at
        // the moment it resumes.
        sawScene = GameObject::Find("Awaited") != nullptr;
    };
    host->StartCoroutine(wait(op));
    engine.Step(0.02);  // frame 2: the load completes at its end
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(resumedIn, 0);
    engine.Step(0.02);  // frame 3: the routine phase sees it done
    EXPECT_EQ(resumedIn, 3);
    EXPECT_TRUE(sawScene);
}

TEST_F(ObjectTest, SceneBuilderThatThrowsLeavesTheCurrentSceneUntouched) {
    SceneManager::RegisterScene("CoreObjBroken", [](Scene& s) {
        // Builds something before it throws, so the failed load has a half-made scene to discard.
        GameObject::CreateIn(&s, "Partial")->AddComponent<Probe>();
        throw std::runtime_error("builder exploded");
    });
    GameObject* base = GameObject::Create("Base");
    base->AddComponent<Probe>();
    Scene* before = SceneManager::GetActiveScene();
    int loadedCount = 0;
    ScopedListener<Scene*, LoadSceneMode> onLoad{
        SceneManager::sceneLoaded(),
        SceneManager::sceneLoaded().AddListener([&](Scene*, LoadSceneMode) { ++loadedCount; })};
    LogCapture capture;
    SceneManager::LoadScene("CoreObjBroken");
    engine.Step(0.02);
    EXPECT_TRUE(capture.Contains(LogType::Error, "CoreObjBroken"));
    EXPECT_TRUE(capture.Contains(LogType::Error, "builder exploded"));
    // A failed load must not be announced: listeners would be handed a scene that doesn't exist.
    EXPECT_EQ(loadedCount, 0);
    EXPECT_EQ(SceneManager::GetActiveScene(), before);
    EXPECT_EQ(SceneManager::sceneCount(), 1);
    EXPECT_EQ(SceneManager::GetSceneByName("CoreObjBroken"), nullptr);
    EXPECT_EQ(GameObject::Find("Base"), base);
    EXPECT_EQ(GameObject::Find("Partial"), nullptr);
    // The 1 is Base's own Probe, awake since before the load. The partial one never woke, so it
    // gets no OnDestroy either, and the zero below also shows that Base was left alone.
    EXPECT_EQ(Probe::awakes, 1);  // the half-built object never came to life
    EXPECT_EQ(Probe::destroys, 0);
    // A further frame shows that the failure left nothing queued that would still replace the
    // current scene.
    engine.Step(0.02);
    EXPECT_EQ(GameObject::Find("Base"), base);
}

}  // namespace
