// The named-event bus: events by normalised name, each a dispatcher with one scene-object
// argument (the invoker); listeners run synchronously in subscription order.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "framework/core/singleton.h"

namespace Orvane::Core {

class EventDispatchManager : public Singleton<EventDispatchManager> {
    ENGINE_OBJECT(EventDispatchManager, Singleton<EventDispatchManager>)
public:
    using Dispatcher = engine::Event<engine::GameObject*>;
    using Callback = std::function<void(engine::GameObject*)>;

    // Dispatchers are never removed, only emptied by unsubscribing.
    std::map<std::string, Dispatcher, std::less<>> events;

    void Dispatch(std::string_view name, engine::GameObject* invoker);
    // A listener is the pair (receiver, method): Unsubscribe removes exactly what was added.
    void Subscribe(std::string_view name, const engine::Object* receiver, std::string_view method, Callback callback);
    void Unsubscribe(std::string_view name, const engine::Object* receiver, std::string_view method);
    // Listeners without a receiver object, removed by their connection.
    engine::Connection Subscribe(std::string_view name, Callback callback);
    void Unsubscribe(std::string_view name, engine::Connection connection);

    // Trimmed of outer white space, spaces to "-", lower case: "  Boss Dead" is "boss-dead".
    static std::string NormalizeName(std::string_view name);

private:
    // The dispatcher of the normalised name, created empty when new.
    Dispatcher& RequireInit(std::string_view name);
};

}  // namespace Orvane::Core
