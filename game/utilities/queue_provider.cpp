// The queue providers' type registrations.
#include "game/utilities/queue_provider.h"

namespace Kivo {
ENGINE_DEFINE_TYPE(QueueProvider, "Kivo.QueueProvider") {}
}  // namespace Kivo

ENGINE_DEFINE_TYPE(AdditionnalQueueProvider, "AdditionnalQueueProvider") {}
