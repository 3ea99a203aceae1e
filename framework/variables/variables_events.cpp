// Subscribing to and raising variable change events.
#include "framework/variables/variables_events.h"

#include "engine/core/format.h"

namespace Orvane::Variables {

// Keeps the listeners of variable changes in maps from a string id to an event, and calls them
// when a change is raised. Globals and locals share one map, globals under their plain name and
// locals under an id built from the owner's instance id; lists have four maps, for added, removed,
// changed and any. Subscribing creates the event of an id on first use, while removing and raising
// only look it up, so both sides must use the same id. Nothing here detects a change: code that
// writes a variable has to call the raising methods.
std::string VariablesEvents::GetLocalID(const engine::GameObject* object, std::string_view name) {
    return engine::Format("local:{0}:{1}", object ? object->GetInstanceID() : 0, name);
}

// An object with instance id 42 gives "list:42". The id names the object only; which element
// changed is told by the index passed to the listener. Null would give "list:0", but the methods
// below turn null away before they build an id.
std::string VariablesEvents::GetListID(const engine::GameObject* object) {
    return engine::Format("list:{0}", object ? object->GetInstanceID() : 0);
}

// ---- globals and locals -----------------------------------------------------------------------

engine::Connection VariablesEvents::SetOnChangeGlobal(const engine::Object* receiver, ChangeAction action,
                                                      const std::string& name, std::string_view key) {
    // operator[] creates an empty event the first time a name is watched. The name is not checked
    // against the stored variables, so a listener may subscribe before the global exists.
    return onVariableChange[name].AddListener(receiver, key, std::move(action));
}

void VariablesEvents::RemoveChangeGlobal(const engine::Object* receiver, const std::string& name,
                                         std::string_view key) {
    // find rather than operator[], so that removing from a name nobody watched adds no entry. The
    // event itself stays in the map after its last listener is gone.
    if (auto it = onVariableChange.find(name); it != onVariableChange.end()) it->second.RemoveListener(receiver, key);
}

void VariablesEvents::RemoveChangeGlobal(engine::Connection connection, const std::string& name) {
    // Only the event of this name is searched, so the name must be the one given when subscribing.
    if (auto it = onVariableChange.find(name); it != onVariableChange.end()) it->second.RemoveListener(connection);
}

engine::Connection VariablesEvents::SetOnChangeLocal(const engine::Object* receiver, ChangeAction action,
                                                     const engine::GameObject* object, const std::string& name,
                                                     std::string_view key) {
    // 0 takes the place of a connection when nothing was subscribed.
    if (!engine::IsAlive(object)) return 0;
    // With instance id 42 and the name "hp" the listener is stored under "local:42:hp", so "hp" on
    // another object has its own event.
    return onVariableChange[GetLocalID(object, name)].AddListener(receiver, key, std::move(action));
}

void VariablesEvents::RemoveChangeLocal(const engine::Object* receiver, const engine::GameObject* object,
                                        const std::string& name, std::string_view key) {
    // Only null is refused here, while subscribing needs a live object: a listener can still be
    // removed through an object that no longer passes IsAlive, as long as its instance id can be
    // read.
    if (!object) return;
    if (auto it = onVariableChange.find(GetLocalID(object, name)); it != onVariableChange.end())
        it->second.RemoveListener(receiver, key);
}

void VariablesEvents::RemoveChangeLocal(engine::Connection connection, const engine::GameObject* object,
                                        const std::string& name) {
    if (!object) return;
    if (auto it = onVariableChange.find(GetLocalID(object, name)); it != onVariableChange.end())
        it->second.RemoveListener(connection);
}

void VariablesEvents::OnChangeGlobal(const std::string& name) {
    if (auto it = onVariableChange.find(name); it != onVariableChange.end()) it->second.Invoke(name);
}

// The object serves only to find the event. A listener that watches "hp" on two objects gets the
// same argument from both, so it has to know by other means which one changed.
void VariablesEvents::OnChangeLocal(const engine::GameObject* object, const std::string& name) {
    if (!engine::IsAlive(object)) return;
    if (auto it = onVariableChange.find(GetLocalID(object, name)); it != onVariableChange.end())
        it->second.Invoke(name);
}

// ---- lists ------------------------------------------------------------------------------------

engine::Connection VariablesEvents::Listen(std::map<std::string, ListEvent, std::less<>>& events,
                                           const engine::Object* receiver, ListAction action,
                                           const engine::GameObject* object, std::string_view key) {
    if (!engine::IsAlive(object)) return 0;
    // The four list maps use the same ids, so the map passed in decides which kind of change the
    // listener hears.
    return events[GetListID(object)].AddListener(receiver, key, std::move(action));
}

void VariablesEvents::StopListen(std::map<std::string, ListEvent, std::less<>>& events, const engine::Object* receiver,
                                 const engine::GameObject* object, std::string_view key) {
    if (!object) return;
    if (auto it = events.find(GetListID(object)); it != events.end()) it->second.RemoveListener(receiver, key);
}

void VariablesEvents::Raise(const std::map<std::string, ListEvent, std::less<>>& events, const std::string& id,
                            int index, const engine::Value& previous, const engine::Value& next) {
    // The id comes in ready-made because each list change raises two events with it. An id without
    // an event means that nobody ever subscribed, and the call does nothing.
    if (auto it = events.find(id); it != events.end()) it->second.Invoke(index, previous, next);
}

engine::Connection VariablesEvents::StartListenListAny(const engine::Object* receiver, ListAction action,
                                                       const engine::GameObject* object, std::string_view key) {
    return Listen(onListAny, receiver, std::move(action), object, key);
}
engine::Connection VariablesEvents::StartListenListChg(const engine::Object* receiver, ListAction action,
                                                       const engine::GameObject* object, std::string_view key) {
    return Listen(onListChg, receiver, std::move(action), object, key);
}
engine::Connection VariablesEvents::StartListenListAdd(const engine::Object* receiver, ListAction action,
                                                       const engine::GameObject* object, std::string_view key) {
    return Listen(onListAdd, receiver, std::move(action), object, key);
}
engine::Connection VariablesEvents::StartListenListRmv(const engine::Object* receiver, ListAction action,
                                                       const engine::GameObject* object, std::string_view key) {
    return Listen(onListRmv, receiver, std::move(action), object, key);
}

void VariablesEvents::StopListenListAny(const engine::Object* receiver, const engine::GameObject* object,
                                        std::string_view key) {
    StopListen(onListAny, receiver, object, key);
}
void VariablesEvents::StopListenListChg(const engine::Object* receiver, const engine::GameObject* object,
                                        std::string_view key) {
    StopListen(onListChg, receiver, object, key);
}
void VariablesEvents::StopListenListAdd(const engine::Object* receiver, const engine::GameObject* object,
                                        std::string_view key) {
    StopListen(onListAdd, receiver, object, key);
}
void VariablesEvents::StopListenListRmv(const engine::Object* receiver, const engine::GameObject* object,
                                        std::string_view key) {
    StopListen(onListRmv, receiver, object, key);
}

void VariablesEvents::OnListAdd(const engine::GameObject* object, int index, const engine::Value& next) {
    // The list methods check only for null, not with IsAlive as OnChangeLocal does.
    if (!object) return;
    const std::string id = GetListID(object);
    // The specific event goes first and the general one second, so a receiver subscribed to both
    // is called twice for one element. Adding x at index 2 calls both with (2, none, x).
    Raise(onListAdd, id, index, engine::Value(), next);
    Raise(onListAny, id, index, engine::Value(), next);
}

void VariablesEvents::OnListRemove(const engine::GameObject* object, int index, const engine::Value& previous) {
    if (!object) return;
    const std::string id = GetListID(object);
    // The mirror image of OnListAdd: removing x from index 2 calls both events with (2, x, none).
    // This shape lets a listener of onListAny tell the kinds of change apart, provided that the
    // elements themselves are not none.
    Raise(onListRmv, id, index, previous, engine::Value());
    Raise(onListAny, id, index, previous, engine::Value());
}

void VariablesEvents::OnListChange(const engine::GameObject* object, int index, const engine::Value& previous,
                                   const engine::Value& next) {
    if (!object) return;
    const std::string id = GetListID(object);
    // The two values are not compared, so replacing an element with an equal one still reaches the
    // listeners.
    Raise(onListChg, id, index, previous, next);
    Raise(onListAny, id, index, previous, next);
}

}  // namespace Orvane::Variables
