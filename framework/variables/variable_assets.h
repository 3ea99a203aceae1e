// The places that hold one variable each: MBVariable, a component (the local variables of an
// object are a list of these), and SOVariable, an entry of the game's global variables.
//
// The engine's data-asset files hold one object and reference other assets by path, with no
// assets inside assets; so that the whole set of globals stays one file, SOVariable and
// GlobalVariables are records embedded in the variables database rather than files of their own.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "framework/variables/variable.h"

namespace Orvane::Variables {

class MBVariable : public engine::Behaviour {
    ENGINE_OBJECT(MBVariable, engine::Behaviour)
public:
    Variable variable;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("variable", variable);
    }
};

class SOVariable {
public:
    Variable variable;

    template <class V> void Reflect(V& v) { v("variable", variable); }
};

class GlobalVariables {
public:
    std::vector<SOVariable> references;

    template <class V> void Reflect(V& v) { v("references", references); }
};

}  // namespace Orvane::Variables
