// Default behaviour of an action: not instant, a routine that moves on to the next action.
#include "framework/core/iaction.h"

namespace Orvane::Core {

ENGINE_DEFINE_TYPE(IAction, "Orvane.Core.IAction") { type.Method("Stop", &IAction::Stop); }

bool IAction::InstantExecute(engine::GameObject*, const ActionArray&, int) { return false; }

void IAction::Stop() {}

bool IAction::InstantExecute(engine::GameObject* target, const ActionArray& actions, int index, const Parameters&) {
    return InstantExecute(target, actions, index);
}

engine::Routine IAction::Execute(engine::GameObject*, const ActionArray&, int) { co_yield 0; }

engine::Routine IAction::Execute(engine::GameObject* target, const ActionArray& actions, int index, const Parameters&) {
    engine::Routine inner = Execute(target, actions, index);
    // Passed on unchanged, so waits and nested routines keep their meaning.
    while (inner.MoveNext()) co_yield inner.Current();
}

}  // namespace Orvane::Core
