// An ordered list of conditions that must all hold; the first that fails ends the test.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "framework/core/icondition.h"

namespace Orvane::Core {

class IConditionsList : public engine::Behaviour {
    ENGINE_OBJECT(IConditionsList, engine::Behaviour)
public:
    // An entry that is none or destroyed counts as holding.
    std::vector<engine::Ref<ICondition>> conditions;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("conditions", conditions);
    }

    // True for an empty list. Later conditions are not evaluated once one fails.
    bool Check(engine::GameObject* invoker, const Parameters& parameters);
};

}  // namespace Orvane::Core
