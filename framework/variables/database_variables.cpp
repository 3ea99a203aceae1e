// Type registration of the variables database and of the variable component.
#include "framework/variables/database_variables.h"

#include "engine/core/component.h"
#include "framework/variables/variable_assets.h"

namespace Orvane::Variables {

ENGINE_DEFINE_TYPE(DatabaseVariables, "Orvane.Variables.DatabaseVariables") {}
ENGINE_DEFINE_TYPE(MBVariable, "Orvane.Variables.MBVariable") {}

}  // namespace Orvane::Variables
