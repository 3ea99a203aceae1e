// Sending UI events to game objects. Execute calls the handler on every active and enabled
// behaviour of one object that implements it; ExecuteHierarchy sends it to the first object,
// from the given one up to the root, that has a handler. Handlers may destroy, disable or add
// anything: receivers are gathered first and checked again one by one.
//   ExecuteEvents::Execute(go, data, &IPointerClickHandler::OnPointerClick);
#pragma once

#include <exception>
#include <type_traits>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/event_interfaces.h"

namespace engine {

class ExecuteEvents {
public:
    // True when the object has an active and enabled handler of that kind.
    template <class H> static bool CanHandleEvent(const GameObject* go) {
        if (!go || go->IsDestroyed() || !go->activeInHierarchy()) return false;
        for (const auto& c : go->components())
            if (Accepts<H>(c.get())) return true;
        return false;
    }

    // The first object from `root` upwards that can handle the event; none when nothing can.
    template <class H> static GameObject* GetEventHandler(GameObject* root) {
        for (Transform* t = root ? root->transform() : nullptr; t; t = t->parent())
            if (CanHandleEvent<H>(t->gameObject())) return t->gameObject();
        return nullptr;
    }

    template <class H, class Arg, class Data>
    requires std::is_base_of_v<Arg, Data>
    static bool Execute(GameObject* target, Data& data, void (H::*fn)(Arg&)) {
        if (!target || target->IsDestroyed() || !target->activeInHierarchy()) return false;
        std::vector<Ref<Behaviour>> receivers;
        for (const auto& c : target->components())
            if (Accepts<H>(c.get())) receivers.emplace_back(static_cast<Behaviour*>(c.get()));
        for (const Ref<Behaviour>& r : receivers) {
            Behaviour* b = r.Get();
            if (!b || !b->isActiveAndEnabled()) continue;
            try {
                (dynamic_cast<H*>(b)->*fn)(data);
            } catch (const std::exception& e) {
                Debug::LogException(e, b);
            }
        }
        return !receivers.empty();
    }

    // Sends to the first handler up the hierarchy; answers the object that took it.
    template <class H, class Arg, class Data>
    requires std::is_base_of_v<Arg, Data>
    static GameObject* ExecuteHierarchy(GameObject* root, Data& data, void (H::*fn)(Arg&)) {
        GameObject* handler = GetEventHandler<H>(root);
        if (handler) Execute(handler, data, fn);
        return handler;
    }

private:
    template <class H> static bool Accepts(Component* c) {
        if (!c || c->IsDestroyed()) return false;
        auto* b = dynamic_cast<Behaviour*>(c);
        return b && b->isActiveAndEnabled() && dynamic_cast<H*>(b) != nullptr;
    }
};

}  // namespace engine
