// KivoBehaviour: type registration.
#include "game/utilities/kivo_behaviour.h"

namespace Kivo {

ENGINE_DEFINE_TYPE(KivoBehaviour, "Kivo.KivoBehaviour") {}

}  // namespace Kivo
