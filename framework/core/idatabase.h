// Base of the framework's settings data assets, found by resource lookup under
// "Orvane/Databases/<bare class name>"; a missing asset gives an empty default.
#pragma once

#include <string>
#include <string_view>

#include "engine/assets/resources.h"
#include "engine/core/object.h"
#include "engine/core/type_info.h"
#include "engine/serialization/asset_file.h"

namespace Orvane::Core {

class IDatabase : public engine::Object {
    ENGINE_OBJECT(IDatabase, engine::Object)
public:
    static constexpr const char* DATABASE_RESOURCE_PATH = "Orvane/Databases";

    // The last dotted piece of a type name ("Orvane.Core.DatabaseGeneral" -> "DatabaseGeneral"),
    // with ".asset" appended when asked.
    static std::string GetAssetFilename(std::string_view typeName, bool withExtension);
    static std::string GetAssetFilename(const engine::TypeInfo& type, bool withExtension) {
        return GetAssetFilename(type.FullName(), withExtension);
    }
    static std::string ResourcePathOf(const engine::TypeInfo& type) {
        return std::string(DATABASE_RESOURCE_PATH) + "/" + GetAssetFilename(type, false);
    }

    // The shared asset; when there is none, nullptr with onlyLoad, else a default T made once
    // and kept for the process, so that every caller sees the same settings.
    template <class T> static T* LoadDatabase(bool onlyLoad = false) {
        if (T* found = engine::Resources::Load<T>(ResourcePathOf(T::StaticType()))) return found;
        if (onlyLoad) return nullptr;
        static engine::ObjectPtr<T> fallback;
        if (!fallback) fallback = engine::ObjectPtr<T>(new T());
        return fallback.get();
    }

    // A fresh copy of the settings: changes to it leave the shared asset alone.
    template <class T> static engine::ObjectPtr<T> LoadDatabaseCopy() {
        T* shared = LoadDatabase<T>(false);
        engine::ObjectPtr<engine::Object> copy = engine::CopyAsset(*shared);
        return engine::ObjectPtr<T>(static_cast<T*>(copy.get()));
    }

protected:
    IDatabase() = default;
};

}  // namespace Orvane::Core
