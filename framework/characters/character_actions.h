// Actions on characters that the core catalogue lists: making one jump.
#pragma once

#include "framework/catalogue/target_character.h"
#include "framework/core/iaction.h"
#include "framework/variables/properties.h"

namespace Orvane::Characters {

// The resolved character jumps with jumpForce when overrideJumpForce is set, else with its own.
class ActionCharacterJump : public Orvane::Core::IAction {
    ENGINE_OBJECT(ActionCharacterJump, Orvane::Core::IAction)
public:
    using IAction::InstantExecute;

    Orvane::Core::TargetCharacter target{Orvane::Core::TargetCharacter::Target::Player};
    bool overrideJumpForce = false;
    Orvane::Variables::NumberProperty jumpForce{10.0f};

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("target", target);
        v("overrideJumpForce", overrideJumpForce);
        v("jumpForce", jumpForce);
    }

    bool InstantExecute(engine::GameObject* target, const Orvane::Core::ActionArray& actions, int index) override;
};

}  // namespace Orvane::Characters
