// Testing a list of conditions in order.
#include "framework/core/iconditions_list.h"

namespace Orvane::Core {

ENGINE_DEFINE_TYPE(IConditionsList, "Orvane.Core.IConditionsList") {}

bool IConditionsList::Check(engine::GameObject* invoker, const Parameters& parameters) {
    // By index: a condition's check may change the list.
    for (size_t i = 0; i < conditions.size(); ++i) {
        ICondition* condition = conditions[i].Get();
        if (!condition) continue;
        if (!condition->Check(invoker, parameters)) return false;
    }
    return true;
}

}  // namespace Orvane::Core
