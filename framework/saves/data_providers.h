// The save-data provider in use, as the general settings name it, typed for the save system.
#pragma once

#include "framework/core/data_provider.h"

namespace Orvane::Core::DataProviders {

// DatabaseGeneral::Load()->GetDataProvider(): the provider named in the settings, else the
// default provider asset at DatabaseGeneral::PROVIDER_PATH. None, with an error logged (once
// until a provider is found again), when there is neither; saves then keep nothing and loads
// find nothing.
IDataProvider* Get();

// Replaces the provider in use; none is ignored.
void Change(IDataProvider* provider);

// Whether saves include the loaded scenes (DatabaseGeneral::saveScenes).
bool SaveScenes();

}  // namespace Orvane::Core::DataProviders
