// Object and component actions.
#include "framework/catalogue/object_actions.h"

#include <string_view>

#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/serialization/instantiate.h"
#include "framework/catalogue/component_lookup.h"
#include "framework/catalogue/pool_manager.h"
#include "framework/core/hooks.h"

namespace Orvane::Core {

// Carries out the object and component actions. An action with a target resolves it against the
// invoker on each run, makes its engine call if there is an object, and otherwise does nothing.
// Every InstantExecute here returns true either way, so the return value doesn't tell whether
// anything happened. Results are handed on through variables, which are written only on success.
ENGINE_DEFINE_TYPE(ActionInstantiate, "Orvane.Core.ActionInstantiate") {}
ENGINE_DEFINE_TYPE(ActionInstantiatePool, "Orvane.Core.ActionInstantiatePool") {}
ENGINE_DEFINE_TYPE(ActionDestroy, "Orvane.Core.ActionDestroy") {}
ENGINE_DEFINE_TYPE(ActionSetActive, "Orvane.Core.ActionSetActive") {}
ENGINE_DEFINE_TYPE(ActionAddComponent, "Orvane.Core.ActionAddComponent") {}
ENGINE_DEFINE_TYPE(ActionEnableComponent, "Orvane.Core.ActionEnableComponent") {}
ENGINE_DEFINE_TYPE(ActionChangeTag, "Orvane.Core.ActionChangeTag") {}
ENGINE_DEFINE_TYPE(ActionSendMessage, "Orvane.Core.ActionSendMessage") {}
ENGINE_DEFINE_TYPE(ActionMethods, "Orvane.Core.ActionMethods") {}
ENGINE_DEFINE_TYPE(ActionTrigger, "Orvane.Core.ActionTrigger") {}
ENGINE_DEFINE_TYPE(ActionStoreRaycastMouse, "Orvane.Core.ActionStoreRaycastMouse") {}

bool ActionInstantiate::InstantExecute(engine::GameObject* invoker, const ActionArray&, int) {
    engine::GameObject* original = prefab.GetGameObject(invoker);
    if (!original) return true;
    engine::GameObject* copy = engine::Instantiate(original, initLocation.GetPosition(invoker, OffsetSpace::Self),
                                                   initLocation.GetRotation(invoker));
    // After a failed copy the variable keeps its earlier value; it is not cleared.
    if (copy) storeInstance.Set(engine::Value(copy), invoker);
    return true;
}

bool ActionInstantiatePool::InstantExecute(engine::GameObject* invoker, const ActionArray&, int) {
    engine::GameObject* original = prefab.GetGameObject(invoker);
    // The manager is asked for only when there is a prefab, and a null at any of the three steps
    // ends in the one check below.
    PoolManager* manager = original ? PoolManager::Instance() : nullptr;
    engine::GameObject* picked = manager ? manager->Pick(original) : nullptr;
    if (!picked) return true;
    picked->transform()->SetPositionAndRotation(initLocation.GetPosition(invoker, OffsetSpace::Self),
                                                initLocation.GetRotation(invoker));
    return true;
}

bool ActionDestroy::InstantExecute(engine::GameObject* invoker, const ActionArray&, int) {
    if (engine::GameObject* go = target.GetGameObject(invoker)) engine::Object::Destroy(go);
    return true;
}

bool ActionSetActive::InstantExecute(engine::GameObject* invoker, const ActionArray&, int) {
    if (engine::GameObject* go = target.GetGameObject(invoker)) go->SetActive(active);
    return true;
}

bool ActionAddComponent::InstantExecute(engine::GameObject* invoker, const ActionArray&, int) {
    engine::GameObject* go = target.GetGameObject(invoker);
    // Without an object the type stays null too, so the next check covers both and the lines after
    // it can use go.
    const engine::TypeInfo* type = go ? FindComponentType(componentName) : nullptr;
    // An abstract type can be found by name, but no instance of it can be made.
    if (!type || type->IsAbstract()) return true;
    // With unique set, a second run on the same object adds nothing; without it, each run adds
    // another component.
    if (unique && go->GetComponent(*type)) return true;
    go->AddComponent(*type);
    return true;
}

namespace {

// By type name, so the check needs none of the modules that define them.
bool IsSwitchable(const engine::Component* component) {
    // Compared with the whole FullName, so a type called "Game.Light" doesn't match "Light". If an
    // engine type in this list is renamed, its entry must follow.
    static constexpr std::string_view ENGINE_OWN[] = {
        "Camera", "Light", "AudioListener", "Rigidbody", "ConfigurableJoint", "NavMeshAgent", "Canvas", "CanvasGroup",
    };
    // Walks from the component's actual type up through its bases, so subclasses are caught as
    // well: for a type derived from Light, the first round finds no match, the second matches
    // "Light" and the answer is false.
    for (const engine::TypeInfo* type = &component->GetType(); type; type = type->Base())
        for (std::string_view name : ENGINE_OWN)
            if (type->FullName() == name) return false;
    return true;
}

}  // namespace

bool ActionEnableComponent::InstantExecute(engine::GameObject* invoker, const ActionArray&, int) {
    if (componentName.empty()) return true;
    engine::Component* component = FindComponentByName(target.GetGameObject(invoker), componentName);
    // The cast gives null both for a component that wasn't found and for one that isn't a
    // behaviour, so one check serves both.
    auto* behaviour = dynamic_cast<engine::Behaviour*>(component);
    if (behaviour && IsSwitchable(behaviour)) behaviour->SetEnabled(enable.GetValue(invoker));
    return true;
}

bool ActionChangeTag::InstantExecute(engine::GameObject* invoker, const ActionArray&, int) {
    if (engine::GameObject* go = target.GetGameObject(invoker)) go->SetTag(newTag);
    return true;
}

bool ActionSendMessage::InstantExecute(engine::GameObject* invoker, const ActionArray&, int) {
    // A default Value goes along as the argument, and an object without a matching receiver is
    // accepted.
    if (engine::GameObject* go = target.GetGameObject(invoker))
        go->SendMessage(method, engine::Value(), engine::SendMessageOptions::DontRequireReceiver);
    return true;
}

bool ActionMethods::InstantExecute(engine::GameObject*, const ActionArray&, int) {
    // The invoker isn't passed on; the bound calls run without arguments.
    events.Invoke();
    return true;
}

bool ActionTrigger::InstantExecute(engine::GameObject* invoker, const ActionArray&, int) {
    // The trigger runs with this action's invoker, not with its own object.
    if (Trigger* t = trigger.Get()) t->Execute(invoker, {});
    return true;
}

bool ActionStoreRaycastMouse::InstantExecute(engine::GameObject* invoker, const ActionArray&, int) {
    HookCamera* hook = HookCamera::Instance();
    engine::Camera* camera = hook ? hook->Get<engine::Camera>() : nullptr;
    if (!camera) return true;
    engine::RaycastHit hit;
    // A miss leaves before either store, so both variables keep what an earlier hit wrote.
    if (!engine::Physics::Raycast(camera->ScreenPointToRay(engine::Input::mousePosition()), hit)) return true;
    storePoint.Set(engine::Value(hit.point), invoker);
    // The point is already stored here; a hit without a collider changes that variable alone.
    if (hit.collider) storeGameObject.Set(engine::Value(hit.collider->gameObject()), invoker);
    return true;
}

}  // namespace Orvane::Core
