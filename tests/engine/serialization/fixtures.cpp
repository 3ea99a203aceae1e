/*
 * Registers the fixture types; Holder also offers Die to calls stored by method name.
 */
#include "serialization_fixtures.h"

namespace fixtures {
ENGINE_DEFINE_TYPE(Holder, "Tests.Holder") { type.Method("Die", &Holder::Die); }
ENGINE_DEFINE_TYPE(Step, "Tests.Step") {}
ENGINE_DEFINE_TYPE(Settings, "Tests.Settings") {}
ENGINE_DEFINE_TYPE(TemplatePointer, "Tests.TemplatePointer") {}
}  // namespace fixtures
