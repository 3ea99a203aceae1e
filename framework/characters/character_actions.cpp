// Character actions of the core catalogue.
#include "framework/characters/character_actions.h"

#include "framework/characters/character.h"

namespace Orvane::Characters {

// Lets an action list make one character jump, resolving the target from the invoker when it runs.
ENGINE_DEFINE_TYPE(ActionCharacterJump, "Orvane.Core.ActionCharacterJump") {}

bool ActionCharacterJump::InstantExecute(engine::GameObject* invoker, const Orvane::Core::ActionArray&, int) {
    auto* character = dynamic_cast<Character*>(target.GetCharacter(invoker));
    // Without a matching character the action does nothing and still returns true.
    if (!character) return true;
    if (overrideJumpForce) character->Jump(jumpForce.GetValue(invoker));
    else character->Jump();
    return true;
}

}  // namespace Orvane::Characters
