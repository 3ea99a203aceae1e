// Type registration of the test helpers.
#include "tests/engine/physics/physics_fixture.h"

namespace physics_tests {
ENGINE_DEFINE_TYPE(ContactRecorder, "PhysicsTests.ContactRecorder") {}
}  // namespace physics_tests
