// Finding variables: globals by name, locals on an object (and its children), with "/" paths
// that step through variables holding scene objects ("weapon/ammo").
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/game_object.h"
#include "framework/variables/variable.h"

namespace Orvane::Variables {

class LocalVariables;

class LocalVariablesUtilities {
public:
    static constexpr char SLASH_CHAR = '/';

    // The local (and list) variables components on the target, or on it and every descendant.
    static std::vector<LocalVariables*> GatherLocals(engine::GameObject* target, bool inChildren);
    // The first gathered component's variable of that name.
    static Variable* GetSingle(engine::GameObject* target, std::string_view name, bool inChildren);
    // A name with "/" is a path: each further segment is looked up on the scene object that the
    // variable found so far holds (a miss ends with none); a segment after a variable that holds
    // no scene object is skipped.
    static Variable* Get(engine::GameObject* target, std::string_view name, bool inChildren);
};

class GlobalVariablesUtilities {
public:
    // The global record itself; none when there is no such global (or no running engine).
    static Variable* Get(std::string_view name);
};

}  // namespace Orvane::Variables
