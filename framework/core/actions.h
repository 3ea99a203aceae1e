// The component that starts an action list: drops a start while its list runs, lets at most one
// blocking Actions run at a time, and reports the start and the end of every run.
#pragma once

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "framework/core/iactions_list.h"

namespace Orvane::Core {

class Actions : public engine::Behaviour {
    ENGINE_OBJECT(Actions, engine::Behaviour)
public:
    using ExecuteEvent = engine::Event<engine::GameObject*>;

    // Set while some blocking Actions (runInBackground false) runs, for the whole process.
    static inline bool IS_BLOCKING_ACTION_RUNNING = false;

    engine::Ref<IActionsList> actionsList;
    bool runInBackground = true;
    bool destroyAfterFinishing = false;
    bool isDestroyed = false;
    ExecuteEvent onExecute;
    engine::Event<> onFinish;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("actionsList", actionsList);
        v("runInBackground", runInBackground);
        v("destroyAfterFinishing", destroyAfterFinishing);
        v("onExecute", onExecute);
        v("onFinish", onFinish);
    }

    virtual void Execute(engine::GameObject* target, const Parameters& parameters);
    virtual void Execute(const Parameters& parameters);
    virtual void Execute();
    virtual void ExecuteWithTarget(engine::GameObject* target);
    virtual void OnFinish();
    virtual void Stop();

    void Awake() override;
    void OnEnable() override;

    // The list, added to this object when none is set (a list is filled at creation, but an
    // Actions on an object that never woke may be started from code).
    IActionsList* EnsureList();

protected:
    void OnComponentDestroy() override;

private:
    bool blockingRun_ = false;  // this Actions set IS_BLOCKING_ACTION_RUNNING and has not finished
};

}  // namespace Orvane::Core
