// One ordered list of actions and its run: each action is tried instantly, else its routine is
// awaited and its last yielded integer moves the list on. Runs live on the CoroutinesManager.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "framework/core/iaction.h"

namespace Orvane::Core {

class IActionsList : public engine::Behaviour {
    ENGINE_OBJECT(IActionsList, engine::Behaviour)
public:
    // Wraps the routine of one action and records what it yields, so the run can read the
    // result after the routine has ended.
    class ActionCoroutine {
    public:
        // Starts the wrapped routine at once on the CoroutinesManager.
        explicit ActionCoroutine(engine::Routine target);

        const engine::Coroutine& coroutine() const { return state_->coroutine; }
        void SetCoroutine(engine::Coroutine value) { state_->coroutine = std::move(value); }
        // The last value the wrapped routine yielded: none until it yields anything.
        const engine::YieldInstruction& result() const { return state_->result; }
        void SetResult(engine::YieldInstruction value) { state_->result = std::move(value); }
        // The wrapped routine threw; the run that waits for it ends through its closing steps.
        bool failed() const { return state_->failed; }
        void Stop();

    private:
        // Shared with the running wrapper, which may outlive this object.
        struct State {
            engine::Routine target;
            engine::YieldInstruction result;
            engine::Coroutine coroutine;
            bool failed = false;  // the wrapped routine threw (the error was logged)
        };
        static engine::Routine Run(std::shared_ptr<State> state);
        std::shared_ptr<State> state_;
    };

    ActionArray actions;
    int executingIndex = -1;
    bool isExecuting = false;
    std::shared_ptr<ActionCoroutine> actionCoroutine;
    bool cancelExecution = false;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("actions", actions);
    }

    // Runs started inside one another within one call (a list that starts itself, two lists
    // that start each other): past this many the start is refused with an error.
    static constexpr int MAX_NESTED_STARTS = 64;

    // Starts a run on the CoroutinesManager; its first step runs inside this call. There is no
    // guard against a run already in progress (Actions has it). False when the run was refused
    // (no routine host, or nested too deep); the callback is then never called.
    bool Execute(engine::GameObject* target, std::function<void()> callback, Parameters parameters);
    // The run itself, unstarted, for callers that wait for it.
    engine::Routine ExecuteCoroutine(engine::GameObject* target, std::function<void()> callback, Parameters parameters);
    // Ends the run before its next action and interrupts the current one.
    void Stop();
    // Ends the run before its next action; the current one finishes.
    void Cancel();

private:
    engine::Routine Run(engine::Ref<engine::GameObject> target, std::function<void()> callback, Parameters parameters);
};

}  // namespace Orvane::Core
