// Type registration of the tests' geometry component.
#include "tests/engine/navigation/nav_fixture.h"

namespace nav_test {
ENGINE_DEFINE_TYPE(TestBox, "NavTest.TestBox") {}
}  // namespace nav_test
