// The player's way to the on-screen touch stick, which lives in a module above the characters:
// that module fills these in when it loads. Until then (or without it) the keyboard is read.
#pragma once

#include "engine/core/math/vector2.h"

namespace Orvane::Characters {

class PlayerCharacter;

struct TouchStickInput {
    // True when the stick stands in for the keyboard axes: a touch screen, or forced on.
    static inline bool (*inUse)() = nullptr;
    // The stick's direction for this player; zero (and the stick hidden) when it cannot move.
    static inline engine::Vector2 (*direction)(PlayerCharacter& player) = nullptr;

    static bool InUse() { return inUse && direction && inUse(); }
};

}  // namespace Orvane::Characters
