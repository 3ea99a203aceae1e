// The scripted access to garments: wears or takes off a template's skin on a character and
// stores the worn garment's object.
#pragma once

#include "framework/catalogue/target_character.h"
#include "framework/core/iaction.h"
#include "framework/variables/properties.h"
#include "framework/variables/variable_property.h"

namespace Orvane::Inventory {

class ActionInstantiateSkin : public Orvane::Core::IAction {
    ENGINE_OBJECT(ActionInstantiateSkin, Orvane::Core::IAction)
public:
    using IAction::InstantExecute;
    enum class Operation { Add = 0, Remove = 1 };

    Orvane::Core::TargetCharacter character{Orvane::Core::TargetCharacter::Target::Invoker};
    Operation action = Operation::Add;
    Orvane::Variables::GameObjectProperty prefab;
    Orvane::Variables::VariableProperty storeReference;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("character", character);
        v("action", action);
        v("prefab", prefab);
        v("storeReference", storeReference);
    }
    bool InstantExecute(engine::GameObject* target, const Orvane::Core::ActionArray& actions, int index) override;
};

}  // namespace Orvane::Inventory
