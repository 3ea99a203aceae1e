// Action lists of items and recipes live on template objects and never run there: each use
// places a fresh copy of the list's object, which destroys itself when its run ends.
#pragma once

#include "engine/core/game_object.h"
#include "engine/core/math/quaternion.h"
#include "engine/core/math/vector3.h"
#include "framework/core/iactions_list.h"

namespace Orvane::Inventory {

// Whether the list is running (a list that is none is not).
bool IsListRunning(const Orvane::Core::IActionsList* list);

// Copies the list's object at the pose and executes the copy's Actions, for `target` (when
// `withTarget`) and with no parameters. A list that is none is nothing to run; a copy without
// an Actions is logged and removed again.
void RunListCopy(Orvane::Core::IActionsList* list, engine::Vector3 position, engine::Quaternion rotation,
                 engine::GameObject* target, bool withTarget);

}  // namespace Orvane::Inventory
