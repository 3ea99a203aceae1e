// The contract of one scripted test: three forms of Check, each more specific one falling back
// to the one before, so that a condition overrides only the form it needs.
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "framework/core/iaction.h"

namespace Orvane::Core {

// `target` is the invoker (may be none) and `parameters` the values handed down by whatever
// started the run. Lists always call the three-argument form.
class ICondition : public engine::Behaviour {
    ENGINE_OBJECT(ICondition, engine::Behaviour)
public:
    virtual bool Check();
    virtual bool Check(engine::GameObject* target);
    virtual bool Check(engine::GameObject* target, const Parameters& parameters);

protected:
    ICondition() = default;
};

}  // namespace Orvane::Core
