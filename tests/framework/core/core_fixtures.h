// Small action and service types that the runtime tests drive, a shared trace of what ran, and
// the fixture every runtime test starts from.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "engine/core/debug.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "framework/core/actions.h"
#include "framework/core/iaction.h"
#include "framework/core/singleton.h"

namespace fixtures {

// What ran, in order: an action's label when it starts, "stop <label>" when it is stopped.
std::vector<std::string>& Trace();

// Records its start; instant, or a routine that waits `waitFrames` frames and then yields the
// next of `results` (0 once they are used up), or nothing at all with `yieldNothing`.
class StepAction : public Orvane::Core::IAction {
    ENGINE_OBJECT(StepAction, Orvane::Core::IAction)
public:
    using IAction::Execute;
    using IAction::InstantExecute;

    std::string label;
    bool instant = false;
    int waitFrames = 0;
    bool yieldNothing = false;
    std::deque<engine::Value> results;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("label", label);
        v("instant", instant);
        v("waitFrames", waitFrames);
        v("yieldNothing", yieldNothing);
    }

    // The invoker and parameter count of the last start.
    engine::Ref<engine::GameObject> lastTarget;
    size_t lastParameterCount = 0;

    bool InstantExecute(engine::GameObject* target, const Orvane::Core::ActionArray& actions, int index,
                        const Orvane::Core::Parameters& parameters) override;
    engine::Routine Execute(engine::GameObject* target, const Orvane::Core::ActionArray& actions, int index) override;
    void Stop() override { Trace().push_back("stop " + label); }
};

// A service that counts its creations.
class TestService : public Orvane::Core::Singleton<TestService> {
    ENGINE_OBJECT(TestService, Orvane::Core::Singleton<TestService>)
public:
    static inline int created = 0;
    int onCreateCalls = 0;
    void OnCreate() override {
        ++created;
        ++onCreateCalls;
    }
};

// A service whose Awake already asks for the service.
class SelfAskingService : public Orvane::Core::Singleton<SelfAskingService> {
    ENGINE_OBJECT(SelfAskingService, Orvane::Core::Singleton<SelfAskingService>)
public:
    SelfAskingService* seenInAwake = nullptr;
    void Awake() override { seenInAwake = Instance(); }
};

class RuntimeTest : public ::testing::Test {
protected:
    RuntimeTest() {
        Trace().clear();
        Orvane::Core::Actions::IS_BLOCKING_ACTION_RUNNING = false;
    }
    ~RuntimeTest() override { Orvane::Core::Actions::IS_BLOCKING_ACTION_RUNNING = false; }

    // An object with an Actions whose list holds the given actions.
    Orvane::Core::Actions* MakeActions(const std::string& name, const std::vector<Orvane::Core::IAction*>& actions);
    StepAction* Step(engine::GameObject* on, const std::string& label, bool instant = true);
    // Steps frames until the predicate holds, at most `limit`; the number of frames stepped.
    template <class Pred> int StepUntil(Pred done, int limit = 100, double dt = 0.02) {
        int frames = 0;
        while (!done() && frames < limit) {
            engine.Step(dt);
            ++frames;
        }
        return frames;
    }

    engine::Engine engine;
    engine::LogCapture log;
};

}  // namespace fixtures
