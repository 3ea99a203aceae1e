// Change events of variables, by key: a global by its name, a local by "local:{id}:{name}" and a
// list by "list:{id}" (engine instance ids of the owning objects). Listeners are added with a
// receiver and a key, so exactly what was added can be removed, and a listener whose receiver
// was destroyed is skipped.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/value.h"

namespace Orvane::Variables {

class VariablesEvents {
public:
    using ChangeEvent = engine::Event<std::string>;
    // (index, previous element, new element); none where there is no such element.
    using ListEvent = engine::Event<int, engine::Value, engine::Value>;
    using ChangeAction = ChangeEvent::Listener;
    using ListAction = ListEvent::Listener;

    // Node-based maps: an event is never moved while it is being invoked, even when one of its
    // listeners subscribes to a new key.
    std::map<std::string, ChangeEvent, std::less<>> onVariableChange;
    std::map<std::string, ListEvent, std::less<>> onListAny;
    std::map<std::string, ListEvent, std::less<>> onListChg;
    std::map<std::string, ListEvent, std::less<>> onListAdd;
    std::map<std::string, ListEvent, std::less<>> onListRmv;

    // ---- subscriptions: `receiver` may be none (then remove by the returned connection) ------
    engine::Connection SetOnChangeGlobal(const engine::Object* receiver, ChangeAction action, const std::string& name,
                                         std::string_view key = {});
    void RemoveChangeGlobal(const engine::Object* receiver, const std::string& name, std::string_view key = {});
    void RemoveChangeGlobal(engine::Connection connection, const std::string& name);

    // Nothing for an empty object.
    engine::Connection SetOnChangeLocal(const engine::Object* receiver, ChangeAction action,
                                        const engine::GameObject* object, const std::string& name,
                                        std::string_view key = {});
    void RemoveChangeLocal(const engine::Object* receiver, const engine::GameObject* object, const std::string& name,
                           std::string_view key = {});
    void RemoveChangeLocal(engine::Connection connection, const engine::GameObject* object, const std::string& name);

    engine::Connection StartListenListAny(const engine::Object* receiver, ListAction action,
                                          const engine::GameObject* object, std::string_view key = {});
    engine::Connection StartListenListChg(const engine::Object* receiver, ListAction action,
                                          const engine::GameObject* object, std::string_view key = {});
    engine::Connection StartListenListAdd(const engine::Object* receiver, ListAction action,
                                          const engine::GameObject* object, std::string_view key = {});
    engine::Connection StartListenListRmv(const engine::Object* receiver, ListAction action,
                                          const engine::GameObject* object, std::string_view key = {});
    void StopListenListAny(const engine::Object* receiver, const engine::GameObject* object, std::string_view key = {});
    void StopListenListChg(const engine::Object* receiver, const engine::GameObject* object, std::string_view key = {});
    void StopListenListAdd(const engine::Object* receiver, const engine::GameObject* object, std::string_view key = {});
    void StopListenListRmv(const engine::Object* receiver, const engine::GameObject* object, std::string_view key = {});

    // ---- raising ------------------------------------------------------------------------------
    void OnChangeGlobal(const std::string& name);
    // Raised with the plain name; nothing for an empty object.
    void OnChangeLocal(const engine::GameObject* object, const std::string& name);
    void OnListAdd(const engine::GameObject* object, int index, const engine::Value& next);
    void OnListRemove(const engine::GameObject* object, int index, const engine::Value& previous);
    void OnListChange(const engine::GameObject* object, int index, const engine::Value& previous,
                      const engine::Value& next);

    static std::string GetLocalID(const engine::GameObject* object, std::string_view name);
    static std::string GetListID(const engine::GameObject* object);

private:
    static engine::Connection Listen(std::map<std::string, ListEvent, std::less<>>& events,
                                     const engine::Object* receiver, ListAction action,
                                     const engine::GameObject* object, std::string_view key);
    static void StopListen(std::map<std::string, ListEvent, std::less<>>& events, const engine::Object* receiver,
                           const engine::GameObject* object, std::string_view key);
    static void Raise(const std::map<std::string, ListEvent, std::less<>>& events, const std::string& id, int index,
                      const engine::Value& previous, const engine::Value& next);
};

}  // namespace Orvane::Variables
