// Scripted actions of the save system: save, load and load-last (routines that wait for the
// manager), delete a profile and switch the current profile (instant).
#pragma once

#include "framework/core/iaction.h"

namespace Orvane::Core {

class ActionSaveGame : public IAction {
    ENGINE_OBJECT(ActionSaveGame, IAction)
public:
    using IAction::Execute;

    bool useCurrentProfile = true;
    int selectProfile = 1;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("useCurrentProfile", useCurrentProfile);
        v("selectProfile", selectProfile);
    }

    engine::Routine Execute(engine::GameObject* target, const ActionArray& actions, int index) override;
};

class ActionLoadGame : public IAction {
    ENGINE_OBJECT(ActionLoadGame, IAction)
public:
    using IAction::Execute;

    bool useCurrentProfile = true;
    int selectProfile = 1;
    // Set by the manager's callback once the load is over.
    bool complete = false;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("useCurrentProfile", useCurrentProfile);
        v("selectProfile", selectProfile);
        v("complete", complete);
    }

    engine::Routine Execute(engine::GameObject* target, const ActionArray& actions, int index) override;
};

class ActionLoadLastGame : public IAction {
    ENGINE_OBJECT(ActionLoadLastGame, IAction)
public:
    using IAction::Execute;
    using IAction::InstantExecute;

    bool complete = false;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("complete", complete);
    }

    // Done at once when no profile has ever been saved: there is nothing to wait for.
    bool InstantExecute(engine::GameObject* target, const ActionArray& actions, int index) override;
    engine::Routine Execute(engine::GameObject* target, const ActionArray& actions, int index) override;
};

class ActionDeleteProfile : public IAction {
    ENGINE_OBJECT(ActionDeleteProfile, IAction)
public:
    using IAction::InstantExecute;

    int profile = 0;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("profile", profile);
    }

    bool InstantExecute(engine::GameObject* target, const ActionArray& actions, int index) override;
};

class ActionCurrentProfile : public IAction {
    ENGINE_OBJECT(ActionCurrentProfile, IAction)
public:
    using IAction::InstantExecute;

    int profile = 0;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("profile", profile);
    }

    bool InstantExecute(engine::GameObject* target, const ActionArray& actions, int index) override;
};

}  // namespace Orvane::Core
