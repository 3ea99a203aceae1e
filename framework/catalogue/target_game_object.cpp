// Resolving the object selector, and the variable subscriptions that selectors share.
#include "framework/catalogue/target_game_object.h"

#include <algorithm>

#include "engine/core/format.h"
#include "engine/core/type_info.h"
#include "framework/core/hooks.h"
#include "framework/variables/variables_manager.h"

namespace Orvane::Core {

using Orvane::Variables::VariablesManager;

namespace detail {
// Finds the game object a selector stands for and signals when the variable behind it changes.
// TargetGameObject resolves its target on every call, and its transform and component lookups
// build on that result. For variable targets it passes the resolved source and its own event to a
// VariableChangeListener, which subscribes at the VariablesManager and records what is needed to
// unsubscribe. The callbacks reach the event through a slot shared by all of a listener's
// subscriptions, so the event passed last is the one invoked.
engine::GameObject* ObjectInValue(const engine::Value& value) {
    // The cast gives null both for a value without an object and for one that holds another kind
    // of object, such as a sprite, so callers need a single null check.
    return dynamic_cast<engine::GameObject*>(value.GetObject());
}
}  // namespace detail

// ---- VariableChangeListener -----------------------------------------------------------------

VariableChangeListener::VariableChangeListener() : event_(std::make_shared<engine::Event<>*>(nullptr)) {}

// Ends the remaining subscriptions, then empties the slot, so that a callback still held elsewhere
// finds no event to invoke.
VariableChangeListener::~VariableChangeListener() {
    StopAll();
    *event_ = nullptr;
}

// A copy starts with its own slot and no subscriptions. The recorded ones invoke an event of the
// original's owner and are the original's to remove.
VariableChangeListener::VariableChangeListener(const VariableChangeListener&) : VariableChangeListener() {}

VariableChangeListener& VariableChangeListener::operator=(const VariableChangeListener& other) {
    // Assignment drops this listener's subscriptions and takes none from the other; assigning to
    // itself must keep them.
    if (this != &other) StopAll();
    return *this;
}

// One test serves the three kinds: global entries are stored without an object and list entries
// without a name, and they are looked up the same way.
bool VariableChangeListener::Has(Kind kind, const engine::GameObject* object, const std::string& name) const {
    return std::any_of(subscriptions_.begin(), subscriptions_.end(), [&](const Subscription& s) {
        return s.kind == kind && s.name == name && s.object.SameObject(object);
    });
}

std::string VariableChangeListener::NextKey() {
    // Shared by all listeners, so two of them on the same variable get different keys, such as
    // target-variable-1 and target-variable-2.
    static unsigned long counter = 0;
    return engine::Format("target-variable-{0}", ++counter);
}

void VariableChangeListener::ListenGlobal(const std::string& name, engine::Event<>* event) {
    *event_ = event;
    // The slot is set before this return, so listening again with another event redirects the
    // existing subscription instead of adding a second that would fire twice per change.
    if (name.empty() || Has(Kind::Global, nullptr, name)) return;
    // The callback holds the slot weakly and not the listener itself, so it neither keeps the slot
    // alive nor touches a destroyed listener.
    std::weak_ptr<engine::Event<>*> target = event_;
    auto fire = [target](const std::string&) {
        if (auto e = target.lock(); e && *e) (*e)->Invoke();
    };
    // A global has no object to act as receiver, so the returned connection is what Remove later
    // uses.
    engine::Connection c = VariablesManager::events.SetOnChangeGlobal(nullptr, fire, name);
    subscriptions_.push_back({Kind::Global, name, {}, c, {}});
}

void VariableChangeListener::ListenLocal(engine::GameObject* object, const std::string& name, engine::Event<>* event) {
    *event_ = event;
    if (!engine::IsAlive(object) || Has(Kind::Local, object, name)) return;
    std::weak_ptr<engine::Event<>*> target = event_;
    auto fire = [target](const std::string&) {
        if (auto e = target.lock(); e && *e) (*e)->Invoke();
    };
    // The object is the receiver: once it is gone its listener is skipped and dropped.
    std::string key = NextKey();
    // The object is passed twice: as the receiver and as the holder of the variable.
    engine::Connection c = VariablesManager::events.SetOnChangeLocal(object, fire, object, name, key);
    subscriptions_.push_back({Kind::Local, name, engine::Ref<engine::GameObject>(object), c, key});
}

void VariableChangeListener::ListenList(engine::GameObject* listObject, engine::Event<>* event) {
    *event_ = event;
    // The name is left empty because a subscription covers the whole list, so one per list object
    // is enough.
    if (!engine::IsAlive(listObject) || Has(Kind::List, listObject, {})) return;
    std::weak_ptr<engine::Event<>*> target = event_;
    // The index and the two values are dropped, since the event carries no arguments; a handler
    // that needs the new object has to resolve the selector again.
    auto fire = [target](int, const engine::Value&, const engine::Value&) {
        if (auto e = target.lock(); e && *e) (*e)->Invoke();
    };
    std::string key = NextKey();
    engine::Connection c = VariablesManager::events.StartListenListAny(listObject, fire, listObject, key);
    subscriptions_.push_back({Kind::List, {}, engine::Ref<engine::GameObject>(listObject), c, key});
}

// Unsubscribes at the manager only; the callers erase the record from subscriptions_.
void VariableChangeListener::Remove(const Subscription& s) {
    switch (s.kind) {
        case Kind::Global: VariablesManager::events.RemoveChangeGlobal(s.connection, s.name); break;
        case Kind::Local:
            // When the object is gone there is nothing to look the listener up on, so only the
            // record is left to erase.
            if (engine::GameObject* object = s.object.Get())
                VariablesManager::events.RemoveChangeLocal(object, object, s.name, s.key);
            break;
        case Kind::List:
            if (engine::GameObject* object = s.object.Get())
                VariablesManager::events.StopListenListAny(object, object, s.key);
            break;
    }
}

void VariableChangeListener::StopGlobal(const std::string& name) {
    // The predicate also unsubscribes. That works because erase_if tests each element exactly
    // once, so a match is removed at the manager once.
    std::erase_if(subscriptions_, [&](const Subscription& s) {
        if (s.kind != Kind::Global || s.name != name) return false;
        Remove(s);
        return true;
    });
}

void VariableChangeListener::StopLocal(engine::GameObject* object, const std::string& name) {
    std::erase_if(subscriptions_, [&](const Subscription& s) {
        // Both the object and the name must match, so other variables on the same object stay
        // subscribed.
        if (s.kind != Kind::Local || s.name != name || !s.object.SameObject(object)) return false;
        Remove(s);
        return true;
    });
}

void VariableChangeListener::StopList(engine::GameObject* listObject) {
    std::erase_if(subscriptions_, [&](const Subscription& s) {
        if (s.kind != Kind::List || !s.object.SameObject(listObject)) return false;
        Remove(s);
        return true;
    });
}

void VariableChangeListener::StopAll() {
    // Clearing comes last because Remove needs the recorded names, connections and keys.
    for (const Subscription& s : subscriptions_) Remove(s);
    subscriptions_.clear();
}

// ---- TargetGameObject -----------------------------------------------------------------------

engine::GameObject* TargetGameObject::GetGameObject(engine::GameObject* invoker) const {
    switch (target) {
        case Target::Player: {
            HookPlayer* hook = HookPlayer::Instance();
            return hook ? hook->gameObject() : nullptr;
        }
        case Target::Camera: {
            HookCamera* hook = HookCamera::Instance();
            return hook ? hook->gameObject() : nullptr;
        }
        // A destroyed invoker becomes null, so callers need not test for it again.
        case Target::Invoker: return engine::IsAlive(invoker) ? invoker : nullptr;
        case Target::GameObject: return gameObject.Get();
        case Target::LocalVariable: return detail::ObjectInValue(local.Get(invoker));
        case Target::ListVariable: return detail::ObjectInValue(list.Get(invoker));
        case Target::GlobalVariable: return detail::ObjectInValue(global.Get(invoker));
    }
    // Reached only when target holds a code outside the enum.
    return nullptr;
}

engine::Transform* TargetGameObject::GetTransform(engine::GameObject* invoker) const {
    engine::GameObject* go = GetGameObject(invoker);
    return go ? go->transform() : nullptr;
}

engine::Component* TargetGameObject::GetComponent(engine::GameObject* invoker, const std::string& typeName) const {
    engine::GameObject* go = GetGameObject(invoker);
    if (!go) return nullptr;
    const engine::TypeInfo* type = engine::TypeRegistry::Find(typeName);
    // An unregistered type name and an object without the component both give null.
    return type ? go->GetComponent(*type) : nullptr;
}

// The event passed is a member of this selector, which is why the listener must not invoke it
// after the selector is gone.
void TargetGameObject::StartListeningVariableChanges(engine::GameObject* invoker) {
    switch (target) {
        case Target::LocalVariable:
            listener_.ListenLocal(local.GetGameObject(invoker), local.name, &eventChangeVariable);
            break;
        case Target::ListVariable: listener_.ListenList(list.GetGameObject(invoker), &eventChangeVariable); break;
        case Target::GlobalVariable: listener_.ListenGlobal(global.name, &eventChangeVariable); break;
        default: break;
    }
}

// Finds the subscription by resolving the source again, so it expects the same target, names and
// resolved object as at the start.
void TargetGameObject::StopListeningVariableChanges(engine::GameObject* invoker) {
    switch (target) {
        case Target::LocalVariable: listener_.StopLocal(local.GetGameObject(invoker), local.name); break;
        case Target::ListVariable: listener_.StopList(list.GetGameObject(invoker)); break;
        case Target::GlobalVariable: listener_.StopGlobal(global.name); break;
        default: break;
    }
}

// Variable targets are shown by the variable's name and not by the object it holds, as no invoker
// is at hand to resolve it.
std::string TargetGameObject::ToString() const {
    switch (target) {
        case Target::Player: return "Player";
        case Target::Camera: return "Camera";
        case Target::Invoker: return "Invoker";
        case Target::GameObject: {
            engine::GameObject* go = gameObject.Get();
            return go ? go->name : "(none)";
        }
        case Target::LocalVariable: return engine::Format(NAME_LOCAL, local.name);
        case Target::ListVariable: return list.ToString();
        case Target::GlobalVariable: return engine::Format(NAME_GLOBAL, global.name);
    }
    return "(unknown)";
}

}  // namespace Orvane::Core
