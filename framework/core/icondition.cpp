// Default behaviour of a condition: it holds.
#include "framework/core/icondition.h"

namespace Orvane::Core {

ENGINE_DEFINE_TYPE(ICondition, "Orvane.Core.ICondition") {}

bool ICondition::Check() { return true; }

bool ICondition::Check(engine::GameObject*) { return Check(); }

bool ICondition::Check(engine::GameObject* target, const Parameters&) { return Check(target); }

}  // namespace Orvane::Core
