// The run of an action list and the wrapper that watches an action's routine.
#include "framework/core/iactions_list.h"

#include <cstdint>
#include <variant>

#include "engine/core/debug.h"
#include "framework/core/coroutines_manager.h"

namespace Orvane::Core {

ENGINE_DEFINE_TYPE(IActionsList, "Orvane.Core.IActionsList") {
    type.Method("Stop", &IActionsList::Stop);
    type.Method("Cancel", &IActionsList::Cancel);
}

// ---- ActionCoroutine ----------------------------------------------------------------------

IActionsList::ActionCoroutine::ActionCoroutine(engine::Routine target) : state_(std::make_shared<State>()) {
    state_->target = std::move(target);
    if (CoroutinesManager* host = CoroutinesManager::Instance())
        state_->coroutine = host->StartCoroutine(Run(state_));
}

engine::Routine IActionsList::ActionCoroutine::Run(std::shared_ptr<State> state) {
    for (;;) {
        bool more = false;
        try {
            more = state->target.MoveNext();
        } catch (const std::exception& e) {
            // A failing action (a conversion failure, say) is stopped and reported; the list
            // that waits for it then ends normally instead of staying "running" for ever.
            engine::Debug::LogException(e);
            state->failed = true;
            more = false;
        }
        if (!more) break;
        state->result = state->target.Current();
        co_yield state->result;
    }
}

void IActionsList::ActionCoroutine::Stop() {
    if (CoroutinesManager* host = CoroutinesManager::Existing()) host->StopCoroutine(state_->coroutine);
}

// ---- the run ------------------------------------------------------------------------------

void IActionsList::Execute(engine::GameObject* target, std::function<void()> callback, Parameters parameters) {
    CoroutinesManager* host = CoroutinesManager::Instance();
    if (!host) {
        engine::Debug::LogError("An action list cannot start without a routine host (no running engine, or it is quitting)", this);
        return;
    }
    isExecuting = true;
    host->StartCoroutine(ExecuteCoroutine(target, std::move(callback), std::move(parameters)));
}

engine::Routine IActionsList::ExecuteCoroutine(engine::GameObject* target, std::function<void()> callback,
                                               Parameters parameters) {
    // The invoker is held weakly: the run may resume long after this call.
    return Run(engine::Ref<engine::GameObject>(target), std::move(callback), std::move(parameters));
}

namespace {
const engine::Value* ResultValue(const engine::YieldInstruction& result) {
    return std::get_if<engine::Value>(&result);
}
}  // namespace

engine::Routine IActionsList::Run(engine::Ref<engine::GameObject> target, std::function<void()> callback,
                                  Parameters parameters) {
    isExecuting = true;
    cancelExecution = false;
    // 64 bits: a result near the largest int (a cancelled move yields 2147483647) must end
    // the run, not wrap around and restart it.
    int64_t i = 0;
    while (i < static_cast<int64_t>(actions.size()) && !cancelExecution) {
        IAction* action = actions[static_cast<size_t>(i)].Get();
        if (!action) {
            ++i;
            continue;
        }
        const int index = static_cast<int>(i);
        executingIndex = index;
        bool instant = true;
        bool failed = false;
        try {
            instant = action->InstantExecute(target.Get(), actions, index, parameters);
        } catch (const std::exception& e) {
            engine::Debug::LogException(e, action);
            failed = true;
        }
        if (failed) break;  // the failing action stops the run, which still closes normally
        if (!instant) {
            std::shared_ptr<ActionCoroutine> wrapper;
            try {
                wrapper = std::make_shared<ActionCoroutine>(action->Execute(target.Get(), actions, index, parameters));
            } catch (const std::exception& e) {
                engine::Debug::LogException(e, action);
                break;
            }
            actionCoroutine = wrapper;
            co_yield wrapper->coroutine();
            if (wrapper->failed()) break;
            // A routine that yielded nothing, or none last, abandons the run: no closing steps.
            const engine::Value* result = actionCoroutine ? ResultValue(actionCoroutine->result()) : nullptr;
            if (!actionCoroutine || (result && result->kind() == engine::Value::Kind::None)) co_return;
            if (result && result->Is(engine::Value::Kind::Int)) i += result->Get<int>();
        }
        if (i >= static_cast<int64_t>(actions.size())) break;
        if (i < 0) i = -1;
        ++i;
    }
    executingIndex = -1;
    isExecuting = false;
    if (callback) callback();
}

void IActionsList::Stop() {
    if (!isExecuting) return;
    cancelExecution = true;
    if (executingIndex >= 0 && executingIndex < static_cast<int>(actions.size()))
        if (IAction* action = actions[static_cast<size_t>(executingIndex)].Get()) action->Stop();
    executingIndex = 0;
}

void IActionsList::Cancel() {
    if (isExecuting) cancelExecution = true;
}

}  // namespace Orvane::Core
