// Wearing a garment from a script.
#include "framework/inventory_skins/action_instantiate_skin.h"

#include "framework/characters/character.h"
#include "framework/inventory_skins/skinmesh_manager.h"

namespace Orvane::Inventory {

// Resolves a garment template and a character from the action's target, hands both to
// SkinmeshManager and stores what comes back in a variable.
ENGINE_DEFINE_TYPE(ActionInstantiateSkin, "Orvane.Inventory.ActionInstantiateSkin") {}

bool ActionInstantiateSkin::InstantExecute(engine::GameObject* target, const Orvane::Core::ActionArray&, int) {
    engine::GameObject* garment = prefab.GetValue(target).Get();
    // A target that is no Character becomes null, which both calls below answer with none.
    auto* who = dynamic_cast<Orvane::Characters::Character*>(character.GetCharacter(target));
    engine::GameObject* worn =
        action == Operation::Add ? SkinmeshManager::Wear(garment, who) : SkinmeshManager::TakeOff(garment, who);
    // TakeOff returns none, so Remove stores an empty reference.
    storeReference.Set(engine::Value(engine::Ref<engine::GameObject>(worn)), target);
    return true;
}

}  // namespace Orvane::Inventory
