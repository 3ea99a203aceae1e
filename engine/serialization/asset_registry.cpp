/*
 * Finds assets by relative path and keeps them in one process-wide State. A load looks in the
 * cache, resolves the path inside the root, refuses a cycle, then hands the file to the first
 * loader whose suffix fits and registers the result under its path and instance id. Loaders may
 * load further assets through the same functions, so this code can be re-entered while outer loads
 * are unfinished.
 */
#include "engine/serialization/asset_registry.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "engine/core/type_info.h"

#ifndef BUSDEFENSE_SOURCE_ASSETS
// Without a build setting the fallback is relative, so it depends on the working directory.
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
    std::vector<std::string> loading;  // the files being loaded, outermost first
};

// A function-local static is built on first use, so loaders registered by static initialisers in
// other source files find it ready whatever the order.
State& S() {
    static State s;
    return s;
}

bool EndsWith(std::string_view s, std::string_view suffix) {
    return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

}  // namespace

std::string WithArticle(std::string_view noun) {
    bool vowel = !noun.empty() && std::string_view("AEIOUaeiou").find(noun.front()) != std::string_view::npos;
    return (vowel ? "an " : "a ") + std::string(noun);
}

// Cached objects came from the old folder and their paths would now name other files, so they go;
// the registered loaders stay.
void AssetRegistry::SetRoot(const fs::path& root) {
    S().root = root;
    S().rootSet = true;
    ClearCache();
}

const fs::path& AssetRegistry::Root() {
    State& s = S();
    if (!s.rootSet) {
        const char* env = std::getenv("BUSDEFENSE_ASSETS_DIR");
        // An empty variable counts as unset. The choice is made once, so later changes to the
        // environment are not seen.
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
    // A backslash separates names on Windows but is an ordinary character elsewhere, so it is
    // refused everywhere to give a path one meaning.
    if (p.is_absolute() || p.has_root_name() || p.has_root_directory() ||
        relative.find('\\') != std::string_view::npos) {
        error = "asset path \"" + std::string(relative) + "\" must be relative to the assets folder";
        return false;
    }
    for (const auto& part : p) {
        if (part == ".." || part == "." || part.empty()) {
            error = "asset path \"" + std::string(relative) + "\" must not contain \".\" or \"..\"";
            return false;
        }
    }
    out = Root() / p;
    // A link inside the folder may still point out of it: follow links and check where it lands.
    std::error_code ec;
    // weakly_canonical accepts a missing tail, so a path to no file can pass; TryLoad checks for
    // the file afterwards.
    fs::path real = fs::weakly_canonical(out, ec);
    fs::path root = ec ? fs::path() : fs::weakly_canonical(Root(), ec);
    if (ec) {
        error = "asset path \"" + std::string(relative) + "\" cannot be resolved: " + ec.message();
        return false;
    }
    if (!root.empty() && root.filename().empty()) root = root.parent_path();  // "assets/" ends in an empty name
    // Compared name by name, not as text: with root "/game/assets", "/game/assets2/a.json" stops
    // at "assets" and is refused, though the text begins the same.
    auto mismatch = std::mismatch(root.begin(), root.end(), real.begin(), real.end());
    if (mismatch.first != root.end()) {
        error =
            "asset path \"" + std::string(relative) + "\" leads out of the assets folder (to " + real.string() + ")";
        return false;
    }
    return true;
}

void AssetRegistry::RegisterLoader(std::string suffix, Loader loader) {
    // A second registration of a suffix replaces the loader in place and keeps its position in the
    // search order.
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
    // An asset that needs itself while it loads (directly or through others) would recurse for
    // ever: refuse it with the chain of files.
    if (std::find(s.loading.begin(), s.loading.end(), key) != s.loading.end()) {
        std::string chain;
        for (auto it = std::find(s.loading.begin(), s.loading.end(), key); it != s.loading.end(); ++it)
            chain += *it + " -> ";
        error = "asset \"" + key + "\" refers to itself while loading: " + chain + key;
        return nullptr;
    }
    for (auto& [suffix, loader] : s.loaders) {
        if (!EndsWith(key, suffix)) continue;
        s.loading.push_back(key);
        ObjectPtr<Object> obj;
        try {
            obj = loader(file, key, error);
        } catch (...) {
            // The key must leave the stack on this path too, or the next load of the asset would
            // be reported as a cycle.
            s.loading.pop_back();
            throw;
        }
        s.loading.pop_back();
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
    // An asset of the wrong type stays cached, so a later call with a fitting type gets the same
    // object.
    if (!obj->GetType().IsA(wanted)) {
        error = "asset \"" + std::string(path) + "\" is " + WithArticle(obj->GetType().Name()) + ", not " +
                WithArticle(wanted.Name());
        return nullptr;
    }
    return obj;
}

const std::string* AssetRegistry::PathOf(const Object* asset) {
    if (!asset) return nullptr;
    auto& paths = S().paths;
    auto it = paths.find(asset->GetInstanceID());
    // The pointer goes into the map: it survives later insertions but not ClearCache.
    return it == paths.end() ? nullptr : &it->second;
}

void AssetRegistry::Register(std::string_view path, ObjectPtr<Object> asset) {
    if (!asset) return;
    S().paths[asset->GetInstanceID()] = std::string(path);
    S().cache[std::string(path)] = std::move(asset);
}

void AssetRegistry::ClearCache() {
    S().cache.clear();
    S().paths.clear();
}

}  // namespace engine
