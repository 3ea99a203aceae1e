// Data asset files ("busdefense-asset/1"): one object of a registered type and its fields.
#pragma once

#include <filesystem>
#include <string>

#include "engine/core/object.h"
#include "engine/serialization/json_fields.h"

namespace engine {

class AssetFile {
public:
    static constexpr const char* FORMAT = "busdefense-asset/1";

    // Throws SerializationError naming the file and the field.
    static ObjectPtr<Object> LoadFile(const std::filesystem::path& file);
    static ObjectPtr<Object> Load(const Json& doc, const std::string& sourceName);
    static Json Write(Object& asset);
};

// A copy of a data asset (not a scene object): a new object with the same field values.
ObjectPtr<Object> CopyAsset(Object& original);

}  // namespace engine
