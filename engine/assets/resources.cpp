/*
 * Tries a path under Resources/ with each suffix in turn and passes the first regular file to
 * AssetRegistry, so when two kinds share a name the earlier suffix wins.
 */
#include "engine/assets/resources.h"

#include <filesystem>
#include <string>

#include "engine/core/debug.h"
#include "engine/serialization/asset_registry.h"

namespace engine {

namespace {
constexpr const char* SUFFIXES[] = {".asset.json", ".prefab.json", ".png", ".wav", ".ttf"};
}

Object* Resources::Load(std::string_view path) {
    std::string base = "Resources/" + std::string(path);
    for (const char* suffix : SUFFIXES) {
        std::string candidate = base + suffix;
        std::filesystem::path file;
        std::string error;
        if (!AssetRegistry::Resolve(candidate, file, error)) {
            Debug::LogError("Resources.Load: " + error);
            return nullptr;
        }
        std::error_code ec;
        // A missing file only moves on to the next suffix, while a failed load further down ends
        // the search.
        if (!std::filesystem::is_regular_file(file, ec)) continue;
        Object* obj = AssetRegistry::TryLoad(candidate, error);
        if (!obj) Debug::LogError("Resources.Load(\"" + std::string(path) + "\"): " + error);
        return obj;
    }
    return nullptr;
}

}  // namespace engine
