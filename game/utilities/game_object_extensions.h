// Helpers on scene objects: components by interface, removing children, and the bounds of
// everything an object draws.
#pragma once

#include <stdexcept>
#include <type_traits>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/math/bounds.h"
#include "engine/core/transform.h"

namespace Kivo {

class GameObjectExtensions {
public:
    static constexpr const char* NOT_AN_INTERFACE = "Specified type is not an interface!";

    // An interface here is an abstract class: a concrete I is refused with
    // std::invalid_argument(NOT_AN_INTERFACE). Behaviours of the object that implement I, in
    // component order.
    template <class I> static std::vector<I*> GetInterfaces(engine::GameObject* object) {
        RequireInterface<I>();
        std::vector<I*> out;
        if (!engine::IsAlive(object)) return out;
        for (engine::Behaviour* b : object->GetComponents<engine::Behaviour>())
            if (I* i = dynamic_cast<I*>(b)) out.push_back(i);
        return out;
    }
    template <class I> static I* GetInterface(engine::GameObject* object) {
        std::vector<I*> all = GetInterfaces<I>(object);
        return all.empty() ? nullptr : all.front();
    }
    // The same over the object and its active descendants (inactive ones are not searched).
    template <class I> static std::vector<I*> GetInterfacesInChildren(engine::GameObject* object) {
        RequireInterface<I>();
        std::vector<I*> out;
        if (!engine::IsAlive(object)) return out;
        for (engine::Behaviour* b : object->GetComponentsInChildren<engine::Behaviour>(false))
            if (I* i = dynamic_cast<I*>(b)) out.push_back(i);
        return out;
    }
    template <class I> static I* GetInterfaceInChildren(engine::GameObject* object) {
        std::vector<I*> all = GetInterfacesInChildren<I>(object);
        return all.empty() ? nullptr : all.front();
    }

    // Destroys every child of `placement` (at the end of the frame, as Destroy does).
    static void ClearChildren(engine::Transform* placement);
    // The union of the bounds of every renderer on the object and its active descendants,
    // starting from an empty box at the origin.
    static engine::Bounds GetGlobalBounds(engine::GameObject* object);

private:
    template <class I> static void RequireInterface() {
        if constexpr (!std::is_abstract_v<I>) throw std::invalid_argument(NOT_AN_INTERFACE);
    }
};

}  // namespace Kivo
