// Flow-control actions: waiting, restarting the list, annotations, and running or cancelling
// other action lists.
#pragma once

#include <string>

#include "framework/core/actions.h"
#include "framework/core/iaction.h"

namespace Orvane::Core {

class ActionWait : public IAction {
    ENGINE_OBJECT(ActionWait, IAction)
public:
    using IAction::Execute;

    float waitTime = 0;
    bool forceStop = false;

    template <class V>
    void Reflect(V& v) {
        Super::Reflect(v);
        v("waitTime", waitTime);
    }

    engine::Routine Execute(engine::GameObject* target, const ActionArray& actions, int index) override;
    void Stop() override { forceStop = true; }
};

// Yields the smallest int, so the run continues at its first action.
class ActionRestartActions : public IAction {
    ENGINE_OBJECT(ActionRestartActions, IAction)
public:
    using IAction::Execute;
    engine::Routine Execute(engine::GameObject* target, const ActionArray& actions, int index) override;
};

// An annotation in the list; does nothing.
class ActionComment : public IAction {
    ENGINE_OBJECT(ActionComment, IAction)
public:
    using IAction::InstantExecute;

    std::string comment;

    template <class V>
    void Reflect(V& v) {
        Super::Reflect(v);
        v("comment", comment);
    }

    bool InstantExecute(engine::GameObject* target, const ActionArray& actions, int index) override;
};

// Where ActionActions and ActionCancelActions find the Actions they act on. The Variable
// source reads a variable, which the variables module provides; until then it finds nothing.
enum class ActionsSource { Actions = 0, Variable = 1 };

class ActionCancelActions : public IAction {
    ENGINE_OBJECT(ActionCancelActions, IAction)
public:
    using IAction::InstantExecute;
    using Source = ActionsSource;

    Source source = Source::Actions;
    engine::Ref<Actions> actions;
    bool stopImmidiately = false;

    template <class V>
    void Reflect(V& v) {
        Super::Reflect(v);
        v("source", source);
        v("actions", actions);
        v("stopImmidiately", stopImmidiately);
    }

    bool InstantExecute(engine::GameObject* target, const ActionArray& list, int index) override;

private:
    Actions* ResolveActions(engine::GameObject* target) const;
};

class ActionActions : public IAction {
    ENGINE_OBJECT(ActionActions, IAction)
public:
    using IAction::Execute;
    using Source = ActionsSource;

    Source source = Source::Actions;
    engine::Ref<Actions> actions;
    bool waitToFinish = false;
    bool actionsComplete = false;
    bool forceStop = false;

    template <class V>
    void Reflect(V& v) {
        Super::Reflect(v);
        v("source", source);
        v("actions", actions);
        v("waitToFinish", waitToFinish);
    }

    engine::Routine Execute(engine::GameObject* target, const ActionArray& list, int index) override;
    void Stop() override { forceStop = true; }
    void OnCompleteActions() { actionsComplete = true; }

private:
    Actions* ResolveActions(engine::GameObject* target) const;
};

}  // namespace Orvane::Core
