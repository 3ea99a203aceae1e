// Scene and template files ("busdefense-scene/1"): objects with ids, components by type name,
// fields by name, {"ref": id} references within the file and {"asset": path} beyond it.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/scene.h"
#include "engine/serialization/json_fields.h"

namespace engine {

class GameObject;

class SceneFile {
public:
    static constexpr const char* FORMAT = "busdefense-scene/1";

    // Builds the objects of a file into `scene`, inside a construction batch of the running
    // engine (no Awake until the batch ends). Throws SerializationError naming the file, the
    // object and the field; objects made before the error are destroyed again.
    static std::vector<GameObject*> LoadFile(const std::filesystem::path& file, Scene& scene);
    static std::vector<GameObject*> Load(const Json& doc, const std::string& sourceName, Scene& scene);
    // The same, also answering every object and component of the file by its id.
    static std::vector<GameObject*> Load(const Json& doc, const std::string& sourceName, Scene& scene,
                                         std::unordered_map<int, Object*>& ids);

    // The scene as a document: fields that equal their type's defaults are left out.
    static Json Write(const Scene& scene);
    static Json WriteObjects(const std::vector<GameObject*>& roots);
};

// A template file: its first object is the root, every other object lies under it. Parsed
// once per engine and kept in the engine's template store; copies are made with Instantiate.
GameObject* LoadTemplate(const std::filesystem::path& file, const std::string& assetPath, std::string& error);

// {"asset": "templates/x.prefab.json", "ref": 3}: the object or component with id 3 of that
// template file, adapted to `wanted` (an object where a component is wanted gives that
// component of it). None with `error` when the file or the id is not there.
Object* ResolveTemplateMember(std::string_view path, int id, const TypeInfo& wanted, std::string& error);
// The reverse: the template path and file id of an object or component inside a loaded
// template (not its root object, which is the asset itself). False for anything else.
bool FindTemplateMember(const Object* member, std::string& path, int& id);

// Reads a whole text file; false with a message when it cannot be read.
bool ReadTextFile(const std::filesystem::path& file, std::string& text, std::string& error);

}  // namespace engine
