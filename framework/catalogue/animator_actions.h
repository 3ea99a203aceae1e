// Actions on an animator: setting one of its parameters (or firing a trigger), and setting the
// weight of one of its layers.
#pragma once

#include <string>

#include "engine/animation/animator.h"
#include "framework/catalogue/target_game_object.h"
#include "framework/core/iaction.h"

namespace Orvane::Core {

class ActionAnimate : public IAction {
    ENGINE_OBJECT(ActionAnimate, IAction)
public:
    using IAction::InstantExecute;

    // Stored as numbers in scene files, hence the fixed values.
    enum class PARAMETER_TYPE { Float = 0, Integer = 1, Bool = 2, Trigger = 3 };

    TargetGameObject animator{TargetGameObject::Target::GameObject};
    std::string parameterName = "Parameter Name";
    PARAMETER_TYPE parameterType = PARAMETER_TYPE::Trigger;
    int parameterInteger = 1;
    float parameterFloat = 1;
    bool parameterBool = true;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("animator", animator);
        v("parameterName", parameterName);
        v("parameterType", parameterType);
        v("parameterInteger", parameterInteger);
        v("parameterFloat", parameterFloat);
        v("parameterBool", parameterBool);
    }

    bool InstantExecute(engine::GameObject* target, const ActionArray& actions, int index) override;
};

class ActionAnimatorLayer : public IAction {
    ENGINE_OBJECT(ActionAnimatorLayer, IAction)
public:
    using IAction::InstantExecute;

    engine::Ref<engine::Animator> animator;
    int layerIndex = 1;
    float weight = 0;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("animator", animator);
        v("layerIndex", layerIndex);
        v("weight", weight);
    }

    bool InstantExecute(engine::GameObject* target, const ActionArray& actions, int index) override;
};

}  // namespace Orvane::Core
