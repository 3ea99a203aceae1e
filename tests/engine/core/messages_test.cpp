// Calls by name: SendMessage, BroadcastMessage and SendMessageUpwards, and the timed calls
// Invoke, InvokeRepeating and CancelInvoke.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/debug.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"

using namespace engine;

namespace {

// Tests calls made by method name, sent at once or through the timed Invoke family. The behaviours
// below register their methods under strings; Listener and Echo append what they receive to one
// shared log, which tests drain with TakeLog and compare as an ordered list. Timer instead stores
// the frame number of each call, so a test can step the engine and compare exact frames. The log
// is static and outlives a test, so the fixture empties it before each one.
std::vector<std::string>& Log() {
    static std::vector<std::string> log;
    return log;
}

// Copies before clearing, so each expectation sees just the calls made since the previous one.
std::vector<std::string> TakeLog() {
    auto out = Log();
    Log().clear();
    return out;
}

// Records every call by name as "<object>.<method>[(arg)]".
class Listener : public Behaviour {
    ENGINE_OBJECT(Listener, Behaviour)
public:
    void Ping() { Record("Ping"); }
    void Take(int n) { Record("Take(" + std::to_string(n) + ")"); }
    void Fail() { throw std::runtime_error("listener failed"); }
    // Yields before recording, so starting the routine logs nothing and each later resume logs one
    // entry.
    Routine Walk() {
        for (int i = 0; i < 2; ++i) {
            co_yield nullptr;
            Record("Walk" + std::to_string(i));
        }
    }

protected:
    // Only the object's name is stored, so two listeners on one object give identical entries and
    // tests count them.
    void Record(const std::string& what) { Log().push_back(gameObject()->name + "." + what); }
};

// These strings are what senders look up. A method left out here could not be reached by name,
// even though it exists in the class.
ENGINE_DEFINE_TYPE(Listener, "CoreTests.Messages.Listener") {
    type.Method("Ping", &Listener::Ping);
    type.Method("Take", &Listener::Take);
    type.Method("Fail", &Listener::Fail);
    type.Method("Walk", &Listener::Walk);
}

// Another type that answers one of the same names.
class Echo : public Behaviour {
    ENGINE_OBJECT(Echo, Behaviour)
public:
    // Logs a text of its own, which shows that a different type answered the same name.
    void Ping() { Log().push_back(gameObject()->name + ".Echo"); }
};

ENGINE_DEFINE_TYPE(Echo, "CoreTests.Messages.Echo") { type.Method("Ping", &Echo::Ping); }

// Has no methods to call, so a message has to pass over it without trouble.
class Mute : public Behaviour {};

// Timed calls: records the frame of each call and where in the frame it came.
class Timer : public Behaviour {
    ENGINE_OBJECT(Timer, Behaviour)
public:
    std::vector<int> ticks;
    std::vector<int> tocks;
    int lastUpdate = 0;
    // Starting at 0 lets a Tick in frame 1 meet the frame - 1 condition. A timer first created in
    // a later frame would fail it on a Tick in its first frame.
    int lastLateUpdate = 0;
    // Stays false once a single Tick came at the wrong point, so one check at the end covers the
    // whole run.
    bool tickAfterUpdate = true;
    int stopAfter = 0;  // Tick cancels itself after this many calls (0: never)
    // Lets a test run code from inside Update, where the timing of a request differs from one made
    // between frames.
    std::function<void(Timer&)> onUpdate;

    void Update() override {
        lastUpdate = Time::frameCount();
        if (onUpdate) onUpdate(*this);
    }
    void LateUpdate() override { lastLateUpdate = Time::frameCount(); }
    void Tick() {
        int frame = Time::frameCount();
        ticks.push_back(frame);
        // Invoke calls come after Update and before LateUpdate of their frame.
        tickAfterUpdate = tickAfterUpdate && lastUpdate == frame && lastLateUpdate == frame - 1;
        // The current call is already in ticks, so stopAfter = 3 cancels during the third call and
        // not after it.
        if (stopAfter && static_cast<int>(ticks.size()) >= stopAfter) CancelInvoke("Tick");
    }
    void Tock() { tocks.push_back(Time::frameCount()); }
};

ENGINE_DEFINE_TYPE(Timer, "CoreTests.Messages.Timer") {
    type.Method("Tick", &Timer::Tick);
    type.Method("Tock", &Timer::Tock);
}

// Children are attached in call order, which the broadcast test relies on for its expected
// sequence.
GameObject* Child(std::string_view name, GameObject* parent) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetParent(parent->transform());
    return go;
}

class MessagesTest : public ::testing::Test {
protected:
    // Needed because the log is shared by the whole program; entries left by an earlier test would
    // otherwise show up here.
    void SetUp() override { Log().clear(); }
    Engine engine;
};

// ---- messages -------------------------------------------------------------------------------

TEST_F(MessagesTest, SendMessageReachesEveryBehaviourWithTheMethodIncludingDisabledOnes) {
    GameObject* go = GameObject::Create("A");
    go->AddComponent<Listener>();
    go->AddComponent<Mute>();
    // Disabling stops neither delivery nor its order: this listener still answers second, in the
    // order the components were added.
    go->AddComponent<Listener>()->SetEnabled(false);
    go->AddComponent<Echo>();
    LogCapture capture;

    go->SendMessage("Ping");
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"A.Ping", "A.Ping", "A.Echo"}));
    go->SendMessage("Take", 4);
    // Echo has no Take and is skipped silently, since other components on the object did receive
    // the message.
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"A.Take(4)", "A.Take(4)"}));
    go->SendMessage("Ping", 9);  // an argument for a method without one is dropped
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"A.Ping", "A.Ping", "A.Echo"}));
    go->GetComponent<Echo>()->SendMessage("Take", Value(1));  // from a component: its object
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"A.Take(1)", "A.Take(1)"}));
    EXPECT_TRUE(capture.Entries().empty());
}

TEST_F(MessagesTest, ReceiverThatThrowsIsLoggedAndTheOthersStillRun) {
    GameObject* go = GameObject::Create("A");
    go->AddComponent<Listener>();
    go->AddComponent<Listener>();
    LogCapture capture;
    go->SendMessage("Fail");
    EXPECT_EQ(capture.Count(LogType::Exception), 2);
    go->SendMessage("Take");  // no argument for a method that needs one
    // The count is cumulative: two from Fail and two more from Take, one for each listener.
    EXPECT_EQ(capture.Count(LogType::Exception), 4);
    EXPECT_TRUE(TakeLog().empty());
}

TEST_F(MessagesTest, BroadcastReachesActiveDescendantsAndUpwardsReachesAncestors) {
    // A ── B ── C
    //   ├─ D (inactive) ── E
    //   └─ F
    GameObject* a = GameObject::Create("A");
    GameObject* b = Child("B", a);
    GameObject* c = Child("C", b);
    GameObject* d = Child("D", a);
    GameObject* e = Child("E", d);
    GameObject* f = Child("F", a);
    // E is active itself, but it sits below D, so switching D off takes both out of the broadcast.
    for (GameObject* go : {a, b, c, d, e, f}) go->AddComponent<Listener>();
    b->GetComponent<Listener>()->SetEnabled(false);  // disabled, but on an active object
    d->SetActive(false);

    a->BroadcastMessage("Take", 1);
    // Parents come before children and a branch is finished before its sibling: A, B, C, then F.
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"A.Take(1)", "B.Take(1)", "C.Take(1)", "F.Take(1)"}));
    // Sent from a component, the broadcast starts at its own object and goes down only, so A and F
    // hear nothing.
    b->GetComponent<Listener>()->BroadcastMessage("Ping");
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"B.Ping", "C.Ping"}));

    c->SendMessageUpwards("Ping");
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"C.Ping", "B.Ping", "A.Ping"}));
    f->SendMessageUpwards("Take", 2);
    // The way up passes through parents only; F's siblings B and D are not visited.
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"F.Take(2)", "A.Take(2)"}));
}

TEST_F(MessagesTest, RoutineMethodCalledByNameStartsOnTheReceiver) {
    GameObject* go = GameObject::Create("A");
    go->AddComponent<Listener>();
    go->SendMessage("Walk");
    EXPECT_TRUE(TakeLog().empty());  // first step runs to its first yield
    // Each step resumes the routine once, so two steps give its two entries.
    engine.Step(0.02);
    engine.Step(0.02);
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"A.Walk0", "A.Walk1"}));
}

struct NoReceiverCase {
    const char* name;
    // A pointer to member carries no default arguments, so the test has to pass the value and the
    // options explicitly.
    void (GameObject::*send)(std::string_view, const Value&, SendMessageOptions);
};

// gtest calls this to print a parameter; without it a failure would show the struct's raw bytes.
void PrintTo(const NoReceiverCase& c, std::ostream* os) { *os << c.name; }

class NoReceiverTest : public ::testing::TestWithParam<NoReceiverCase> {};

TEST_P(NoReceiverTest, IsAnErrorUnlessNoReceiverIsRequired) {
    Engine engine;
    GameObject* parent = GameObject::Create("parent");
    GameObject* go = Child("child", parent);
    // Neither object knows the name, but both carry a behaviour, so the search down or up really
    // meets candidates.
    go->AddComponent<Mute>();
    parent->AddComponent<Echo>();  // has Ping but not Nobody
    LogCapture capture;
    (go->*GetParam().send)("Nobody", Value(), SendMessageOptions::DontRequireReceiver);
    EXPECT_TRUE(capture.Entries().empty());
    (go->*GetParam().send)("Nobody", Value(), SendMessageOptions::RequireReceiver);
    EXPECT_TRUE(capture.Contains(LogType::Error, "Nobody"));
    EXPECT_TRUE(capture.Contains(LogType::Error, "no receiver"));
    // One error per send, however many objects were searched.
    EXPECT_EQ(capture.Entries().size(), 1u);
}

// The name becomes part of the test's name, so it has to be unique and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Senders, NoReceiverTest,
                         ::testing::Values(NoReceiverCase{"SendMessage", &GameObject::SendMessage},
                                           NoReceiverCase{"BroadcastMessage", &GameObject::BroadcastMessage},
                                           NoReceiverCase{"SendMessageUpwards", &GameObject::SendMessageUpwards}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Invoke ---------------------------------------------------------------------------------

struct InvokeCase {
    const char* name;
    float timeScale;
    float delay;
    bool fromUpdate;  // called inside Update of frame 2, otherwise between frames 1 and 2
    int frame;  // the frame in which Tick runs
};

void PrintTo(const InvokeCase& c, std::ostream* os) { *os << c.name; }

class InvokeTimingTest : public ::testing::TestWithParam<InvokeCase> {};

// At dt 0.02 the game clock reads 0.02 * frame * timeScale at the end of each frame. A call is
// due in the first frame whose clock has reached the request time plus the delay, and never in
// the frame that asked for it; it runs after Update and before LateUpdate.
TEST_P(InvokeTimingTest, RunsOnceInTheFrameWhereItIsDue) {
    const InvokeCase& c = GetParam();
    Engine engine;
    Time::SetTimeScale(c.timeScale);
    Timer* timer = GameObject::Create("timer")->AddComponent<Timer>();
    engine.Step(0.02);  // frame 1
    if (c.fromUpdate) {
        timer->onUpdate = [&c](Timer& t) {
            // Update runs every frame, so the check keeps the request to a single one.
            if (Time::frameCount() == 2) t.Invoke("Tick", c.delay);
        };
    } else {
        timer->Invoke("Tick", c.delay);
    }
    // A request from Update has not been made yet at this point, so there is nothing to query.
    if (!c.fromUpdate) {
        EXPECT_TRUE(timer->IsInvoking("Tick"));
    }
    // Runs far beyond the latest expected frame, 11, so a second call would show up in ticks.
    for (int f = 2; f <= 40; ++f) engine.Step(0.02);
    EXPECT_EQ(timer->ticks, std::vector<int>{c.frame});
    EXPECT_TRUE(timer->tickAfterUpdate);
    EXPECT_FALSE(timer->IsInvoking());
}

INSTANTIATE_TEST_SUITE_P(Delays, InvokeTimingTest,
                         ::testing::Values(InvokeCase{"d0_1_is_the_fifth_frame_after", 1, 0.1f, false, 6},
                                           InvokeCase{"d0_1_from_update", 1, 0.1f, true, 7},
                                           InvokeCase{"zero_delay", 1, 0, false, 2},
                                           InvokeCase{"zero_delay_from_update_waits_a_frame", 1, 0, true, 3},
                                           InvokeCase{"negative_delay_is_zero", 1, -1, false, 2},
                                           InvokeCase{"d0_1_at_half_speed", 0.5f, 0.1f, false, 11}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MessagesTest, InvokeRepeatingRunsEveryPeriodUntilCancelled) {
    Timer* timer = GameObject::Create("timer")->AddComponent<Timer>();
    engine.Step(0.02);  // frame 1, clock 0.02
    // First due at 0.02 + 0.1 = 0.12, frame 6, and then every 0.04, which is every second frame.
    timer->InvokeRepeating("Tick", 0.1f, 0.04f);
    // First due at 0.04, frame 2, and then every 0.1, which is every fifth frame: 7, 12, 17.
    timer->InvokeRepeating("Tock", 0.02f, 0.1f);
    EXPECT_TRUE(timer->IsInvoking());
    EXPECT_TRUE(timer->IsInvoking("Tick"));
    EXPECT_FALSE(timer->IsInvoking("Ping"));
    for (int f = 2; f <= 13; ++f) engine.Step(0.02);
    EXPECT_EQ(timer->ticks, (std::vector<int>{6, 8, 10, 12}));
    EXPECT_EQ(timer->tocks, (std::vector<int>{2, 7, 12}));
    EXPECT_TRUE(timer->tickAfterUpdate);

    timer->CancelInvoke("Tick");
    EXPECT_FALSE(timer->IsInvoking("Tick"));
    EXPECT_TRUE(timer->IsInvoking("Tock"));
    // Tick would have come again in frames 14 and 16, while Tock is still due in 17.
    for (int f = 14; f <= 17; ++f) engine.Step(0.02);
    EXPECT_EQ(timer->ticks.size(), 4u);
    EXPECT_EQ(timer->tocks.back(), 17);

    timer->CancelInvoke();
    EXPECT_FALSE(timer->IsInvoking());
    // The next Tock would have been in frame 22, well inside this range.
    for (int f = 18; f <= 30; ++f) engine.Step(0.02);
    EXPECT_EQ(timer->tocks.back(), 17);
}

TEST_F(MessagesTest, RepeatingInvokeCanCancelItselfFromItsOwnCall) {
    Timer* timer = GameObject::Create("timer")->AddComponent<Timer>();
    timer->stopAfter = 3;
    // With no delay and a request made before the first step, the first call falls in frame 1.
    timer->InvokeRepeating("Tick", 0, 0.02f);
    for (int f = 1; f <= 10; ++f) engine.Step(0.02);
    EXPECT_EQ(timer->ticks, (std::vector<int>{1, 2, 3}));
    // Cancelling from inside the running call has to hold after it returns; the repeat must not be
    // queued again.
    EXPECT_FALSE(timer->IsInvoking("Tick"));
}

// The engine counts each behaviour's pending calls to skip cancels of behaviours with none: calls
// that ran, were cancelled or cancelled themselves leave the later ones findable.
TEST_F(MessagesTest, CallsThatRanOrWereCancelledLeaveLaterCallsCancellable) {
    Timer* timer = GameObject::Create("timer")->AddComponent<Timer>();
    timer->Invoke("Tick", 0);
    engine.Step(0.02);
    EXPECT_EQ(timer->ticks, std::vector<int>{1});
    EXPECT_FALSE(timer->IsInvoking());
    timer->Invoke("Tick", 0.1f);
    timer->Invoke("Tock", 0.1f);
    EXPECT_TRUE(timer->IsInvoking("Tick"));
    timer->CancelInvoke("Tick");
    timer->CancelInvoke("Tick");  // none left of that name
    EXPECT_FALSE(timer->IsInvoking("Tick"));
    EXPECT_TRUE(timer->IsInvoking("Tock"));
    timer->CancelInvoke();
    EXPECT_FALSE(timer->IsInvoking());

    timer->stopAfter = 3;
    timer->InvokeRepeating("Tick", 0, 0.02f);
    for (int f = 0; f < 5; ++f) engine.Step(0.02);
    EXPECT_EQ(timer->ticks.size(), 3u);
    EXPECT_FALSE(timer->IsInvoking());
    timer->stopAfter = 0;
    timer->InvokeRepeating("Tick", 0, 0.02f);
    for (int f = 0; f < 3; ++f) engine.Step(0.02);
    EXPECT_EQ(timer->ticks.size(), 6u);
    EXPECT_TRUE(timer->IsInvoking("Tick"));
    timer->CancelInvoke("Tick");
    for (int f = 0; f < 3; ++f) engine.Step(0.02);
    EXPECT_EQ(timer->ticks.size(), 6u);
    EXPECT_TRUE(timer->tocks.empty());
}

// Cancelling looks at the target's own calls only: among many behaviours' calls, a cancel or a
// repeating call moving on touches no other behaviour's calls.
TEST_F(MessagesTest, CancellingOneOfManyBehavioursLeavesTheOthersCallsAsTheyWere) {
    std::vector<Timer*> timers;
    for (int i = 0; i < 40; ++i) {
        Timer* t = GameObject::Create("timer" + std::to_string(i))->AddComponent<Timer>();
        t->InvokeRepeating("Tick", 0.02f * static_cast<float>(i % 4), 0.04f);
        t->Invoke("Tock", 0.1f);
        timers.push_back(t);
    }
    for (int f = 1; f <= 3; ++f) engine.Step(0.02);
    for (int i = 0; i < 40; i += 2) timers[i]->CancelInvoke("Tick");
    for (int i = 0; i < 40; i += 4) timers[i]->CancelInvoke();
    for (int f = 4; f <= 12; ++f) engine.Step(0.02);
    for (int i = 0; i < 40; ++i) {
        SCOPED_TRACE(i);
        Timer& t = *timers[i];
        // Due at 0, 0.02, 0.04 or 0.06, then every 0.04 (the first call never in the asking frame).
        const std::vector<int> ticks[4] = {{1, 2}, {1, 3, 5, 7, 9, 11}, {2}, {3, 5, 7, 9, 11}};
        EXPECT_EQ(t.ticks, ticks[i % 4]);
        EXPECT_EQ(t.tocks, i % 4 == 0 ? std::vector<int>{} : std::vector<int>{5});
        EXPECT_EQ(t.IsInvoking("Tick"), i % 2 == 1);
        EXPECT_FALSE(t.IsInvoking("Tock"));
    }
}

TEST_F(MessagesTest, InvokeOfAnUnknownNameOrWithoutARateIsAnError) {
    Timer* timer = GameObject::Create("timer")->AddComponent<Timer>();
    LogCapture capture;
    timer->Invoke("Nope", 0.1f);
    EXPECT_TRUE(capture.Contains(LogType::Error, "Nope"));
    timer->InvokeRepeating("AlsoNope", 0.1f, 1);
    EXPECT_TRUE(capture.Contains(LogType::Error, "AlsoNope"));
    timer->InvokeRepeating("Tick", 0.1f, 0);
    // Two unknown names and one zero rate. Tick does exist, so the third error comes from the rate
    // alone.
    EXPECT_EQ(capture.Count(LogType::Error), 3);
    EXPECT_FALSE(timer->IsInvoking());
    // 20 frames reach clock 0.4, well past the 0.1 delay, so a call queued despite the error would
    // have run.
    for (int f = 0; f < 20; ++f) engine.Step(0.02);
    EXPECT_TRUE(timer->ticks.empty());
}

TEST_F(MessagesTest, InvokeOnADestroyedBehaviourNeverRuns) {
    GameObject* go = GameObject::Create("timer");
    Timer* own = go->AddComponent<Timer>();
    Timer* other = GameObject::Create("other")->AddComponent<Timer>();
    // Held so that the counters can still be read after the object is destroyed.
    ObjectPtr<Timer> held(own);
    own->Invoke("Tick", 0.1f);
    own->InvokeRepeating("Tock", 0, 0.02f);
    // The control: destroying one timer's object must leave another timer's pending call alone.
    other->Invoke("Tick", 0.1f);
    Object::Destroy(go);  // at the end of frame 1, after a first Tock
    engine.Step(0.02);
    EXPECT_EQ(held->tocks, std::vector<int>{1});
    EXPECT_FALSE(held->IsInvoking());
    held->Invoke("Tick", 0);  // a call on a dead behaviour is not queued
    EXPECT_FALSE(held->IsInvoking());
    // A new behaviour may take the dead one's slot: the old calls must not reach it.
    Timer* newcomer = GameObject::Create("newcomer")->AddComponent<Timer>();
    // Passes frame 5, where the dead timer's Tick was due, and many frames in which its Tock would
    // have repeated.
    for (int f = 2; f <= 20; ++f) engine.Step(0.02);
    EXPECT_TRUE(held->ticks.empty());
    EXPECT_EQ(held->tocks, std::vector<int>{1});
    EXPECT_TRUE(newcomer->ticks.empty());
    EXPECT_TRUE(newcomer->tocks.empty());
    EXPECT_EQ(other->ticks, std::vector<int>{5});  // asked for before frame 1, at clock 0
}

}  // namespace
