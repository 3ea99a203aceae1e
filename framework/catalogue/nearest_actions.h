// "Nearest" searches: the closest object around an origin that passes a filter (a component,
// a layer, a tag, a local variable) is stored into a variable, none when nothing qualifies;
// and the gathering of every object with a component, nearest first, into a list variable.
#pragma once

#include <string>

#include "framework/catalogue/target_game_object.h"
#include "framework/core/iaction.h"
#include "framework/variables/properties.h"
#include "framework/variables/variable_helpers.h"
#include "framework/variables/variable_property.h"

namespace Orvane::Core {

// Finds objects around an origin and puts what it finds into variables. The nearest searches share
// one InstantExecute in the base, and each subclass narrows the search by overriding one of two
// hooks: FilterLayerMask, which supplies a layer mask, or FilterCondition, which judges a single
// object. The gathering action stands outside that family, with its own InstantExecute and a
// component name in place of a hook.
class IActionNearest : public IAction {
    ENGINE_OBJECT(IActionNearest, IAction)
public:
    using IAction::InstantExecute;

    Variables::VariableProperty storeInVariable{Variables::VariableProperty::GetVarType::GlobalVariable};
    TargetGameObject origin{TargetGameObject::Target::Player};
    float radius = 10;

    // The base is visited first, then the own fields under fixed text keys. A new field needs its
    // own line here, or visitors don't see it.
    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("storeInVariable", storeInVariable);
        v("origin", origin);
        v("radius", radius);
    }

    bool InstantExecute(engine::GameObject* target, const ActionArray& actions, int index) override;

    virtual bool FilterCondition(engine::GameObject* object);
    virtual int FilterLayerMask();

protected:
    // Protected, so the base can't be created on its own, only as part of a subclass.
    IActionNearest() = default;
};

class ActionNearestComponent : public IActionNearest {
    ENGINE_OBJECT(ActionNearestComponent, IActionNearest)
public:
    std::string componentName = "Light";

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("componentName", componentName);
    }

    bool FilterCondition(engine::GameObject* object) override;
};

class ActionNearestInLayer : public IActionNearest {
    ENGINE_OBJECT(ActionNearestInLayer, IActionNearest)
public:
    // -1 has all bits set, so a new action leaves no layer out; a mask of 8 (1 << 3) would keep
    // bit 3 alone.
    int layerMask = -1;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("layerMask", layerMask);
    }

    // Narrows by mask only; FilterCondition stays as inherited.
    int FilterLayerMask() override { return layerMask; }
};

class ActionNearestTag : public IActionNearest {
    ENGINE_OBJECT(ActionNearestTag, IActionNearest)
public:
    std::string tagName;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("tagName", tagName);
    }

    bool FilterCondition(engine::GameObject* object) override;
};

// Objects whose local variables hold a variable of that name (trimmed, spaces as "-").
class ActionNearestVariable : public IActionNearest {
    ENGINE_OBJECT(ActionNearestVariable, IActionNearest)
public:
    std::string variableName = "my-variable";

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("variableName", variableName);
    }

    bool FilterCondition(engine::GameObject* object) override;
};

// Derives from IAction directly, so the filter hooks above don't apply to it.
class ActionGatherComponentsByDistance : public IAction {
    ENGINE_OBJECT(ActionGatherComponentsByDistance, IAction)
public:
    using IAction::InstantExecute;

    // Starts empty, unlike the name in ActionNearestComponent, which starts as "Light".
    std::string component;
    TargetGameObject origin{TargetGameObject::Target::Player};
    Variables::NumberProperty radius{10.0f};
    Variables::HelperListVariable listVariables;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("component", component);
        v("origin", origin);
        v("radius", radius);
        v("listVariables", listVariables);
    }

    bool InstantExecute(engine::GameObject* target, const ActionArray& actions, int index) override;
};

}  // namespace Orvane::Core
