// Type registration of the test-only recorder behaviour.
#include "tests/engine/ui/ui_fixture.h"

namespace ui_test {

ENGINE_DEFINE_TYPE(EventRecorder, "UITest.EventRecorder") {}

}  // namespace ui_test
