// Frame routines: when each yield resumes, stopping, hosts that die, keep-alive, exceptions.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/debug.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"

using namespace engine;

namespace {

// An empty component whose sole use here is to own routines through StartCoroutine, so nothing but
// the routine under test acts during a frame.
class Host : public Behaviour {};

// Counts destructor runs. Placed as a local inside a routine, it shows when the coroutine frame is
// torn down and whether that happens exactly once. The counter is a raw pointer and must outlive
// the routine.
struct Guard {
    int* counter;
    ~Guard() { ++*counter; }
};

// Resumes are recorded as the frame number in which they happen.
struct Resumes {
    // Stays empty until the first resume, which the parameterised test uses both as its stop
    // condition and as its sign that the routine never went on.
    std::vector<int> frames;
    void Mark() { frames.push_back(Time::frameCount()); }
};

// One row of the table. The factory is called inside the test body, so the references it hands to
// the routine point at that body's locals.
struct YieldCase {
    const char* name;
    float timeScale;
    // The routine under test; `flag` lets a case flip a condition between frames.
    std::function<Routine(Resumes&, bool& flag, Host& host)> make;
    int flagFrame;  // the flag is set just before this frame is stepped (0: never)
    int expected;  // frame of the first resume after the yield (0: never within 60 frames)
};

// The instruction is taken by value so that it lives in the coroutine frame, while r is kept by
// reference and must still exist at the resume.
Routine YieldOnce(Resumes& r, YieldInstruction y) {
    co_yield std::move(y);
    r.Mark();
}

// Takes n frames to finish. With n = 0 it reaches its end without a yield, so StartCoroutine
// returns a handle that is already done.
Routine Ticks(int n) {
    for (int i = 0; i < n; ++i) co_yield nullptr;
}

// Does nothing after the wait, so its handle is done on the very frame the wait runs out.
Routine WaitThenEnd(float seconds) { co_yield WaitForSeconds{seconds}; }

class RoutineYieldTest : public ::testing::TestWithParam<YieldCase> {};

// Starts one routine after frame 1, then steps until it leaves its first mark or frame 60 has
// passed, and compares the frame of that mark with the table.
TEST_P(RoutineYieldTest, ResumesOnTheExpectedFrame) {
    const YieldCase& c = GetParam();
    Engine engine;
    // Set before the first step so that frame 1 is scaled too; the expected frames count on a
    // clock that ran at one scale from the start.
    Time::SetTimeScale(c.timeScale);
    Host* host = GameObject::Create("host")->AddComponent<Host>();
    engine.Step(0.02);  // frame 1; the routine starts between frames 1 and 2
    Resumes r;
    bool flag = false;
    // The routine runs up to its first real wait inside this call, while the frame count is still
    // 1. A mark made here is recorded as frame 1 and the loop below is then not entered.
    host->StartCoroutine(c.make(r, flag, *host));
    for (int f = 2; f <= 60 && r.frames.empty(); ++f) {
        // The flag changes before the step, so a condition checked during frame f already sees it:
        // set for frame 4, WaitUntil resumes in frame 4 and not in 5.
        if (f == c.flagFrame) flag = true;
        engine.Step(0.02);
    }
    // Zero stands for no resume, so the list must still be empty after the loop has run through
    // frame 60.
    if (c.expected == 0) {
        EXPECT_TRUE(r.frames.empty()) << c.name;
    } else {
        ASSERT_FALSE(r.frames.empty()) << c.name;
        EXPECT_EQ(r.frames.front(), c.expected) << c.name;
    }
}

// At dt 0.02 the game clock reads 0.02 * frame (times the scale) when the routine starts.
INSTANTIATE_TEST_SUITE_P(Yields, RoutineYieldTest,
                         ::testing::Values(YieldCase{"null", 1,
                                                     [](Resumes& r, bool&, Host&) { return YieldOnce(r, Value()); }, 0,
                                                     2},
                                           YieldCase{"int", 1,
                                                     [](Resumes& r, bool&, Host&) { return YieldOnce(r, Value(5)); }, 0,
                                                     2},
                                           YieldCase{"seconds 0.1", 1,
                                                     [](Resumes& r, bool&, Host&) {
                                                         // The wait begins at 0.02 and lasts 0.1, so it is
                                                         // due at 0.12, which the clock reaches at 0.02 * 6.
                                                         return YieldOnce(r, WaitForSeconds{0.1f});
                                                     },
                                                     0, 6},
                                           YieldCase{
                                               "seconds 0", 1,
                                               [](Resumes& r, bool&, Host&) { return YieldOnce(r, WaitForSeconds{0}); },
                                               0, 2},
                                           YieldCase{"seconds 0.1 at scale 0.5", 0.5f,
                                                     [](Resumes& r, bool&, Host&) {
                                                         // Each frame adds 0.01 of game time. From 0.01 at
                                                         // frame 1 the wait is due at 0.11, hence frame 11.
                                                         return YieldOnce(r, WaitForSeconds{0.1f});
                                                     },
                                                     0, 11},
                                           YieldCase{"seconds at scale 0", 0,
                                                     [](Resumes& r, bool&, Host&) {
                                                         // The game clock stands still at scale 0, so the due
                                                         // time is never reached however many frames pass.
                                                         return YieldOnce(r, WaitForSeconds{0.1f});
                                                     },
                                                     0, 0},
                                           YieldCase{"realtime 0.1 at scale 0", 0,
                                                     [](Resumes& r, bool&, Host&) {
                                                         // Measured on the unscaled clock, which still gains
                                                         // 0.02 per step, so this gives frame 6 just as the
                                                         // scaled wait does at scale 1.
                                                         return YieldOnce(r, WaitForSecondsRealtime{0.1f});
                                                     },
                                                     0, 6},
                                           YieldCase{"wait until flag", 1,
                                                     [](Resumes& r, bool& flag, Host&) {
                                                         // The predicate captures the test's own flag by
                                                         // reference, so the change made between frames is
                                                         // visible to the waiting routine.
                                                         return YieldOnce(r, WaitUntil{[&flag] { return flag; }});
                                                     },
                                                     4, 4},
                                           YieldCase{"wait until already true", 1,
                                                     [](Resumes& r, bool&, Host&) {
                                                         // A condition that already holds still costs a
                                                         // frame: the expected resume is frame 2, not frame 1
                                                         // inside StartCoroutine.
                                                         return YieldOnce(r, WaitUntil{[] { return true; }});
                                                     },
                                                     0, 2},
                                           YieldCase{"wait while flag unset", 1,
                                                     [](Resumes& r, bool& flag, Host&) {
                                                         // The mirror of WaitUntil: it holds while the
                                                         // predicate is true, so setting the flag before
                                                         // frame 5 releases it in frame 5.
                                                         return YieldOnce(r, WaitWhile{[&flag] { return !flag; }});
                                                     },
                                                     5, 5},
                                           YieldCase{"end of frame", 1,
                                                     [](Resumes& r, bool&, Host&) {
                                                         // Resumes at the end of frame 2, the first frame
                                                         // stepped after the start, and not one frame later.
                                                         return YieldOnce(r, WaitForEndOfFrame{});
                                                     },
                                                     0, 2},
                                           YieldCase{"fixed update", 1,
                                                     [](Resumes& r, bool&, Host&) {
                                                         return YieldOnce(r, WaitForFixedUpdate{});
                                                     },
                                                     0, 2},
                                           YieldCase{"nested routine of three ticks", 1,
                                                     [](Resumes& r, bool&, Host&) -> Routine {
                                                         // Ticks yields at frame 1 and resumes in frames 2, 3
                                                         // and 4. It ends in frame 4, and the outer routine
                                                         // goes on in that same frame, so nesting adds no
                                                         // delay.
                                                         co_yield Ticks(3);
                                                         r.Mark();
                                                     },
                                                     0, 4},
                                           YieldCase{"handle of a 0.1 s wait", 1,
                                                     [](Resumes& r, bool&, Host& host) -> Routine {
                                                         // The inner routine starts its wait at once, at
                                                         // clock 0.02, and is done in frame 6. The outer one
                                                         // waits on the handle and is expected in that same
                                                         // frame.
                                                         Coroutine other = host.StartCoroutine(WaitThenEnd(0.1f));
                                                         co_yield other;
                                                         r.Mark();
                                                     },
                                                     0, 6},
                                           YieldCase{"handle already ended", 1,
                                                     [](Resumes& r, bool&, Host& host) -> Routine {
                                                         // Ticks(0) finishes inside StartCoroutine, so the
                                                         // handle yielded next has nothing left to wait for.
                                                         Coroutine other = host.StartCoroutine(Ticks(0));
                                                         co_yield other;
                                                         r.Mark();  // goes on at once, in the same step
                                                         // The test stops at the first mark, made in frame 1,
                                                         // so the routine is left suspended here and the
                                                         // second mark is not part of the comparison.
                                                         co_yield nullptr;
                                                         r.Mark();
                                                     },
                                                     0, 1}),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores, so
                             // "seconds 0.1" becomes seconds_0_1. Names that differ just in
                             // punctuation would collide.
                             std::string n = info.param.name;
                             // The cast below is needed because isalnum is undefined for negative
                             // char values.
                             for (char& ch : n)
                                 if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return n;
                         });

// Marks the phase in which a routine resumes relative to the frame callbacks.
class PhaseProbe : public Behaviour {
public:
    // Not owned, and the callbacks use it unchecked, so it has to be set before the first step.
    std::vector<std::string>* log = nullptr;
    void FixedUpdate() override { log->push_back("FixedUpdate"); }
    void Update() override { log->push_back("Update"); }
    void LateUpdate() override { log->push_back("LateUpdate"); }
};

// Runs three routines with different waits through one frame and checks where each resume falls
// among the callbacks.
TEST(Routine, ResumePointsWithinTheFrame) {
    Engine engine;
    std::vector<std::string> log;
    auto* probe = GameObject::Create("probe")->AddComponent<PhaseProbe>();
    probe->log = &log;
    // One full frame passes first and its entries are dropped, so the log compared below covers a
    // single frame.
    engine.Step(0.02);
    log.clear();
    // The name is a by-value parameter and lives in the coroutine frame. The captured log is
    // reached through the closure, so make itself must outlive the routines it creates.
    auto make = [&log](YieldInstruction y, std::string name) -> Routine {
        co_yield std::move(y);
        log.push_back(name);
    };
    // The start order differs from the expected resume order, so the log can match only if the
    // wait type decides the phase, not the order of starting.
    probe->StartCoroutine(make(WaitForEndOfFrame{}, "end of frame"));
    probe->StartCoroutine(make(WaitForFixedUpdate{}, "fixed"));
    probe->StartCoroutine(make(Value(), "next frame"));
    engine.Step(0.02);
    EXPECT_EQ(log,
              (std::vector<std::string>{"FixedUpdate", "fixed", "Update", "next frame", "LateUpdate", "end of frame"}));
}

// Code before the first yield takes effect for the caller as soon as StartCoroutine returns,
// without a step.
TEST(Routine, FirstStepRunsInsideStartCoroutine) {
    Engine engine;
    Host* host = GameObject::Create("h")->AddComponent<Host>();
    bool ran = false;
    auto r = [&ran]() -> Routine {
        ran = true;
        co_yield nullptr;
    };
    Coroutine c = host->StartCoroutine(r());
    EXPECT_TRUE(ran);
    EXPECT_FALSE(c.IsDone());
    // One step resumes the routine after its yield; it then falls off the end, which is what makes
    // the handle done.
    engine.Step(0.02);
    EXPECT_TRUE(c.IsDone());
}

TEST(Routine, StoppingRunsLocalDestructorsOnce) {
    Engine engine;
    Host* host = GameObject::Create("h")->AddComponent<Host>();
    int destroyed = 0;
    bool resumed = false;
    auto r = [&]() -> Routine {
        Guard g{&destroyed};
        // Ten seconds lie far beyond the 11 steps of 0.02 made here, so the guard cannot have run
        // because the wait ended by itself.
        co_yield WaitForSeconds{10};
        resumed = true;
    };
    Coroutine c = host->StartCoroutine(r());
    engine.Step(0.02);
    host->StopCoroutine(c);
    // Checked before another step: stopping destroys the routine's locals at once, not on the next
    // frame.
    EXPECT_EQ(destroyed, 1);
    EXPECT_TRUE(c.IsDone());
    // Stopping a finished handle again, or stopping all when none are left, must not destroy the
    // frame a second time.
    host->StopCoroutine(c);
    host->StopAllCoroutines();
    for (int i = 0; i < 10; ++i) engine.Step(0.02);
    EXPECT_EQ(destroyed, 1);
    EXPECT_FALSE(resumed);
}

TEST(Routine, HostDestroyedMidWaitEndsItsRoutines) {
    Engine engine;
    GameObject* go = GameObject::Create("h");
    Host* host = go->AddComponent<Host>();
    int destroyed = 0;
    bool resumed = false;
    auto r = [&]() -> Routine {
        Guard g{&destroyed};
        // Due after 0.05, so a surviving routine would resume in frame 3, well within the 11 steps
        // made below.
        co_yield WaitForSeconds{0.05f};
        resumed = true;
    };
    host->StartCoroutine(r());
    // The destruction is requested before the step and has taken effect once that step returns,
    // when the guard must have run.
    Object::Destroy(go);
    engine.Step(0.02);
    EXPECT_EQ(destroyed, 1);
    for (int i = 0; i < 10; ++i) engine.Step(0.02);
    EXPECT_FALSE(resumed);
}

TEST(Routine, DeactivatingTheObjectStopsItsRoutinesButDisablingDoesNot) {
    Engine engine;
    GameObject* go = GameObject::Create("h");
    Host* host = go->AddComponent<Host>();
    int ticks = 0;
    auto r = [&]() -> Routine {
        // Endless on purpose: ticks grows by one in each step for as long as the routine is alive,
        // so a standing count proves it was stopped.
        for (;;) {
            co_yield nullptr;
            ++ticks;
        }
    };
    host->StartCoroutine(r());
    // Disabling the component leaves the routine running, so the next step still adds a tick.
    host->SetEnabled(false);
    engine.Step(0.02);
    EXPECT_EQ(ticks, 1);
    go->SetActive(false);
    engine.Step(0.02);
    EXPECT_EQ(ticks, 1);
    // Activating the object again does not revive a stopped routine, so the count stays at 1.
    go->SetActive(true);
    engine.Step(0.02);
    EXPECT_EQ(ticks, 1);
    LogCapture capture;
    go->SetActive(false);
    // Starting on an inactive object is refused: the returned handle tests false and an error is
    // logged.
    EXPECT_FALSE(host->StartCoroutine(r()));
    EXPECT_TRUE(capture.Contains(LogType::Error, "inactive"));
}

// The host goes away while its own routine is executing, so the frame must survive until the body
// reaches its next yield.
TEST(Routine, RoutineThatDestroysItsOwnHostIsSafe) {
    Engine engine;
    GameObject* go = GameObject::Create("h");
    Host* host = go->AddComponent<Host>();
    int destroyed = 0;
    bool after = false;
    auto r = [&](GameObject* self) -> Routine {
        Guard g{&destroyed};
        co_yield nullptr;
        Object::DestroyImmediate(self);
        co_yield nullptr;  // the host is gone: the routine ends here
        after = true;
    };
    host->StartCoroutine(r(go));
    engine.Step(0.02);
    engine.Step(0.02);
    // Exactly one: the host's destruction and the routine's end must not both tear down the same
    // frame.
    EXPECT_EQ(destroyed, 1);
    EXPECT_FALSE(after);
}

// A component whose member routine outlives the component on another host.
class Worker : public Behaviour {
public:
    int progress = 0;
    // Its elements live on the heap, so the routine depends on the vector itself still being
    // intact, not just on the object's own bytes.
    std::vector<int> big = std::vector<int>(1000, 7);
    // A member coroutine stores just the this pointer in its frame and so does not by itself keep
    // the component's memory alive.
    Routine Work() {
        for (int i = 0; i < 3; ++i) {
            co_yield nullptr;
            progress += big[static_cast<size_t>(i)];  // fields stay valid after destruction
        }
    }
};

TEST(Routine, MemberRoutineKeepsItsComponentMemoryAfterDestruction) {
    Engine engine;
    Host* host = GameObject::Create("host")->AddComponent<Host>();
    GameObject* wgo = GameObject::Create("worker");
    Worker* worker = wgo->AddComponent<Worker>();
    Ref<Worker> ref(worker);
    // The routine runs on another object's host, so destroying the worker does not stop it.
    Coroutine c = host->StartCoroutine(worker->Work());
    Object::DestroyImmediate(wgo);
    EXPECT_FALSE(ref);  // destroyed: reads as none ...
    // Three steps are enough for the routine's three yields; the others leave a margin.
    for (int i = 0; i < 5; ++i) engine.Step(0.02);
    EXPECT_TRUE(c.IsDone());  // ... yet its routine ran to its end on live memory
}

TEST(Routine, ExceptionIsLoggedAndEndsOnlyThatRoutine) {
    Engine engine;
    Host* host = GameObject::Create("h")->AddComponent<Host>();
    LogCapture capture;
    int other = 0;
    // Throws on its first resume, inside engine.Step, so the exception must be caught there for
    // the loop below to carry on.
    auto bad = []() -> Routine {
        co_yield nullptr;
        throw std::runtime_error("boom in routine");
    };
    auto good = [&]() -> Routine {
        for (int i = 0; i < 3; ++i) {
            co_yield nullptr;
            ++other;
        }
    };
    Coroutine b = host->StartCoroutine(bad());
    // Started beside the failing routine; its count reaches 3 only if it goes on being stepped
    // after the throw.
    host->StartCoroutine(good());
    for (int i = 0; i < 4; ++i) engine.Step(0.02);
    EXPECT_TRUE(b.IsDone());
    EXPECT_EQ(other, 3);
    EXPECT_TRUE(capture.Contains(LogType::Exception, "boom in routine"));
}

// Drives a routine by hand without an engine, where yielded waits are plain data and no time
// passes.
TEST(Routine, EnumeratorExposesYieldedValues) {
    auto r = []() -> Routine {
        co_yield 1;
        co_yield WaitForSeconds{2};
        co_yield 3;
    }();
    std::vector<int> ints;
    int waits = 0;
    // MoveNext runs the body to its next yield and returns false once the body has ended, so the
    // loop sees three values.
    while (r.MoveNext()) {
        // Refers to the value of the present yield, so it is read before MoveNext is called again.
        const YieldInstruction& cur = r.Current();
        if (auto* v = std::get_if<Value>(&cur)) ints.push_back(v->Get<int>());
        if (std::holds_alternative<WaitForSeconds>(cur)) ++waits;
    }
    EXPECT_EQ(ints, (std::vector<int>{1, 3}));
    EXPECT_EQ(waits, 1);
    EXPECT_TRUE(r.IsDone());
}

TEST(Routine, WrapperPassesNestedYieldsOn) {
    // A wrapper that watches another routine and yields its values unchanged keeps their meaning.
    Engine engine;
    Host* host = GameObject::Create("h")->AddComponent<Host>();
    engine.Step(0.02);
    int lastInt = -1;
    auto inner = []() -> Routine {
        co_yield WaitForSeconds{0.1f};
        co_yield 7;
    };
    // Taking the routine by value moves it into the wrapper's frame, which then owns it for as
    // long as the wrapper lives.
    auto wrapper = [&lastInt](Routine target) -> Routine {
        while (target.MoveNext()) {
            if (auto* v = std::get_if<Value>(&target.Current())) lastInt = v->Get<int>();
            // Handing on the whole instruction lets the host honour the wait; a plain value here
            // instead would resume on the next frame.
            co_yield target.Current();
        }
    };
    Coroutine c = host->StartCoroutine(wrapper(inner()));
    // Starts at 1 because one step was made before the routine began, so it keeps pace with the
    // frame number.
    int frames = 1;
    // The limit of 50 turns a routine that never ends into a failed check instead of a hang.
    while (!c.IsDone() && frames < 50) {
        engine.Step(0.02);
        ++frames;
    }
    EXPECT_EQ(lastInt, 7);
    EXPECT_EQ(frames, 7);  // 0.1 s from frame 1 is frame 6, then one more frame for the int
}

}  // namespace
