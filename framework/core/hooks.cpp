// Type registration of the hooks.
#include "framework/core/hooks.h"

namespace Orvane::Core {

ENGINE_DEFINE_TYPE(HookPlayer, "Orvane.Core.HookPlayer") {}
ENGINE_DEFINE_TYPE(HookCamera, "Orvane.Core.HookCamera") {}

}  // namespace Orvane::Core
