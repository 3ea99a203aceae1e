// The run of an action list and the wrapper that watches an action's routine.
#include "framework/core/iactions_list.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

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
    if (CoroutinesManager* host = CoroutinesManager::Instance()) state_->coroutine = host->StartCoroutine(Run(state_));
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

// ---- nesting ------------------------------------------------------------------------------

namespace {

// The runs whose steps are executing right now, outermost first. A run is on it from the start
// of a step to its next yield, so the size is how deeply starts are nested within one call.
std::vector<const IActionsList*>& ActiveRuns() {
    static std::vector<const IActionsList*> runs;
    return runs;
}

std::string ListName(const IActionsList* list) {
    const engine::GameObject* go = list->gameObject();
    return "'" + (go ? go->name : list->name) + "'";
}

// Set at a refusal and kept until the outermost run's step ends: the rest of that call refuses
// every start, so a finish that starts two runs (a fan-out) stops at the first refusal instead of
// doubling at each of the nested levels.
bool& NestingCut() {
    static bool cut = false;
    return cut;
}

// Refuses a start nested too deeply, naming the list and the chain of starts that led to it
// (the loop from the list's own latest start when it started itself, else the whole chain).
bool RefuseNestedStart(const IActionsList* list) {
    auto& runs = ActiveRuns();
    if (NestingCut()) {
        if (!runs.empty()) return true;  // the error was logged at the first refusal
        NestingCut() = false;
    }
    if (static_cast<int>(runs.size()) < IActionsList::MAX_NESTED_STARTS) return false;
    NestingCut() = true;
    auto last = std::find(runs.rbegin(), runs.rend(), list);
    auto first = last == runs.rend() ? runs.begin() : std::prev(last.base());
    std::string chain;
    for (auto it = first; it != runs.end(); ++it) chain += ListName(*it) + " -> ";
    engine::Debug::LogError("Action list " + ListName(list) + " not started: more than " +
                                std::to_string(IActionsList::MAX_NESTED_STARTS) +
                                " action lists started inside one another (" + chain + ListName(list) + ")",
                            const_cast<IActionsList*>(list));
    return true;
}

// Keeps a run on ActiveRuns while its step executes; off it while the run waits.
class ActiveRun {
public:
    explicit ActiveRun(const IActionsList* list) : list_(list) { Resume(); }
    ~ActiveRun() { Suspend(); }
    ActiveRun(const ActiveRun&) = delete;
    ActiveRun& operator=(const ActiveRun&) = delete;
    void Resume() {
        ActiveRuns().push_back(list_);
        active_ = true;
    }
    void Suspend() {
        if (!active_) return;
        auto& runs = ActiveRuns();
        // The innermost entry of this list: nested runs of the same list sit above it.
        if (auto it = std::find(runs.rbegin(), runs.rend(), list_); it != runs.rend()) runs.erase(std::next(it).base());
        if (runs.empty()) NestingCut() = false;
        active_ = false;
    }

private:
    const IActionsList* list_;
    bool active_ = false;
};

}  // namespace

bool IActionsList::Execute(engine::GameObject* target, std::function<void()> callback, Parameters parameters) {
    CoroutinesManager* host = CoroutinesManager::Instance();
    if (!host) {
        engine::Debug::LogError(
            "An action list cannot start without a routine host (no running engine, or it is quitting)", this);
        return false;
    }
    if (RefuseNestedStart(this)) return false;
    isExecuting = true;
    host->StartCoroutine(ExecuteCoroutine(target, std::move(callback), std::move(parameters)));
    return true;
}

engine::Routine IActionsList::ExecuteCoroutine(engine::GameObject* target, std::function<void()> callback,
                                               Parameters parameters) {
    // The invoker is held weakly: the run may resume long after this call.
    return Run(engine::Ref<engine::GameObject>(target), std::move(callback), std::move(parameters));
}

namespace {
const engine::Value* ResultValue(const engine::YieldInstruction& result) { return std::get_if<engine::Value>(&result); }
}  // namespace

engine::Routine IActionsList::Run(engine::Ref<engine::GameObject> target, std::function<void()> callback,
                                  Parameters parameters) {
    if (RefuseNestedStart(this)) co_return;
    ActiveRun active(this);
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
            active.Suspend();
            co_yield wrapper->coroutine();
            active.Resume();
            if (wrapper->failed()) break;
            // A routine that yielded nothing, or none last, abandons the run: no closing steps.
            const engine::Value* result = actionCoroutine ? ResultValue(actionCoroutine->result()) : nullptr;
            if (!actionCoroutine) co_return;
            if (result && result->kind() == engine::Value::Kind::None) {
                // Kept as it is (the list stays running and drops new starts), but said aloud.
                engine::Debug::LogWarning("Action list " + ListName(this) + " abandoned at action " +
                                              std::to_string(index) + " (" + action->GetType().Name() +
                                              "): its routine ended without yielding a result, so the list stays "
                                              "running and ignores new starts",
                                          action);
                co_return;
            }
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
