// The core conditions.
#include "framework/catalogue/core_conditions.h"

#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/physics/rigidbody.h"

namespace Orvane::Core {

// Answers yes-or-no questions about scene objects, loaded scenes, input and authored data.
// Conditions on an object resolve it from the invoker at every check, so the answer follows what
// the target setting yields at that moment. The pattern condition changes its own state when
// asked, so the number of checks affects its later answers. The key and mouse conditions share one
// helper that picks among three input readings.
ENGINE_DEFINE_TYPE(ConditionSimple, "Orvane.Core.ConditionSimple") {}
ENGINE_DEFINE_TYPE(ConditionPattern, "Orvane.Core.ConditionPattern") {}
ENGINE_DEFINE_TYPE(ConditionActiveObject, "Orvane.Core.ConditionActiveObject") {}
ENGINE_DEFINE_TYPE(ConditionExistsObject, "Orvane.Core.ConditionExistsObject") {}
ENGINE_DEFINE_TYPE(ConditionTag, "Orvane.Core.ConditionTag") {}
ENGINE_DEFINE_TYPE(ConditionRigidbody, "Orvane.Core.ConditionRigidbody") {}
ENGINE_DEFINE_TYPE(ConditionSceneLoaded, "Orvane.Core.ConditionSceneLoaded") {}
ENGINE_DEFINE_TYPE(ConditionInputKey, "Orvane.Core.ConditionInputKey") {}
ENGINE_DEFINE_TYPE(ConditionInputMouse, "Orvane.Core.ConditionInputMouse") {}

bool ConditionPattern::Check() {
    const int length = static_cast<int>(pattern.size());
    // Must come before the modulo below, which would otherwise divide by zero.
    if (length == 0) return false;
    // An authored or shortened pattern may leave the index outside it.
    const int index = ((patternIndex % length) + length) % length;
    // The stored index moves on before the answer is given and is back in range from here on. With
    // length 3 and a stored index of -1, index is (-1 + 3) % 3 = 2, so the last entry is answered
    // and 0 is stored.
    patternIndex = index + 1 == length ? 0 : index + 1;
    return pattern[static_cast<size_t>(index)] == Value::True;
}

bool ConditionActiveObject::Check(engine::GameObject* invoker) {
    engine::GameObject* go = target.GetGameObject(invoker);
    return go && go->activeInHierarchy();
}

bool ConditionExistsObject::Check(engine::GameObject* invoker) {
    return engine::IsAlive(target.GetGameObject(invoker));
}

bool ConditionTag::Check(engine::GameObject* invoker) {
    engine::GameObject* go = targetGameObject.GetGameObject(invoker);
    return go && go->CompareTag(conditionTag);
}

bool ConditionRigidbody::Check(engine::GameObject* invoker) {
    engine::GameObject* go = target.GetGameObject(invoker);
    if (!go) return true;
    engine::Rigidbody* body = go->GetComponent<engine::Rigidbody>();
    if (!body) return false;
    switch (condition) {
        case Condition::IsKinematic: return body->isKinematic;
        case Condition::IsSleeping: return body->IsSleeping();
    }
    // Reached only when condition holds a number outside its two enumerators.
    return false;
}

bool ConditionSceneLoaded::Check(engine::GameObject*) {
    engine::Scene* scene = engine::SceneManager::GetSceneByName(sceneName);
    // Finding the scene by name is not enough: one that does not report itself loaded fails too.
    return scene && scene->isLoaded();
}

namespace {
// The callers take all three readings first and this selects one; a state outside the enum answers
// false.
bool InState(InputState state, bool held, bool down, bool up) {
    switch (state) {
        case InputState::BeingPressed: return held;
        case InputState::JustPressed: return down;
        case InputState::JustReleased: return up;
    }
    return false;
}
}  // namespace

bool ConditionInputKey::Check() {
    return InState(state, engine::Input::GetKey(key), engine::Input::GetKeyDown(key), engine::Input::GetKeyUp(key));
}

bool ConditionInputMouse::Check() {
    // The enumerator's number is passed on as the engine's button index, so the values in Button
    // must not be renumbered.
    const int b = static_cast<int>(button);
    return InState(state, engine::Input::GetMouseButton(b), engine::Input::GetMouseButtonDown(b),
                   engine::Input::GetMouseButtonUp(b));
}

}  // namespace Orvane::Core
