// Bound events: listener order, changes made during an invoke, removal by receiver and key,
// receivers that die, and authored calls by method name on components and game objects.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/core/debug.h"
#include "engine/core/engine.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"

using namespace engine;

namespace {

// A receiver of authored calls; each registered method records what it got.
class Counter : public Behaviour {
    ENGINE_OBJECT(Counter, Behaviour)
public:
    // Raised by all three methods, so a call that fails before it enters a method leaves the count
    // unchanged.
    int hits = 0;
    int lastInt = 0;
    std::string lastText;
    void Hit() { ++hits; }
    void Add(int n) {
        ++hits;
        lastInt = n;
    }
    void SetText(const std::string& s) {
        ++hits;
        lastText = s;
    }
};

// These strings are the names an authored call looks up. A name that is not registered here, such
// as "Missing" in a later test, ends as a logged error.
ENGINE_DEFINE_TYPE(Counter, "CoreTests.Events.Counter") {
    type.Method("Hit", &Counter::Hit);
    type.Method("Add", &Counter::Add);
    type.Method("SetText", &Counter::SetText);
}

class EventTest : public ::testing::Test {
protected:
    // A fixture member is built before the test body and destroyed after it, so the game objects
    // have an engine throughout and each event local to a body goes away first.
    Engine engine;
};

TEST_F(EventTest, ListenersRunInSubscriptionOrderWithTheArguments) {
    Event<int, const std::string&> e;
    std::vector<std::string> log;
    GameObject* receiver = GameObject::Create("r");
    e.AddListener([&](int n, const std::string& s) { log.push_back("a" + std::to_string(n) + s); });
    // The listener with a receiver and key sits between two anonymous ones to show that both kinds
    // share a single order.
    e.AddListener(receiver, "b", [&](int n, const std::string& s) { log.push_back("b" + std::to_string(n) + s); });
    e.AddListener([&](int n, const std::string& s) { log.push_back("c" + std::to_string(n) + s); });
    e.Invoke(4, "x");
    EXPECT_EQ(log, (std::vector<std::string>{"a4x", "b4x", "c4x"}));
    EXPECT_EQ(e.ListenerCount(), 3);
}

TEST_F(EventTest, ChangesMadeDuringAnInvokeApplyFromTheNextOne) {
    Event<> e;
    std::vector<std::string> log;
    // Declared before the first listener because it captures them by reference. They are still 0
    // when it is added and are filled in by the later AddListener calls, before Invoke reads them.
    Connection self = 0, later = 0;
    bool changed = false;
    e.AddListener([&] {
        log.push_back("first");
        // Makes the changes once; without it the second invoke would add another "added" listener.
        if (changed) return;
        changed = true;
        e.RemoveListener(later);  // already in this invoke's list: it still runs this time
        e.RemoveListener(self);
        e.AddListener([&] { log.push_back("added"); });
    });
    self = e.AddListener([&] { log.push_back("self"); });
    later = e.AddListener([&] { log.push_back("later"); });
    e.Invoke();
    // Both removed listeners still ran and the new one did not, since the list for this invoke was
    // settled when it began.
    EXPECT_EQ(log, (std::vector<std::string>{"first", "self", "later"}));
    log.clear();
    e.Invoke();
    // The next invoke sees the changes: "self" and "later" are gone and "added" runs after
    // "first".
    EXPECT_EQ(log, (std::vector<std::string>{"first", "added"}));

    // A listener that removes every listener, itself included, mid-invoke.
    Event<> f;
    log.clear();
    f.AddListener([&] {
        log.push_back("clear");
        f.RemoveAllListeners();
    });
    f.AddListener([&] { log.push_back("next"); });
    f.Invoke();
    f.Invoke();
    // Two invokes but one entry each: the first ran both listeners although the list was emptied
    // under it, and the second found nothing to run.
    EXPECT_EQ(log, (std::vector<std::string>{"clear", "next"}));
    EXPECT_EQ(f.ListenerCount(), 0);
}

TEST_F(EventTest, RemovalByReceiverAndKeyRemovesExactlyThatListener) {
    Event<> e;
    std::vector<std::string> log;
    GameObject* r1 = GameObject::Create("r1");
    GameObject* r2 = GameObject::Create("r2");
    e.AddListener(r1, "x", [&] { log.push_back("r1x"); });
    e.AddListener(r1, "y", [&] { log.push_back("r1y"); });
    e.AddListener(r2, "x", [&] { log.push_back("r2x"); });
    e.AddListener([&] { log.push_back("anon"); });

    EXPECT_TRUE(e.RemoveListener(r1, "x"));
    EXPECT_FALSE(e.RemoveListener(r1, "x"));  // nothing left under that pair
    // Both parts must match: r1 still has a listener, but under "y".
    EXPECT_FALSE(e.RemoveListener(r1, "z"));
    EXPECT_FALSE(e.RemoveListener(nullptr, "x"));  // anonymous listeners have no receiver
    e.Invoke();
    EXPECT_EQ(log, (std::vector<std::string>{"r1y", "r2x", "anon"}));

    // Needs no key and drops whatever is left for r1, here "y". Of the four listeners added, one
    // went by key and one goes now, which leaves the 2 counted below.
    e.RemoveListeners(r1);
    log.clear();
    e.Invoke();
    EXPECT_EQ(log, (std::vector<std::string>{"r2x", "anon"}));
    EXPECT_EQ(e.ListenerCount(), 2);
}

TEST_F(EventTest, ListenerWhoseReceiverIsDestroyedIsSkipped) {
    Event<> e;
    std::vector<std::string> log;
    GameObject* deferred = GameObject::Create("deferred");
    GameObject* immediate = GameObject::Create("immediate");
    GameObject* keeper = GameObject::Create("keeper");
    // A Ref reads as null once its object is destroyed, so the "kill" listener can run in both
    // invokes and destroy the object only in the first. The raw pointer would dangle by then.
    Ref<GameObject> immediateRef(immediate);
    e.AddListener(keeper, "kill", [&] {
        log.push_back("keeper");
        // Dies before its listener's turn in this invoke.
        if (GameObject* victim = immediateRef.Get()) Object::DestroyImmediate(victim);
    });
    // Reads through the raw pointer, so it must not run after the object dies. The event has to
    // check the receiver just before each call, not only when the invoke starts.
    e.AddListener(immediate, "k", [&] { log.push_back(immediate->name); });
    e.AddListener(deferred, "k", [&] { log.push_back(deferred->name); });
    // Only marks the object. It lives until the Step below ends the frame, so its listener still
    // runs in the first invoke and is skipped in the second.
    Object::Destroy(deferred);
    e.Invoke();
    EXPECT_EQ(log, (std::vector<std::string>{"keeper", "deferred"}));  // deferred: alive until the frame ends
    engine.Step(0.02);
    log.clear();
    e.Invoke();
    EXPECT_EQ(log, (std::vector<std::string>{"keeper"}));
}

TEST_F(EventTest, ListenersOfDestroyedReceiversDoNotPileUp) {
    // A long-lived event whose receivers come and go (enemies listening for the next wave) must
    // not keep a slot for every receiver that ever listened.
    Event<> wave;
    int calls = 0;
    for (int i = 0; i < 1000; ++i) {
        GameObject* enemy = GameObject::Create("enemy");
        // Captures only the counter, never the enemy, which is destroyed on the next line.
        wave.AddListener(enemy, "wave", [&calls] { ++calls; });
        Object::DestroyImmediate(enemy);
    }
    GameObject* survivor = GameObject::Create("survivor");
    Connection kept = wave.AddListener(survivor, "wave", [&calls] { ++calls; });
    // The 1000 listeners of destroyed enemies are not counted; only the survivor's is left.
    EXPECT_EQ(wave.ListenerCount(), 1);
    wave.Invoke();
    EXPECT_EQ(calls, 1);

    // Removing prunes too, and removal by connection still finds a listener whose receiver died.
    GameObject* late = GameObject::Create("late");
    Connection lateKey = wave.AddListener(late, "wave", [] {});
    Object::DestroyImmediate(late);
    // Nothing touches the event between the receiver's death and this call, so the listener is
    // still found by its connection and the result is true.
    EXPECT_TRUE(wave.RemoveListener(lateKey));
    Object::DestroyImmediate(survivor);
    EXPECT_FALSE(wave.RemoveListener(12345));
    EXPECT_EQ(wave.ListenerCount(), 0);
    // False, unlike the removal by lateKey: other calls on the event came between the survivor's
    // death and this one, and its listener has been dropped by then.
    EXPECT_FALSE(wave.RemoveListener(kept));
}

TEST_F(EventTest, CopiesTakeTheAuthoredCallsButNotTheListeners) {
    Counter* counter = GameObject::Create("c")->AddComponent<Counter>();
    Event<> original;
    // The fields are target, method name, fixed argument and whether that argument is used. An
    // empty value with false means the method gets what the event was invoked with.
    original.persistentCalls.push_back({Ref<Object>(counter), "Hit", {}, false});
    int listened = 0;
    original.AddListener([&] { ++listened; });
    // Only persistentCalls comes along in the copy, so invoking it hits the counter once while
    // listened stays 0.
    Event<> copy = original;
    copy.Invoke();
    EXPECT_EQ(counter->hits, 1);
    EXPECT_EQ(listened, 0);
    EXPECT_EQ(copy.ListenerCount(), 0);
}

// ---- authored calls -------------------------------------------------------------------------

struct CallCase {
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // letters, digits and underscores, as GoogleTest requires.
    const char* name;
    bool onGameObject;  // target the object (reaching its components) rather than the component
    const char* method;
    Value fixedArgument;  // none: the event's own argument is passed on
    // Decides which argument is passed, separately from the value: when true, the fixed one is
    // used even if the event brings its own.
    bool hasArgument;
    // Gets all three events so that one table can hold every kind, and each case invokes the one
    // it is about. The same call is stored in all three, so invoking a second kind would add to
    // the hits.
    std::function<void(Event<int>&, Event<std::string>&, Event<>&)> fire;
    int hits;  // on each Counter of the object
    int lastInt;
    const char* lastText;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name in its messages
// instead of the raw bytes of the struct.
void PrintTo(const CallCase& c, std::ostream* os) { *os << c.name; }

class PersistentCallTest : public ::testing::TestWithParam<CallCase> {};

TEST_P(PersistentCallTest, CallsTheMethodByNameWithTheRightArgument) {
    const CallCase& c = GetParam();
    // This fixture derives from TestWithParam and not from EventTest, so the test makes its own
    // engine before it creates any object.
    Engine engine;
    GameObject* go = GameObject::Create("target");
    Counter* first = go->AddComponent<Counter>();
    // With a second component of the same type, the test can tell a call on the object, which
    // reaches both, from a call on one component, which must leave this one at 0 hits.
    Counter* second = go->AddComponent<Counter>();
    Object* target = c.onGameObject ? static_cast<Object*>(go) : static_cast<Object*>(first);
    PersistentCall call{Ref<Object>(target), c.method, c.fixedArgument, c.hasArgument};
    Event<int> withInt;
    Event<std::string> withText;
    Event<> plain;
    // The three lists have the same type whatever the event's arguments are, which is what allows
    // their addresses to share one braced list.
    for (auto* calls : {&withInt.persistentCalls, &withText.persistentCalls, &plain.persistentCalls})
        calls->push_back(call);
    LogCapture capture;
    c.fire(withInt, withText, plain);
    // A failed call is logged rather than thrown, so the log has to be checked as well as the
    // counters.
    EXPECT_EQ(capture.Count(LogType::Error) + capture.Count(LogType::Exception), 0);
    EXPECT_EQ(first->hits, c.hits);
    EXPECT_EQ(first->lastInt, c.lastInt);
    EXPECT_EQ(first->lastText, c.lastText);
    // A call on the object reaches every component that has the method.
    EXPECT_EQ(second->hits, c.onGameObject ? c.hits : 0);
    EXPECT_EQ(second->lastInt, c.onGameObject ? c.lastInt : 0);
}

// Each row gives the target, the call and how to fire it, then the expected hits, lastInt and
// lastText. For example, "FixedArgumentWinsOverTheEventOne" invokes with 7 while the call holds 3,
// so Add receives 3. The final lambda takes each test's name from the row.
INSTANTIATE_TEST_SUITE_P(Calls, PersistentCallTest,
                         ::testing::Values(CallCase{"NoArgument",
                                                    false,
                                                    "Hit",
                                                    {},
                                                    false,
                                                    [](auto&, auto&, Event<>& e) { e.Invoke(); },
                                                    1,
                                                    0,
                                                    ""},
                                           CallCase{"NoArgumentMethodIgnoresTheEventArgument",
                                                    false,
                                                    "Hit",
                                                    {},
                                                    false,
                                                    [](Event<int>& e, auto&, auto&) { e.Invoke(9); },
                                                    1,
                                                    0,
                                                    ""},
                                           CallCase{"FixedArgument", false, "Add", Value(3), true,
                                                    [](auto&, auto&, Event<>& e) { e.Invoke(); }, 1, 3, ""},
                                           CallCase{"EventArgument",
                                                    false,
                                                    "Add",
                                                    {},
                                                    false,
                                                    [](Event<int>& e, auto&, auto&) { e.Invoke(7); },
                                                    1,
                                                    7,
                                                    ""},
                                           CallCase{"FixedArgumentWinsOverTheEventOne", false, "Add", Value(3), true,
                                                    [](Event<int>& e, auto&, auto&) { e.Invoke(7); }, 1, 3, ""},
                                           CallCase{"EventTextArgument",
                                                    false,
                                                    "SetText",
                                                    {},
                                                    false,
                                                    [](auto&, Event<std::string>& e, auto&) { e.Invoke("hello"); },
                                                    1,
                                                    0,
                                                    "hello"},
                                           CallCase{"FixedTextArgument", false, "SetText", Value("fixed"), true,
                                                    [](auto&, Event<std::string>& e, auto&) { e.Invoke("ignored"); }, 1,
                                                    0, "fixed"},
                                           CallCase{"OnGameObjectNoArgument",
                                                    true,
                                                    "Hit",
                                                    {},
                                                    false,
                                                    [](auto&, auto&, Event<>& e) { e.Invoke(); },
                                                    1,
                                                    0,
                                                    ""},
                                           CallCase{"OnGameObjectEventArgument",
                                                    true,
                                                    "Add",
                                                    {},
                                                    false,
                                                    [](Event<int>& e, auto&, auto&) { e.Invoke(5); },
                                                    1,
                                                    5,
                                                    ""},
                                           CallCase{"OnGameObjectFixedArgument", true, "Add", Value(2), true,
                                                    [](auto&, auto&, Event<>& e) {
                                                        // Invoked twice, so each Counter has 2 hits, while
                                                        // lastInt is the fixed 2 both times and does not add
                                                        // up.
                                                        e.Invoke();
                                                        e.Invoke();
                                                    },
                                                    2, 2, ""}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EventTest, AuthoredCallsRunBeforeListenersAndCanReachTheGameObjectsOwnMethods) {
    GameObject* go = GameObject::Create("switch");
    Counter* counter = go->AddComponent<Counter>();
    Event<> e;
    e.persistentCalls.push_back({Ref<Object>(counter), "Hit", {}, false});
    e.persistentCalls.push_back({Ref<Object>(go), "SetActive", Value(false), true});
    // Starts at -1 so that a listener that never ran cannot be mistaken for one that ran and saw 0
    // hits.
    int hitsSeenByListener = -1;
    e.AddListener([&] { hitsSeenByListener = counter->hits; });
    e.Invoke();
    // The value 1 proves the order: had the listener run before the authored calls, it would have
    // seen 0. It also ran although the second call had just switched the object off.
    EXPECT_EQ(hitsSeenByListener, 1);
    EXPECT_FALSE(go->activeSelf());
}

TEST_F(EventTest, AuthoredCallProblemsAreLoggedNotThrown) {
    GameObject* go = GameObject::Create("target");
    Counter* counter = go->AddComponent<Counter>();
    Event<std::string> e;
    e.persistentCalls.push_back({Ref<Object>(counter), "Missing", {}, false});
    e.persistentCalls.push_back({Ref<Object>(go), "AlsoMissing", {}, false});
    e.persistentCalls.push_back({Ref<Object>(counter), "Add", {}, false});  // a text where an int is wanted
    e.persistentCalls.push_back({Ref<Object>(counter), "Hit", {}, false});  // still runs after the others
    LogCapture capture;
    e.Invoke("seven");
    EXPECT_TRUE(capture.Contains(LogType::Error, "Missing"));
    EXPECT_TRUE(capture.Contains(LogType::Error, "AlsoMissing"));
    // Only the "Add" call counts here: the text "seven" cannot become an int. The two unknown
    // names are logged as errors instead.
    EXPECT_EQ(capture.Count(LogType::Exception), 1);
    // Add never reached its body, so the single hit comes from the last call, which the three
    // failures before it did not stop.
    EXPECT_EQ(counter->hits, 1);

    // A call whose target is gone does nothing and says nothing.
    Object::DestroyImmediate(go);
    // Drops the entries of the first invoke, so the check below sees only what the second one
    // logs. The counter died with its object, so none of the four calls has a target any more.
    capture.Clear();
    e.Invoke("again");
    EXPECT_TRUE(capture.Entries().empty());
}

}  // namespace
