/*
 * Turns a JSON document into one object of a registered type, and such an object back into JSON. A
 * load goes from text through ParseJson to checks on the header members, then creates the object
 * and fills it by reflection. Static initialisation also hands the asset registry two loaders, so
 * files with those suffixes load by path.
 */
#include "engine/serialization/asset_file.h"

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/type_info.h"
#include "engine/serialization/asset_registry.h"
#include "engine/serialization/instantiate.h"
#include "engine/serialization/scene_file.h"

namespace engine {

namespace fs = std::filesystem;

ObjectPtr<Object> AssetFile::LoadFile(const fs::path& file) {
    std::string text, error;
    if (!ReadTextFile(file, text, error)) throw SerializationError(error);
    return Load(ParseJson(text, file.string()), file.string());
}

ObjectPtr<Object> AssetFile::Load(const Json& doc, const std::string& source) {
    if (!doc.is_object()) throw SerializationError(source + ": the file must hold a JSON object");
    if (!doc.contains("format") || doc["format"] != FORMAT)
        throw SerializationError(source + ": \"format\" must be \"" + FORMAT + "\"");
    if (!doc.contains("type") || !doc["type"].is_string())
        throw SerializationError(source + ": a data asset needs a \"type\"");
    std::string typeName = doc["type"].get<std::string>();
    std::string terr;
    const TypeInfo* type = TypeRegistry::Find(typeName, &terr);
    if (!type) throw SerializationError(source + ": " + terr);
    // Components and game objects belong to a hierarchy, and an abstract type has no instance to
    // fill, so they are refused before Create runs.
    if (type->IsComponent() || type->IsA(GameObject::StaticType()) || type->IsAbstract())
        throw SerializationError(source + ": " + type->FullName() + " is not a data asset type");
    ObjectPtr<Object> obj(type->Create());
    obj->name = fs::path(source).filename().string();
    // The name is the file name without its suffix: "maps/town.asset.json" gives "town", and a
    // source without the suffix keeps its whole file name.
    if (auto pos = obj->name.find(".asset.json"); pos != std::string::npos) obj->name.erase(pos);
    ReadOptions options;
    options.rejectUnknownFields = true;
    try {
        // These three members are not fields; without the list, rejectUnknownFields would make
        // them errors.
        ReadObjectFields(*obj, doc, options, {"format", "type", "comment"});
    } catch (const SerializationError& e) {
        throw SerializationError(source + ": " + e.what());
    }
    return obj;
}

Json AssetFile::Write(Object& asset) {
    Json j = Json::object();
    j["format"] = FORMAT;
    j["type"] = asset.GetType().FullName();
    RefResolver refs;
    Json fields = WriteObjectFields(asset, refs);
    for (auto it = fields.begin(); it != fields.end(); ++it) j[it.key()] = it.value();
    return j;
}

ObjectPtr<Object> CopyAsset(Object& original) {
    ObjectPtr<Object> copy(original.GetType().Create());
    if (!copy) return copy;
    copy->name = original.name + "(Clone)";
    // The empty map leaves object references pointing where the original's point, so the two
    // assets share what they refer to.
    CopyFields(*copy, original, {});
    return copy;
}

namespace {

// The two kinds of file this layer knows; other modules register theirs (images, sounds).
const bool registered = [] {
    AssetRegistry::RegisterLoader(".asset.json", [](const fs::path& file, std::string_view, std::string& error) {
        // The registry reports failures through the string, so a SerializationError is turned into
        // one here; other exceptions pass through.
        try {
            return AssetFile::LoadFile(file);
        } catch (const SerializationError& e) {
            error = e.what();
            return ObjectPtr<Object>();
        }
    });
    AssetRegistry::RegisterLoader(".prefab.json", [](const fs::path& file, std::string_view path, std::string& error) {
        return ObjectPtr<Object>(LoadTemplate(file, std::string(path), error));
    });
    return true;
}();

}  // namespace

}  // namespace engine
