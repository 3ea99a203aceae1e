// The contract of one scripted step: an instant part that may finish it at once, and a frame
// routine, whose last yielded integer tells the list where to go on, for steps that take time.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/routine.h"
#include "engine/core/value.h"

namespace Orvane::Core {

class IAction;

// The whole action array of a running list, and the values handed down by whatever started it.
using ActionArray = std::vector<engine::Ref<IAction>>;
using Parameters = std::vector<engine::Value>;

// `target` is the invoker (may be none). A routine that uses `target` after its first yield
// must hold it in a Ref; `actions` and `parameters` belong to the run and stay valid while the
// run waits for the routine.
class IAction : public engine::Behaviour {
    ENGINE_OBJECT(IAction, engine::Behaviour)
public:
    virtual bool InstantExecute(engine::GameObject* target, const ActionArray& actions, int index);
    virtual bool InstantExecute(engine::GameObject* target, const ActionArray& actions, int index,
                                const Parameters& parameters);
    virtual engine::Routine Execute(engine::GameObject* target, const ActionArray& actions, int index);
    virtual engine::Routine Execute(engine::GameObject* target, const ActionArray& actions, int index,
                                    const Parameters& parameters);
    virtual void Stop();

protected:
    IAction() = default;
};

}  // namespace Orvane::Core
