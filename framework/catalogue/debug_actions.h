// Debugging aids for action lists: logging an object's name, and the breaks and beep that only
// mean something in an authoring tool (in the game they do nothing).
#pragma once

#include "framework/catalogue/target_game_object.h"
#include "framework/core/iaction.h"

namespace Orvane::Core {

class ActionDebugName : public IAction {
    ENGINE_OBJECT(ActionDebugName, IAction)
public:
    using IAction::InstantExecute;

    TargetGameObject _object{TargetGameObject::Target::Invoker};

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("_object", _object);
    }

    bool InstantExecute(engine::GameObject* target, const ActionArray& actions, int index) override;
};

class ActionDebugBreak : public IAction {
    ENGINE_OBJECT(ActionDebugBreak, IAction)
public:
    using IAction::InstantExecute;

    bool isEnabled = true;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("isEnabled", isEnabled);
    }

    bool InstantExecute(engine::GameObject*, const ActionArray&, int) override { return true; }
};

class ActionDebugPause : public IAction {
    ENGINE_OBJECT(ActionDebugPause, IAction)
public:
    using IAction::InstantExecute;
    bool InstantExecute(engine::GameObject*, const ActionArray&, int) override { return true; }
};

class ActionDebugBeep : public IAction {
    ENGINE_OBJECT(ActionDebugBeep, IAction)
public:
    using IAction::InstantExecute;
    bool InstantExecute(engine::GameObject*, const ActionArray&, int) override { return true; }
};

}  // namespace Orvane::Core
