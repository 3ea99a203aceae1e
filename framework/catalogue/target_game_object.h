// Selects the scene object a scripted piece acts on, resolved for the invoker of each run: the
// player, the camera, the invoker itself, a fixed object, or the object a variable holds.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "framework/variables/variable_helpers.h"

namespace Orvane::Core {

// The subscriptions of a selector to changes of the variable it reads. Each change fires the
// selector's event. Subscriptions belong to one selector instance: a copy starts with none, and
// the destructor unsubscribes, so no listener outlives the event it fires.
class VariableChangeListener {
public:
    VariableChangeListener();
    ~VariableChangeListener();
    VariableChangeListener(const VariableChangeListener&);
    VariableChangeListener& operator=(const VariableChangeListener&);

    // Nothing when already subscribed to the same variable.
    void ListenGlobal(const std::string& name, engine::Event<>* event);
    void ListenLocal(engine::GameObject* object, const std::string& name, engine::Event<>* event);
    void ListenList(engine::GameObject* listObject, engine::Event<>* event);
    void StopGlobal(const std::string& name);
    void StopLocal(engine::GameObject* object, const std::string& name);
    void StopList(engine::GameObject* listObject);
    void StopAll();

    int count() const { return static_cast<int>(subscriptions_.size()); }

private:
    enum class Kind { Global, Local, List };
    struct Subscription {
        Kind kind;
        std::string name;
        engine::Ref<engine::GameObject> object;
        engine::Connection connection = 0;
        std::string key;
    };
    bool Has(Kind kind, const engine::GameObject* object, const std::string& name) const;
    static void Remove(const Subscription& subscription);
    std::string NextKey();

    std::vector<Subscription> subscriptions_;
    // Listeners reach the event through this; it goes none when the listener dies.
    std::shared_ptr<engine::Event<>*> event_;
};

class TargetGameObject {
public:
    enum class Target {
        Player = 0,
        Camera = 1,
        Invoker = 2,
        GameObject = 3,
        LocalVariable = 4,
        ListVariable = 5,
        GlobalVariable = 6
    };

    static constexpr const char* NAME_LOCAL = "local[{0}]";
    static constexpr const char* NAME_GLOBAL = "global[{0}]";

    Target target = Target::GameObject;
    engine::Ref<engine::GameObject> gameObject;
    Orvane::Variables::HelperGlobalVariable global;
    Orvane::Variables::HelperLocalVariable local;
    Orvane::Variables::HelperGetListVariable list;
    engine::Event<> eventChangeVariable;

    template <class V> void Reflect(V& v) {
        v("target", target);
        v("gameObject", gameObject);
        v("global", global);
        v("local", local);
        v("list", list);
        v("eventChangeVariable", eventChangeVariable);
    }

    TargetGameObject() = default;
    explicit TargetGameObject(Target initial) : target(initial) {}

    // None when the selected object is missing, or a variable holds anything but an object.
    engine::GameObject* GetGameObject(engine::GameObject* invoker) const;
    engine::Transform* GetTransform(engine::GameObject* invoker) const;

    template <class C> C* GetComponent(engine::GameObject* invoker) const {
        engine::GameObject* go = GetGameObject(invoker);
        return go ? go->GetComponent<C>() : nullptr;
    }
    // The component type by full or bare registered name; none for an unknown name.
    engine::Component* GetComponent(engine::GameObject* invoker, const std::string& typeName) const;
    template <class C> C* GetComponentInChildren(engine::GameObject* invoker) const {
        engine::GameObject* go = GetGameObject(invoker);
        return go ? go->GetComponentInChildren<C>() : nullptr;
    }
    template <class C> std::vector<C*> GetComponentsInChildren(engine::GameObject* invoker) const {
        engine::GameObject* go = GetGameObject(invoker);
        return go ? go->GetComponentsInChildren<C>() : std::vector<C*>();
    }
    template <class C> static C* GetComponent(const engine::Transform* on) {
        return on && on->gameObject() ? on->gameObject()->GetComponent<C>() : nullptr;
    }

    // For the variable targets: every change of the variable (as resolved for the invoker)
    // fires eventChangeVariable. Other targets do nothing.
    void StartListeningVariableChanges(engine::GameObject* invoker);
    void StopListeningVariableChanges(engine::GameObject* invoker);

    std::string ToString() const;

private:
    VariableChangeListener listener_;
};

namespace detail {
// The scene object a variable value holds, or none.
engine::GameObject* ObjectInValue(const engine::Value& value);
}  // namespace detail

}  // namespace Orvane::Core
