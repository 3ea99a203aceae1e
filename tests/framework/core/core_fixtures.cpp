// The test action and service types.
#include "core_fixtures.h"

namespace fixtures {

ENGINE_DEFINE_TYPE(StepAction, "Tests.Core.StepAction") {}
ENGINE_DEFINE_TYPE(TestService, "Tests.Core.TestService") {}
ENGINE_DEFINE_TYPE(SelfAskingService, "Tests.Core.SelfAskingService") {}

// The list is built on the first call and then shared by every caller for the rest of the run, so
// RuntimeTest's constructor empties it before each test.
std::vector<std::string>& Trace() {
    static std::vector<std::string> trace;
    return trace;
}

bool StepAction::InstantExecute(engine::GameObject* target, const Orvane::Core::ActionArray&, int,
                                const Orvane::Core::Parameters& parameters) {
    Trace().push_back(label);
    lastTarget = target;
    lastParameterCount = parameters.size();
    return instant;
}

// Each run uses up at most one entry of `results`. With waitFrames = 2 and results {5}, the first
// run yields nullptr twice and then 5; a second run yields nullptr twice and then 0.
engine::Routine StepAction::Execute(engine::GameObject*, const Orvane::Core::ActionArray&, int) {
    for (int i = 0; i < waitFrames; ++i) co_yield nullptr;
    // Checked after the waits, so the frames still pass, but no entry of `results` is used.
    if (yieldNothing) co_return;
    engine::Value result(0);
    if (!results.empty()) {
        // The entry is removed before the yield, so it is spent even if the routine is never
        // resumed.
        result = results.front();
        results.pop_front();
    }
    co_yield result;
}

Orvane::Core::Actions* RuntimeTest::MakeActions(const std::string& name,
                                                const std::vector<Orvane::Core::IAction*>& actions) {
    engine::GameObject* go = engine::GameObject::Create(name);
    auto* a = go->AddComponent<Orvane::Core::Actions>();
    for (Orvane::Core::IAction* action : actions) a->actionsList->actions.emplace_back(action);
    return a;
}

StepAction* RuntimeTest::Step(engine::GameObject* on, const std::string& label, bool instant) {
    auto* s = on->AddComponent<StepAction>();
    s->label = label;
    s->instant = instant;
    return s;
}

}  // namespace fixtures
