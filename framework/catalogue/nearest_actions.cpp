// Nearest searches and gathering by distance.
#include "framework/catalogue/nearest_actions.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "framework/catalogue/component_lookup.h"
#include "framework/variables/list_variables.h"
#include "framework/variables/local_variables.h"
#include "framework/variables/variables_manager.h"

namespace Orvane::Core {

// Searches a sphere around an origin for colliders and stores what it finds in variables. The
// nearest actions share one search that keeps the closest object, and each subclass narrows it by
// overriding the object filter or the layer mask. The gathering action instead collects every
// object with a given component, sorts by distance and refills a list variable. Both finish within
// a single call and return true even when there is no origin or no match.
ENGINE_DEFINE_TYPE(IActionNearest, "Orvane.Core.IActionNearest") {}
ENGINE_DEFINE_TYPE(ActionNearestComponent, "Orvane.Core.ActionNearestComponent") {}
ENGINE_DEFINE_TYPE(ActionNearestInLayer, "Orvane.Core.ActionNearestInLayer") {}
ENGINE_DEFINE_TYPE(ActionNearestTag, "Orvane.Core.ActionNearestTag") {}
ENGINE_DEFINE_TYPE(ActionNearestVariable, "Orvane.Core.ActionNearestVariable") {}
ENGINE_DEFINE_TYPE(ActionGatherComponentsByDistance, "Orvane.Core.ActionGatherComponentsByDistance") {}

namespace {

// Brings a typed name into key form: outer whitespace is trimmed and each inner space becomes a
// hyphen, so " my var " gives "my-var". A blank name gives an empty key. Inner tabs are left as
// they are.
std::string VariableKey(const std::string& name) {
    const size_t first = name.find_first_not_of(" \t\r\n\f\v");
    if (first == std::string::npos) return {};
    const size_t last = name.find_last_not_of(" \t\r\n\f\v");
    std::string key = name.substr(first, last - first + 1);
    std::replace(key.begin(), key.end(), ' ', '-');
    return key;
}

}  // namespace

// ---- IActionNearest -----------------------------------------------------------------------

bool IActionNearest::FilterCondition(engine::GameObject*) { return true; }
// All bits set, so no layer is excluded unless a subclass narrows the mask.
int IActionNearest::FilterLayerMask() { return -1; }

bool IActionNearest::InstantExecute(engine::GameObject* invoker, const ActionArray&, int) {
    engine::Transform* from = origin.GetTransform(invoker);
    // Without an origin the variable keeps its old value, unlike a search that finds nothing.
    if (!from) return true;
    const engine::Vector3 centre = from->position();
    engine::GameObject* best = nullptr;
    // Starting at infinity lets the first candidate at any finite distance win.
    float bestDistance = std::numeric_limits<float>::infinity();
    float bestSquared = bestDistance;
    for (engine::Collider* collider : engine::Physics::OverlapSphere(centre, radius, FilterLayerMask())) {
        engine::GameObject* go = collider ? collider->gameObject() : nullptr;
        if (!go || !FilterCondition(go)) continue;
        // The root only for a candidate that may be nearer; roots decide ties, the first wins.
        const float squared = (centre - go->transform()->position()).sqrMagnitude();
        // Comparing squares saves the root for candidates that cannot win: with a best of 3, kept
        // as 9, one at squared distance 16 is skipped here. The negated form also skips a NaN.
        if (!(squared < bestSquared)) continue;
        const float distance = std::sqrt(squared);
        if (distance < bestDistance) {
            best = go;
            bestDistance = distance;
            // Both forms of the best distance must change together, since the next candidate is
            // tested against each.
            bestSquared = squared;
        }
    }
    // Written even when nothing passed the filter; best is then null and replaces the earlier
    // result.
    storeInVariable.Set(engine::Value(best), invoker);
    return true;
}

bool ActionNearestComponent::FilterCondition(engine::GameObject* object) {
    // Looked up by name for each candidate, so the component type need not be known when
    // compiling.
    return FindComponentByName(object, componentName) != nullptr;
}

bool ActionNearestTag::FilterCondition(engine::GameObject* object) { return object->CompareTag(tagName); }

bool ActionNearestVariable::FilterCondition(engine::GameObject* object) {
    auto* locals = object->GetComponent<Variables::LocalVariables>();
    // An object without local variables is rejected. Otherwise the variable only has to exist; its
    // value is not looked at.
    return locals && locals->Get(VariableKey(variableName)) != nullptr;
}

// ---- ActionGatherComponentsByDistance -----------------------------------------------------

bool ActionGatherComponentsByDistance::InstantExecute(engine::GameObject* invoker, const ActionArray&, int) {
    engine::Transform* from = origin.GetTransform(invoker);
    if (!from) return true;
    // An unknown component name gives null. The search is then skipped, but the list is still
    // cleared below.
    const engine::TypeInfo* type = FindComponentType(component);
    const engine::Vector3 centre = from->position();
    struct Found {
        engine::GameObject* object;
        float distance;
    };
    std::vector<Found> found;
    if (type) {
        for (engine::Collider* collider : engine::Physics::OverlapSphere(centre, radius.GetValue(invoker))) {
            engine::GameObject* go = collider ? collider->gameObject() : nullptr;
            if (go && go->GetComponent(*type))
                found.push_back({go, engine::Vector3::Distance(centre, go->transform()->position())});
        }
    }
    // Nearest first. The stable sort keeps objects at equal distance in the order the overlap
    // query returned them.
    std::stable_sort(found.begin(), found.end(),
                     [](const Found& a, const Found& b) { return a.distance < b.distance; });
    Variables::ListVariables* list = listVariables.GetListVariables(invoker);
    if (!list) return true;
    // Cleared before filling, so the list holds only this search's results and ends up empty when
    // nothing was found.
    Variables::VariablesManager::ListClear(list);
    // Appending in sorted order keeps the nearest at the front: distances 5, 2 and 3 end up as 2,
    // 3, 5.
    for (const Found& f : found)
        Variables::VariablesManager::ListPush(list, Variables::ListVariables::Position::Last, engine::Value(f.object));
    return true;
}

}  // namespace Orvane::Core
