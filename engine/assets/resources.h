// Resource lookup under assets/Resources/: Load("Orvane/Databases/DatabaseGeneral") finds the
// asset file of that name whatever its kind, cached (the same instance on every call).
#pragma once

#include <string_view>

#include "engine/core/object.h"
#include "engine/core/type_info.h"

namespace engine {

class Resources {
public:
    // None when there is no such resource (nothing logged); a file that exists but cannot be
    // loaded logs an error naming it.
    static Object* Load(std::string_view path);
    template <class T> static T* Load(std::string_view path) { return dynamic_cast<T*>(Load(path)); }
};

}  // namespace engine
