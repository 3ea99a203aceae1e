// Flow-control actions: waiting, restarting the list, annotations, running or cancelling other
// action lists, and interacting with a Conditions.
#pragma once

#include <string>

#include "framework/core/actions.h"
#include "framework/core/conditions.h"
#include "framework/core/iaction.h"
#include "framework/variables/actions_variable_source.h"
#include "framework/variables/variable_property.h"

namespace Orvane::Core {

class ActionWait : public IAction {
    ENGINE_OBJECT(ActionWait, IAction)
public:
    using IAction::Execute;

    float waitTime = 0;
    bool forceStop = false;

    template <class V> void Reflect(V& v) {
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

    template <class V> void Reflect(V& v) {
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
    Orvane::Variables::VariableProperty variable = Orvane::Variables::DefaultActionsVariable();
    bool stopImmidiately = false;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("source", source);
        v("actions", actions);
        v("variable", variable);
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
    Orvane::Variables::VariableProperty variable = Orvane::Variables::DefaultActionsVariable();
    bool waitToFinish = false;
    bool actionsComplete = false;
    bool forceStop = false;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("source", source);
        v("actions", actions);
        v("variable", variable);
        v("waitToFinish", waitToFinish);
    }

    engine::Routine Execute(engine::GameObject* target, const ActionArray& list, int index) override;
    void Stop() override { forceStop = true; }
    void OnCompleteActions() { actionsComplete = true; }

private:
    Actions* ResolveActions(engine::GameObject* target) const;
};

// Interacts with a Conditions: at once, or, with waitToFinish, waiting until the chosen
// clause's list has run to its end.
class ActionConditions : public IAction {
    ENGINE_OBJECT(ActionConditions, IAction)
public:
    using IAction::Execute;
    using IAction::InstantExecute;
    enum class Source { Conditions = 0, Variable = 1 };

    Source source = Source::Conditions;
    engine::Ref<Orvane::Core::Conditions> conditions;
    // Holds the object whose Conditions is used, read for the invoker.
    Orvane::Variables::VariableProperty variable;
    bool waitToFinish = false;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("source", source);
        v("conditions", conditions);
        v("variable", variable);
        v("waitToFinish", waitToFinish);
    }

    bool InstantExecute(engine::GameObject* target, const ActionArray& list, int index) override;
    engine::Routine Execute(engine::GameObject* target, const ActionArray& list, int index) override;

private:
    Orvane::Core::Conditions* ResolveConditions(engine::GameObject* target) const;
};

}  // namespace Orvane::Core
