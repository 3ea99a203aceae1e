// Starting action lists: the already-running test, the blocking rule and the closing events.
#include "framework/core/actions.h"

namespace Orvane::Core {

ENGINE_DEFINE_TYPE(Actions, "Orvane.Core.Actions") {
    type.Method("Execute", static_cast<void (Actions::*)()>(&Actions::Execute));
    type.Method("ExecuteWithTarget", &Actions::ExecuteWithTarget);
    type.Method("OnFinish", &Actions::OnFinish);
    type.Method("Stop", &Actions::Stop);
}

IActionsList* Actions::EnsureList() {
    if (IActionsList* list = actionsList.Get()) return list;
    if (!gameObject() || gameObject()->IsDestroyed()) return nullptr;
    IActionsList* list = gameObject()->AddComponent<IActionsList>();
    actionsList = list;
    return list;
}

void Actions::Awake() { EnsureList(); }

void Actions::OnEnable() { EnsureList(); }

void Actions::Execute(engine::GameObject* target, const Parameters& parameters) {
    IActionsList* list = EnsureList();
    if (!list || list->isExecuting) return;
    if (!runInBackground) {
        if (IS_BLOCKING_ACTION_RUNNING) return;
        IS_BLOCKING_ACTION_RUNNING = true;
        blockingRun_ = true;
    }
    onExecute.Invoke(target);
    // The callback keeps this component's memory: the run may end after it was destroyed.
    if (!list->Execute(
            target, [self = engine::ObjectPtr<Actions>(this)] { self->OnFinish(); }, parameters)) {
        if (blockingRun_) IS_BLOCKING_ACTION_RUNNING = false;  // a refused run holds no lock
        blockingRun_ = false;
    }
}

void Actions::Execute(const Parameters& parameters) { Execute(nullptr, parameters); }

void Actions::Execute() { Execute(nullptr, Parameters()); }

void Actions::ExecuteWithTarget(engine::GameObject* target) { Execute(target, Parameters()); }

void Actions::OnFinish() {
    onFinish.Invoke();
    // Only the run that took the blocking lock gives it back: a run that ends after its Actions
    // was destroyed must not free a lock that another blocking Actions has taken since.
    if (blockingRun_) IS_BLOCKING_ACTION_RUNNING = false;
    blockingRun_ = false;
    if (destroyAfterFinishing && !isDestroyed && gameObject() && !gameObject()->IsDestroyed())
        engine::Object::Destroy(gameObject());
}

void Actions::Stop() {
    if (IActionsList* list = actionsList.Get()) list->Stop();
}

void Actions::OnComponentDestroy() {
    Super::OnComponentDestroy();
    isDestroyed = true;
    // A destroyed blocking run must not lock out all others. Kept as an own record rather than
    // read from the list, which may be gone first when the whole object goes.
    if (blockingRun_) IS_BLOCKING_ACTION_RUNNING = false;
    blockingRun_ = false;
}

}  // namespace Orvane::Core
