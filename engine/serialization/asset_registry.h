// Assets by path under the assets folder: where that folder is, safe resolution of relative
// paths, a cache (the same instance on every load), and loaders by file suffix.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/object.h"

namespace engine {

class TypeInfo;

// "a Sprite", "an AudioClip": type names in messages.
std::string WithArticle(std::string_view noun);

class AssetRegistry {
public:
    // Returns a new asset object for the file (or nullptr with `error`). The registry caches it.
    using Loader =
        std::function<ObjectPtr<Object>(const std::filesystem::path& file, std::string_view path, std::string& error)>;

    // The assets folder: set by the program; defaults to BUSDEFENSE_ASSETS_DIR, else the
    // source tree's assets/ folder.
    static void SetRoot(const std::filesystem::path& root);
    static const std::filesystem::path& Root();

    // A path relative to the assets folder, made of plain names: no "..", no root, no drive.
    // Anything that could leave the folder is refused with a message.
    static bool Resolve(std::string_view relative, std::filesystem::path& out, std::string& error);

    static void RegisterLoader(std::string suffix, Loader loader);  // e.g. ".asset.json"
    // Loads (or answers from the cache) the asset at `path`, checked against `wanted`.
    static Object* Load(std::string_view path, const TypeInfo& wanted, std::string& error);
    // Loads without a type check, or nullptr when there is no such file (no error logged).
    static Object* TryLoad(std::string_view path, std::string& error);

    static const std::string* PathOf(const Object* asset);
    static void Register(std::string_view path, ObjectPtr<Object> asset);
    static void ClearCache();
};

}  // namespace engine
