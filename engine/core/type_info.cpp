/*
 * Holds the process-wide table of types and the lookups that run on it. Register files a type
 * under its full name first, and only a newly filed type also enters the bare-name table and the
 * list of all types. Find reads those tables, while IsA and FindMethod need no table and climb the
 * base_ links from the type itself.
 */
#include "engine/core/type_info.h"

#include <unordered_map>

#include "engine/core/component.h"
#include "engine/core/debug.h"

namespace engine {

namespace {

struct Registry {
    std::unordered_map<std::string, const TypeInfo*> byFullName;
    std::unordered_map<std::string, std::vector<const TypeInfo*>> byBareName;
    std::vector<const TypeInfo*> all;
};

// Built on the first call, so a type registered from a static initialiser in another .cpp finds it
// ready in whatever order those run.
Registry& Types() {
    static Registry r;
    return r;
}

}  // namespace

TypeInfo::TypeInfo(std::string fullName, const TypeInfo* base) : fullName_(std::move(fullName)), base_(base) {
    // "Game.Enemy" gives "Enemy"; a name without a dot is its own bare name.
    auto dot = fullName_.rfind('.');
    name_ = dot == std::string::npos ? fullName_ : fullName_.substr(dot + 1);
}

bool TypeInfo::IsA(const TypeInfo& other) const noexcept {
    for (const TypeInfo* t = this; t; t = t->base_)
        if (t == &other) return true;
    return false;
}

// The nearest type wins, so a method hides one of the same name on a base.
const MethodInfo* TypeInfo::FindMethod(std::string_view name) const {
    for (const TypeInfo* t = this; t; t = t->base_) {
        auto it = t->methods_.find(name);
        if (it != t->methods_.end()) return &it->second;
    }
    return nullptr;
}

void TypeInfo::AddMethod(MethodInfo method) {
    // The key is copied out before the move empties method.name.
    std::string key = method.name;
    methods_[key] = std::move(method);
}

void TypeRegistry::Register(const TypeInfo& type) {
    Registry& r = Types();
    auto [it, inserted] = r.byFullName.emplace(type.FullName(), &type);
    if (!inserted) {
        // Registering the same type again is harmless and silent.
        if (it->second != &type) Debug::LogError("Two types are registered with the name " + type.FullName());
        return;
    }
    r.byBareName[type.Name()].push_back(&type);
    r.all.push_back(&type);
}

const TypeInfo* TypeRegistry::Find(std::string_view name, std::string* error) {
    Registry& r = Types();
    std::string key(name);
    // "Enemy" as a full name wins here even when "Game.Enemy" shares the bare name.
    if (auto it = r.byFullName.find(key); it != r.byFullName.end()) return it->second;
    if (auto it = r.byBareName.find(key); it != r.byBareName.end()) {
        if (it->second.size() == 1) return it->second.front();
        if (error) {
            *error = "ambiguous type name \"" + key + "\": use one of";
            for (const TypeInfo* t : it->second) *error += " " + t->FullName();
        }
        return nullptr;
    }
    if (error) *error = "unknown type \"" + key + "\"";
    return nullptr;
}

std::vector<const TypeInfo*> TypeRegistry::All() { return Types().all; }

void StartRoutineOn(Object& receiver, Routine routine) {
    if (auto* b = dynamic_cast<Behaviour*>(&receiver)) {
        b->StartCoroutine(std::move(routine));
        return;
    }
    Debug::LogError("A routine method can only be called on a behaviour", &receiver);
}

}  // namespace engine
