/*
 * Maps relative asset paths to loaded objects and remembers them, so that repeated loads return
 * one instance. A load looks in the cache, resolves the path under the root, picks a loader by
 * suffix and registers the result under both its path and its instance id. One process-wide State
 * holds the root, loaders and both maps, with no locking, so calls must not overlap between
 * threads.
 */
#include "engine/serialization/asset_registry.h"

#include <unordered_map>
#include <vector>

#include "engine/core/type_info.h"

#ifndef BUSDEFENSE_SOURCE_ASSETS
#define BUSDEFENSE_SOURCE_ASSETS "assets"
#endif

namespace engine {

namespace fs = std::filesystem;

namespace {

struct State {
    fs::path root;
    bool rootSet = false;
    std::vector<std::pair<std::string, AssetRegistry::Loader>> loaders;
    std::unordered_map<std::string, ObjectPtr<Object>> cache;
    std::unordered_map<int, std::string> paths;  // instance id -> asset path
};

// A function-local static is built on first use, so loaders can register from static initialisers
// in other files, whatever order those run in.
State& S() {
    static State s;
    return s;
}

bool EndsWith(std::string_view s, std::string_view suffix) {
    // The length test guards the subtraction, which would wrap around for a suffix longer than the
    // text.
    return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

}  // namespace

void AssetRegistry::SetRoot(const fs::path& root) {
    S().root = root;
    S().rootSet = true;
    // Cached paths were relative to the old root and could name different files under the new one.
    ClearCache();
}

// Settles the root on first use and keeps it; an empty environment variable counts as unset.
const fs::path& AssetRegistry::Root() {
    State& s = S();
    if (!s.rootSet) {
        const char* env = std::getenv("BUSDEFENSE_ASSETS_DIR");
        s.root = env && *env ? fs::path(env) : fs::path(BUSDEFENSE_SOURCE_ASSETS);
        s.rootSet = true;
    }
    return s.root;
}

bool AssetRegistry::Resolve(std::string_view relative, fs::path& out, std::string& error) {
    if (relative.empty()) {
        error = "empty asset path";
        return false;
    }
    fs::path p{std::string(relative)};
    // Backslashes are refused on every platform, so a path means the same thing wherever it is
    // read.
    if (p.is_absolute() || p.has_root_name() || p.has_root_directory() || relative.find('\\') != std::string_view::npos) {
        error = "asset path \"" + std::string(relative) + "\" must be relative to the assets folder";
        return false;
    }
    for (const auto& part : p) {
        // A trailing slash shows up as an empty last part, so "maps/" is refused too.
        if (part == ".." || part == "." || part.empty()) {
            error = "asset path \"" + std::string(relative) + "\" must not contain \".\" or \"..\"";
            return false;
        }
    }
    out = Root() / p;
    return true;
}

void AssetRegistry::RegisterLoader(std::string suffix, Loader loader) {
    // Replacing in place keeps the loader's position, which matters because TryLoad takes the
    // first suffix that matches.
    for (auto& [s, l] : S().loaders)
        if (s == suffix) {
            l = std::move(loader);
            return;
        }
    S().loaders.emplace_back(std::move(suffix), std::move(loader));
}

Object* AssetRegistry::TryLoad(std::string_view path, std::string& error) {
    State& s = S();
    std::string key(path);
    // A hit skips path resolution and the disk, so an object passed to Register can be found here
    // without having a file.
    if (auto it = s.cache.find(key); it != s.cache.end()) {
        if (it->second && !it->second->IsDestroyed()) return it->second.get();
        s.cache.erase(it);  // the asset was destroyed (templates die with their engine)
    }
    fs::path file;
    if (!Resolve(path, file, error)) return nullptr;
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) {
        error = "no asset file \"" + key + "\" under " + Root().string();
        return nullptr;
    }
    // Loaders may load further assets through this function, but must not register new loaders:
    // the loop holds references into the vector.
    for (auto& [suffix, loader] : s.loaders) {
        if (!EndsWith(key, suffix)) continue;
        ObjectPtr<Object> obj = loader(file, key, error);
        if (!obj) return nullptr;
        Register(key, obj);
        return obj.get();
    }
    error = "asset \"" + key + "\": no loader for this kind of file";
    return nullptr;
}

Object* AssetRegistry::Load(std::string_view path, const TypeInfo& wanted, std::string& error) {
    Object* obj = TryLoad(path, error);
    if (!obj) return nullptr;
    // A mismatch fails this request only; the asset stays cached for a caller that wants its real
    // type.
    if (!obj->GetType().IsA(wanted)) {
        error = "asset \"" + std::string(path) + "\" is a " + obj->GetType().Name() + ", not a " + wanted.Name();
        return nullptr;
    }
    return obj;
}

const std::string* AssetRegistry::PathOf(const Object* asset) {
    if (!asset) return nullptr;
    auto& paths = S().paths;
    auto it = paths.find(asset->GetInstanceID());
    return it == paths.end() ? nullptr : &it->second;
}

void AssetRegistry::Register(std::string_view path, ObjectPtr<Object> asset) {
    if (!asset) return;
    // The id has to be read before the next line moves the pointer away.
    S().paths[asset->GetInstanceID()] = std::string(path);
    S().cache[std::string(path)] = std::move(asset);
}

void AssetRegistry::ClearCache() {
    S().cache.clear();
    S().paths.clear();
}

}  // namespace engine
