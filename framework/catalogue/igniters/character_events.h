// What a character component tells scripted pieces about its motion: jumps (with the jump's
// number in a chain of jumps) and landings (with the vertical speed at touch-down). The
// character implements it; igniters find it through their TargetCharacter.
#pragma once

#include "engine/core/event.h"

namespace Orvane::Core {

class ICharacterEvents {
public:
    virtual ~ICharacterEvents() = default;
    virtual engine::Event<int>& onJump() = 0;
    virtual engine::Event<float>& onLand() = 0;

protected:
    ICharacterEvents() = default;
    ICharacterEvents(const ICharacterEvents&) = default;
    ICharacterEvents& operator=(const ICharacterEvents&) = default;
};

}  // namespace Orvane::Core
