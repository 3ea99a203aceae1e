// Animator actions.
#include "framework/catalogue/animator_actions.h"

namespace Orvane::Core {

// Applies one authored change to an engine animator each time an action runs. Both actions return
// true even when there is no animator, so a missing target is passed over without a sign. The
// first resolves its animator from the invoker on every run, while the second holds a direct
// reference and ignores the invoker.
ENGINE_DEFINE_TYPE(ActionAnimate, "Orvane.Core.ActionAnimate") {}
ENGINE_DEFINE_TYPE(ActionAnimatorLayer, "Orvane.Core.ActionAnimatorLayer") {}

bool ActionAnimate::InstantExecute(engine::GameObject* invoker, const ActionArray&, int) {
    engine::GameObject* go = animator.GetGameObject(invoker);
    engine::Animator* target = go ? go->GetComponent<engine::Animator>() : nullptr;
    if (!target) return true;
    // Only the value field that matches parameterType is read; a trigger uses none of them.
    switch (parameterType) {
        case PARAMETER_TYPE::Float: target->SetFloat(parameterName, parameterFloat); break;
        case PARAMETER_TYPE::Integer: target->SetInteger(parameterName, parameterInteger); break;
        case PARAMETER_TYPE::Bool: target->SetBool(parameterName, parameterBool); break;
        case PARAMETER_TYPE::Trigger: target->SetTrigger(parameterName); break;
    }
    return true;
}

bool ActionAnimatorLayer::InstantExecute(engine::GameObject*, const ActionArray&, int) {
    if (engine::Animator* target = animator.Get()) target->SetLayerWeight(layerIndex, weight);
    return true;
}

}  // namespace Orvane::Core
