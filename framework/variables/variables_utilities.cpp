// Local lookups with paths, and the global lookup.
#include "framework/variables/variables_utilities.h"

#include "framework/variables/global_variables_manager.h"
#include "framework/variables/local_variables.h"

namespace Orvane::Variables {

// Finds the stored variable behind a name and returns a pointer to it, or null. A local lookup
// splits the name at each slash, gathers the components of the current object and takes the first
// match, then moves on to the object which that variable holds. Global names go to the manager
// whole, without path handling.
std::vector<LocalVariables*> LocalVariablesUtilities::GatherLocals(engine::GameObject* target, bool inChildren) {
    if (!engine::IsAlive(target)) return {};
    // Descendants whatever their active state: variables of a hidden object still exist.
    return inChildren ? target->GetComponentsInChildren<LocalVariables>(true) : target->GetComponents<LocalVariables>();
}

Variable* LocalVariablesUtilities::GetSingle(engine::GameObject* target, std::string_view name, bool inChildren) {
    if (!engine::IsAlive(target) || name.empty()) return nullptr;
    for (LocalVariables* locals : GatherLocals(target, inChildren))
        if (Variable* found = locals->Get(name)) return found;
    return nullptr;
}

Variable* LocalVariablesUtilities::Get(engine::GameObject* target, std::string_view name, bool inChildren) {
    if (!engine::IsAlive(target) || name.empty()) return nullptr;
    size_t slash = name.find(SLASH_CHAR);
    if (slash == std::string_view::npos) return GetSingle(target, name, inChildren);

    // A path that begins with a slash has an empty first segment, which GetSingle answers with
    // null.
    Variable* found = GetSingle(target, name.substr(0, slash), inChildren);
    if (!found) return nullptr;
    while (slash != std::string_view::npos) {
        const size_t start = slash + 1;
        slash = name.find(SLASH_CHAR, start);
        const std::string_view segment =
            name.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        // The type is checked first because a variable keeps its old values under their own types:
        // one that was switched to a number may still hold an object in varObj.
        engine::GameObject* holder = found->dataType() == DataType::GameObject ? found->varObj.Get().Get() : nullptr;
        // slash has already moved on, so the loop still ends. For "hp/max" with a numeric hp, the
        // result is hp itself.
        if (!holder) continue;
        found = GetSingle(holder, segment, inChildren);
        if (!found) return nullptr;
    }
    return found;
}

Variable* GlobalVariablesUtilities::Get(std::string_view name) {
    GlobalVariablesManager* manager = GlobalVariablesManager::Instance();
    return manager ? manager->Get(name) : nullptr;
}

}  // namespace Orvane::Variables
