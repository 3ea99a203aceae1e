/*
 * Keeps an ordered list of scenes, where an entry's position is its build index, and a map from
 * scene name to that position. Entries come from a JSON file, which replaces the whole list, or
 * are added singly. Lookups by name go through the map, and building a scene finds its entry,
 * works out the file path and hands it to the scene loader. The vector and the map must change
 * together, since the map holds positions in the vector.
 */
#include "engine/assets/build_list.h"

#include <filesystem>
#include <unordered_map>

#include "engine/serialization/asset_registry.h"
#include "engine/serialization/scene_file.h"

namespace engine {

namespace fs = std::filesystem;

std::string BuildList::SceneNameOf(const std::string& path) {
    std::string name = fs::path(path).filename().string();
    const std::string suffix = ".scene.json";
    // The strict comparison keeps a file called just ".scene.json" from ending up with an empty
    // name. "scenes/Main.scene.json" becomes "Main", and a name without the suffix is returned
    // whole.
    if (name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
        name.erase(name.size() - suffix.size());
    return name;
}

// Everything is parsed into local containers and moved into the members only at the end, so a
// failed load leaves the previous list as it was. A successful one discards entries added earlier.
bool BuildList::LoadFile(const std::string& relativePath, std::string& error) {
    fs::path file;
    if (!AssetRegistry::Resolve(relativePath, file, error)) return false;
    std::string text;
    if (!ReadTextFile(file, text, error)) return false;
    try {
        Json doc = ParseJson(text, file.string());
        if (!doc.is_object() || !doc.contains("scenes") || !doc["scenes"].is_array()) {
            error = file.string() + ": expected {\"scenes\": [\"scenes/NAME.scene.json\", ...]}";
            return false;
        }
        // A misspelt field fails the load instead of being silently ignored; "comment" is the one
        // extra key allowed.
        for (auto it = doc.begin(); it != doc.end(); ++it)
            if (it.key() != "scenes" && it.key() != "comment") {
                error = file.string() + ": unknown field '" + it.key() + "'";
                return false;
            }
        std::vector<Entry> entries;
        std::unordered_map<std::string, size_t> index;
        const Json& scenes = doc["scenes"];
        for (size_t i = 0; i < scenes.size(); ++i) {
            std::string where = file.string() + ": scenes[" + std::to_string(i) + "]";
            if (!scenes[i].is_string()) {
                error = where + ": expected a path";
                return false;
            }
            std::string path = scenes[i].get<std::string>();
            fs::path resolved;
            std::string perr;
            if (!AssetRegistry::Resolve(path, resolved, perr)) {
                error = where + ": " + perr;
                return false;
            }
            std::string name = SceneNameOf(path);
            // The index stored is the position the entry takes in the push_back below. Uniqueness
            // is by name, not path, so "a/X.scene.json" and "b/X.scene.json" collide.
            if (!index.emplace(name, entries.size()).second) {
                error = where + ": a second scene named \"" + name + "\"";
                return false;
            }
            entries.push_back({name, path});
        }
        entries_ = std::move(entries);
        index_ = std::move(index);
        return true;
    } catch (const SerializationError& e) {
        error = e.what();
        return false;
    }
}

// Adding a known name swaps its path but keeps its build index, so indices already handed out stay
// valid.
void BuildList::Add(std::string name, std::string path) {
    if (auto it = index_.find(name); it != index_.end()) {
        Entry& e = entries_[it->second];
        e.path = std::move(path);
        e.external = false;
        return;
    }
    // The map copies the name first, because the next line moves it away; the size before the push
    // is the new entry's index.
    index_.emplace(name, entries_.size());
    entries_.push_back({std::move(name), std::move(path), false});
}

void BuildList::AddFile(std::string name, std::string path) {
    Add(name, path);
    // Add clears the external flag, so it has to be set afterwards, whether the entry is new or
    // replaced.
    entries_[static_cast<size_t>(BuildIndexOf(name))].external = true;
}

bool BuildList::Has(std::string_view name) const { return BuildIndexOf(name) >= 0; }

int BuildList::BuildIndexOf(std::string_view name) const {
    auto it = index_.find(std::string(name));
    return it == index_.end() ? -1 : static_cast<int>(it->second);
}

std::string BuildList::NameAt(int buildIndex) const {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(entries_.size())) return {};
    return entries_[static_cast<size_t>(buildIndex)].name;
}

std::string BuildList::PathOf(std::string_view name) const {
    int i = BuildIndexOf(name);
    return i < 0 ? std::string() : entries_[static_cast<size_t>(i)].path;
}

bool BuildList::Build(std::string_view name, Scene& scene, std::string& error) {
    int i = BuildIndexOf(name);
    if (i < 0) {
        error = std::string(name);
        error.insert(0, 1, '"');
        error += "\" is not in the build list";
        return false;
    }
    const Entry& entry = entries_[static_cast<size_t>(i)];
    // Build-list entries were checked when read; an external file is used as it was named.
    fs::path file = entry.external ? fs::path(entry.path) : AssetRegistry::Root() / entry.path;
    try {
        SceneFile::LoadFile(file, scene);
        return true;
    } catch (const SerializationError& e) {
        error = e.what();
        return false;
    }
}

}  // namespace engine
