// The game's scenes in build order, from assets/build.json. Only listed scenes can be loaded
// by name; a scene name is looked up in this list, never turned into a path.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/scene.h"

namespace engine {

class BuildList : public SceneSource {
public:
    struct Entry {
        std::string name;  // the file name without ".scene.json"
        std::string path;  // relative to the assets folder
        bool external = false;  // a file named by a person (the runner): its path as given
    };

    // Reads assets/build.json; false with a message naming the file and the entry.
    bool LoadFile(const std::string& relativePath, std::string& error);
    void Add(std::string name, std::string path);
    // A scene file outside the build list, named on the command line: running it is the job.
    void AddFile(std::string name, std::string path);
    const std::vector<Entry>& entries() const { return entries_; }

    bool Has(std::string_view name) const override;
    int BuildIndexOf(std::string_view name) const override;
    std::string NameAt(int buildIndex) const override;
    std::string PathOf(std::string_view name) const override;
    bool Build(std::string_view name, Scene& scene, std::string& error) override;

    // The name a scene file is known by: its file name without ".scene.json".
    static std::string SceneNameOf(const std::string& path);

private:
    std::vector<Entry> entries_;
    std::unordered_map<std::string, size_t> index_;  // name -> entry: long lists stay quick to look up
};

}  // namespace engine
