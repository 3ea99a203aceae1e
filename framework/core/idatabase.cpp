// Settings asset names.
#include "framework/core/idatabase.h"

#include "engine/core/component.h"

namespace Orvane::Core {

// Derives an asset's name from its type name by keeping what follows the last dot.
ENGINE_DEFINE_TYPE(IDatabase, "Orvane.Core.IDatabase") {}

std::string IDatabase::GetAssetFilename(std::string_view typeName, bool withExtension) {
    size_t dot = typeName.rfind('.');
    // Without a dot the whole name is kept.
    std::string name(dot == std::string_view::npos ? typeName : typeName.substr(dot + 1));
    return withExtension ? name + ".asset" : name;
}

}  // namespace Orvane::Core
