// Settings assets: registration and the data provider of the general settings.
#include "framework/core/databases.h"

#include "engine/core/component.h"

namespace Orvane::Core {

ENGINE_DEFINE_TYPE(DatabaseGeneral, "Orvane.Core.DatabaseGeneral") {}
ENGINE_DEFINE_TYPE(DatabaseQuickstart, "Orvane.Core.DatabaseQuickstart") {}
ENGINE_DEFINE_TYPE(DatabaseFeedback, "Orvane.Core.DatabaseFeedback") {}

IDataProvider* DatabaseGeneral::GetDataProvider() {
    if (!provider) provider = engine::Resources::Load<IDataProvider>(PROVIDER_PATH);
    return provider.Get();
}

void DatabaseGeneral::ChangeDataProvider(IDataProvider* newProvider) {
    if (newProvider) provider = newProvider;
}

}  // namespace Orvane::Core
