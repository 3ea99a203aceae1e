// Per-engine states: made once on first use, separate per engine and type, and destroyed after
// the scenes in reverse order of creation.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"

namespace {

using engine::Engine;

// Records every construction and destruction as text, so a test can compare the whole order with
// one expected list. State, Dependent and Watcher write to it while an engine makes them, runs
// them or tears them down. It is a function-local static, so entries written by an engine's
// destructor are still there to check after that engine has gone.
std::vector<std::string>& Log() {
    static std::vector<std::string> log;
    return log;
}

// N only makes distinct types: State<1> and State<2> get one slot each in an engine, and the
// number in a log entry tells them apart.
template <int N> struct State {
    explicit State(Engine& e) : engine(&e) { Log().push_back("make " + std::to_string(N)); }
    ~State() { Log().push_back("drop " + std::to_string(N)); }
    Engine* engine;
    int value = 0;
};

// Makes State<1> while it is being made, so State<1> must outlive it.
struct Dependent {
    // The initializer runs before the body, so "make 1" is logged before "make dependent".
    explicit Dependent(Engine& e) : first(e.Local<State<1>>()) { Log().push_back("make dependent"); }
    ~Dependent() {
        // Still there: made before this one.
        Log().push_back(Engine::Current()->FindLocal<State<1>>() == first ? "drop dependent, first alive"
                                                                          : "drop dependent, first gone");
        // Gone already, and none is made any more.
        if (!Engine::Current()->FindLocal<State<3>>() && !Engine::Current()->Local<State<4>>())
            Log().push_back("no new state in teardown");
    }
    State<1>* first;
};

class Watcher : public engine::Behaviour {
    ENGINE_OBJECT(Watcher, engine::Behaviour)
public:
    // Uses the Find form, which makes nothing, so the lookup cannot create the state it is
    // checking for.
    void OnDestroy() override {
        Log().push_back(engine::FindCurrentLocal<State<2>>() ? "OnDestroy sees the state" : "OnDestroy sees nothing");
    }
};
ENGINE_DEFINE_TYPE(Watcher, "Tests.LocalWatcher") {}

class EngineLocalTest : public ::testing::Test {
protected:
    // The log is shared by all tests in the process; entries left by an earlier one would break
    // the exact comparisons.
    void SetUp() override { Log().clear(); }
};

TEST_F(EngineLocalTest, MadeOnceOnFirstUsePerEngineAndType) {
    Engine a;
    EXPECT_EQ(a.FindLocal<State<1>>(), nullptr);
    EXPECT_EQ(engine::FindCurrentLocal<State<1>>(), nullptr);
    State<1>* first = a.Local<State<1>>();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->engine, &a);
    first->value = 5;
    EXPECT_EQ(a.Local<State<1>>(), first);
    EXPECT_EQ(a.FindLocal<State<1>>(), first);
    EXPECT_EQ(engine::CurrentLocal<State<1>>(), first);
    EXPECT_EQ(a.FindLocal<State<2>>(), nullptr);
    EXPECT_NE(static_cast<void*>(a.Local<State<2>>()), static_cast<void*>(first));
    {
        Engine b;
        EXPECT_EQ(b.FindLocal<State<1>>(), nullptr);
        // The newest engine is the current one, so this makes the state in b and leaves a's alone.
        State<1>* other = engine::CurrentLocal<State<1>>();
        ASSERT_NE(other, nullptr);
        EXPECT_NE(other, first);
        EXPECT_EQ(other->engine, &b);
    }
    EXPECT_EQ(a.FindLocal<State<1>>()->value, 5);
    // The last pair belongs to b. The two states of a are not dropped yet, because a is still
    // alive here.
    EXPECT_EQ(Log(), (std::vector<std::string>{"make 1", "make 2", "make 1", "drop 1"}));
}

TEST_F(EngineLocalTest, DestroyedAfterTheScenesInReverseOrderOfCreation) {
    {
        Engine e;
        engine::GameObject::Create("watched")->AddComponent<Watcher>();
        e.Local<State<2>>();
        e.Local<Dependent>();  // makes State<1> first
        e.Local<State<3>>();
        e.Step(0.02);
        // Separates running from teardown: what follows it in the log comes from the engine's
        // destructor at the closing brace.
        Log().push_back("end");
    }
    EXPECT_EQ(Log(), (std::vector<std::string>{"make 2", "make 1", "make dependent", "make 3", "end",
                                               "OnDestroy sees the state", "drop 3", "drop dependent, first alive",
                                               "no new state in teardown", "drop 1", "drop 2"}));
}

TEST_F(EngineLocalTest, NoneWithoutAnEngine) {
    EXPECT_EQ(engine::CurrentLocal<State<1>>(), nullptr);
    EXPECT_EQ(engine::FindCurrentLocal<State<1>>(), nullptr);
}

}  // namespace
