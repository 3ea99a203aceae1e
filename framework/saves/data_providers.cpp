// Provider selection through the general settings.
#include "framework/saves/data_providers.h"

#include <string>

#include "engine/core/debug.h"
#include "framework/core/databases.h"

namespace Orvane::Core::DataProviders {

namespace {
// Set when the missing provider has been logged and cleared when one is found, so a lasting gap is
// logged once and a later one again.
bool g_reported = false;
}

// Asks the settings on each call and keeps no copy, so a provider set through Change is picked up
// by the next call. Callers must be ready for null.
IDataProvider* Get() {
    IDataProvider* provider = DatabaseGeneral::Load()->GetDataProvider();
    if (provider) {
        g_reported = false;
        return provider;
    }
    if (!g_reported) {
        g_reported = true;
        engine::Debug::LogError(
            std::string("There is no save-data provider: DatabaseGeneral.provider is empty and there is no "
                        "data provider asset at ") +
            DatabaseGeneral::PROVIDER_PATH + "; saves are not kept");
    }
    return nullptr;
}

void Change(IDataProvider* provider) { DatabaseGeneral::Load()->ChangeDataProvider(provider); }

// Read anew on each call, so a changed setting counts from then on.
bool SaveScenes() { return DatabaseGeneral::Load()->saveScenes; }

}  // namespace Orvane::Core::DataProviders
