// Actions on scene objects and their components: copies (direct or pooled), destroying,
// activating, adding and enabling components by name, tags, messages, bound calls, triggers,
// and the object under the pointer.
#pragma once

#include <string>

#include "engine/core/event.h"
#include "framework/catalogue/target_game_object.h"
#include "framework/catalogue/target_position.h"
#include "framework/core/iaction.h"
#include "framework/core/trigger.h"
#include "framework/variables/properties.h"
#include "framework/variables/variable_property.h"

namespace Orvane::Core {

// Declares actions that work on scene objects, each a small set of settings plus one
// InstantExecute. Reflect exposes the settings by name, and InstantExecute reads them afresh on
// every run, resolving targets and locations against the object it is given. The actions hold no
// state between runs, so anything one produces for another goes through a variable property.
// Running one again simply repeats its effect with the current settings.
class ActionInstantiate : public IAction {
    ENGINE_OBJECT(ActionInstantiate, IAction)
public:
    using IAction::InstantExecute;

    // What gets copied. It is a target like the others, so it is resolved against the invoker when
    // the action runs.
    TargetGameObject prefab{TargetGameObject::Target::GameObject};
    TargetPosition initLocation;
    // Receives the new copy, and is written only when a copy was made.
    Variables::VariableProperty storeInstance;

    // Visits the base's fields before the own ones. The quoted keys are separate from the member
    // names, so renaming a member doesn't change what visitors see.
    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("prefab", prefab);
        v("initLocation", initLocation);
        v("storeInstance", storeInstance);
    }

    bool InstantExecute(engine::GameObject* target, const ActionArray& actions, int index) override;
};

// Takes its object from PoolManager, which reuses an inactive copy when it has one. It has no
// variable for the result, unlike ActionInstantiate.
class ActionInstantiatePool : public IAction {
    ENGINE_OBJECT(ActionInstantiatePool, IAction)
public:
    using IAction::InstantExecute;

    TargetGameObject prefab{TargetGameObject::Target::GameObject};
    TargetPosition initLocation;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("prefab", prefab);
        v("initLocation", initLocation);
    }

    bool InstantExecute(engine::GameObject* target, const ActionArray& actions, int index) override;
};

// Acts on whatever the target resolves to at run time, which may be a different object on each
// run.
class ActionDestroy : public IAction {
    ENGINE_OBJECT(ActionDestroy, IAction)
public:
    using IAction::InstantExecute;

    TargetGameObject target{TargetGameObject::Target::GameObject};

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("target", target);
    }

    // The parameter has the same name as the member and would hide it in the body; the definition
    // calls it invoker, so target there means the member. The same holds for the other actions
    // with a target field.
    bool InstantExecute(engine::GameObject* target, const ActionArray& actions, int index) override;
};

class ActionSetActive : public IAction {
    ENGINE_OBJECT(ActionSetActive, IAction)
public:
    using IAction::InstantExecute;

    TargetGameObject target{TargetGameObject::Target::GameObject};
    // Sets a fixed state and doesn't toggle: a second run with the same value leaves the object as
    // it is.
    bool active = true;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("target", target);
        v("active", active);
    }

    bool InstantExecute(engine::GameObject* target, const ActionArray& actions, int index) override;
};

// Looks the type up by name at run time. An unknown name or an abstract type adds nothing and
// gives no warning here.
class ActionAddComponent : public IAction {
    ENGINE_OBJECT(ActionAddComponent, IAction)
public:
    using IAction::InstantExecute;

    TargetGameObject target{TargetGameObject::Target::GameObject};
    std::string componentName = "Light";
    // When true, an object that already has a component of the type is left alone.
    bool unique = false;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("target", target);
        v("componentName", componentName);
        v("unique", unique);
    }

    bool InstantExecute(engine::GameObject* target, const ActionArray& actions, int index) override;
};

// Switches renderers, colliders, animators, audio sources and script components, which are all
// behaviours here. The engine's other behaviours (cameras, lights, listeners, bodies, joints,
// navigation agents, canvases) are left alone, as are components without an enabled state.
class ActionEnableComponent : public IAction {
    ENGINE_OBJECT(ActionEnableComponent, IAction)
public:
    using IAction::InstantExecute;

    TargetGameObject target{TargetGameObject::Target::GameObject};
    // While empty, the action returns before it resolves the target.
    std::string componentName;
    // A property and not a plain bool: its value is asked for with the invoker at run time, once a
    // switchable component has been found.
    Variables::BoolProperty enable{true};

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("target", target);
        v("componentName", componentName);
        v("enable", enable);
    }

    bool InstantExecute(engine::GameObject* target, const ActionArray& actions, int index) override;
};

class ActionChangeTag : public IAction {
    ENGINE_OBJECT(ActionChangeTag, IAction)
public:
    using IAction::InstantExecute;

    TargetGameObject target{TargetGameObject::Target::GameObject};
    // Handed to SetTag as it stands, with no check here.
    std::string newTag;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("target", target);
        v("newTag", newTag);
    }

    bool InstantExecute(engine::GameObject* target, const ActionArray& actions, int index) override;
};

// Calls by method name, so renaming the receiving method also means changing this text.
class ActionSendMessage : public IAction {
    ENGINE_OBJECT(ActionSendMessage, IAction)
public:
    using IAction::InstantExecute;

    TargetGameObject target{TargetGameObject::Target::GameObject};
    std::string method = "MyMethod";

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("target", target);
        v("method", method);
    }

    bool InstantExecute(engine::GameObject* target, const ActionArray& actions, int index) override;
};

// Has no target: the objects to call are part of the event's own bindings.
class ActionMethods : public IAction {
    ENGINE_OBJECT(ActionMethods, IAction)
public:
    using IAction::InstantExecute;

    engine::Event<> events;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("events", events);
    }

    bool InstantExecute(engine::GameObject* target, const ActionArray& actions, int index) override;
};

class ActionTrigger : public IAction {
    ENGINE_OBJECT(ActionTrigger, IAction)
public:
    using IAction::InstantExecute;

    // May be unset; the action then does nothing.
    engine::Ref<Trigger> trigger;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("trigger", trigger);
    }

    bool InstantExecute(engine::GameObject* target, const ActionArray& actions, int index) override;
};

// Casts from the camera hook's camera through the pointer.
class ActionStoreRaycastMouse : public IAction {
    ENGINE_OBJECT(ActionStoreRaycastMouse, IAction)
public:
    using IAction::InstantExecute;

    // The two results are independent settings: the point is written on any hit, the object only
    // when the hit has a collider.
    Variables::VariableProperty storePoint;
    Variables::VariableProperty storeGameObject;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("storePoint", storePoint);
        v("storeGameObject", storeGameObject);
    }

    bool InstantExecute(engine::GameObject* target, const ActionArray& actions, int index) override;
};

}  // namespace Orvane::Core
