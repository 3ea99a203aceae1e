// Status-effect stacks: the copies of their three scripts, and how each copy is run and reclaimed.
#include "framework/stats/stat_definitions.h"

#include "engine/core/transform.h"
#include "engine/serialization/instantiate.h"

namespace Orvane::Stats {

namespace {

using Orvane::Core::Actions;
using Orvane::Core::IActionsList;

// A fresh copy of the template that `list` points into, and the Actions that runs the copy's list.
Actions* CopyScript(IActionsList* list, engine::Ref<engine::GameObject>& root) {
    if (!list) return nullptr;
    IActionsList* copy = engine::InstantiateContaining(list);
    if (!copy) return nullptr;
    engine::GameObject* holder = copy->gameObject();
    engine::Transform* top = holder->transform();
    while (top->parent()) top = top->parent();
    root = top->gameObject();
    Actions* actions = holder->GetComponent<Actions>();
    if (!actions) actions = holder->AddComponent<Actions>();
    actions->actionsList = copy;
    return actions;
}

void DestroyRoot(const engine::Ref<engine::GameObject>& root) {
    if (engine::GameObject* go = root.Get()) engine::Object::Destroy(go);
}

bool IsRunning(Actions* actions) {
    IActionsList* list = actions ? actions->actionsList.Get() : nullptr;
    return list && list->isExecuting;
}

// Runs a copy that is used once, and destroys the whole copy when its run is over.
void RunOnce(Actions* actions, const engine::Ref<engine::GameObject>& root, engine::GameObject* invoker) {
    if (!actions) return;
    actions->onFinish.AddListener(actions, "reclaim", [root] { DestroyRoot(root); });
    actions->Execute(invoker, {});
}

}  // namespace

StatusEffect::Runtime::Runtime(const StatusEffect& statusEffect) : Runtime(0, statusEffect) {}

StatusEffect::Runtime::Runtime(float time, const StatusEffect& statusEffect) : time(time) {
    onStart = CopyScript(statusEffect.actionsOnStart.Get(), startRoot_);
    whileActive = CopyScript(statusEffect.actionsWhileActive.Get(), whileRoot_);
    onEnd = CopyScript(statusEffect.actionsOnEnd.Get(), endRoot_);
}

void StatusEffect::Runtime::ExecuteStart(engine::GameObject* invoker) { RunOnce(onStart.Get(), startRoot_, invoker); }

void StatusEffect::Runtime::ExecuteWhileActive(engine::GameObject* invoker) {
    Actions* actions = whileActive.Get();
    if (!actions || IsRunning(actions)) return;
    actions->Execute(invoker, {});
}

void StatusEffect::Runtime::ExecuteEnd(engine::GameObject* invoker) {
    if (Actions* actions = whileActive.Get()) {
        if (IsRunning(actions)) {
            actions->destroyAfterFinishing = true;
            actions->onFinish.AddListener(actions, "reclaim", [root = whileRoot_] { DestroyRoot(root); });
        } else {
            DestroyRoot(whileRoot_);
        }
    }
    RunOnce(onEnd.Get(), endRoot_, invoker);
}

void StatusEffect::Runtime::Discard() {
    DestroyRoot(startRoot_);
    DestroyRoot(whileRoot_);
    DestroyRoot(endRoot_);
}

}  // namespace Orvane::Stats
