// Type registration of the routine host.
#include "framework/core/coroutines_manager.h"

namespace Orvane::Core {

ENGINE_DEFINE_TYPE(CoroutinesManager, "Orvane.Core.CoroutinesManager") {}

}  // namespace Orvane::Core
