// Fires its trigger, with its own object as target, whenever the variable it names changes: a
// global, a local (on the object its reference resolves for the igniter's object) or any
// element of a list. Subscribes before its first frame; unsubscribes the same when destroyed.
#pragma once

#include <string>

#include "engine/core/game_object.h"
#include "framework/core/igniter.h"
#include "framework/variables/variable_property.h"

namespace Orvane::Core {

class IgniterVariable : public Igniter {
    ENGINE_OBJECT(IgniterVariable, Igniter)
public:
    Orvane::Variables::VariableProperty variable;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("variable", variable);
    }

    void Start() override;
    void OnDestroy() override;
    // Ignored while the igniter is disabled.
    void OnVariableChange();

private:
    using Kind = Orvane::Variables::VariableProperty::GetVarType;
    // What was subscribed to, so that exactly that is removed.
    bool subscribed_ = false;
    Kind kind_ = Kind::GlobalVariable;
    std::string name_;
    engine::Ref<engine::GameObject> object_;
};

}  // namespace Orvane::Core
