// Scripted steps and tests on the container and shop windows; each step finishes at once.
#pragma once

#include "framework/catalogue/target_game_object.h"
#include "framework/core/iaction.h"
#include "framework/core/icondition.h"
#include "framework/inventory/merchant.h"

namespace Orvane::Inventory {

// Holds the settings of the steps and tests that scripts use on the container and shop windows. A
// step names what to open and whether to open or close; a test names the state it expects. The
// fields are reflected and are read at the moment the step or test runs, and nothing is remembered
// between runs.
class ActionContainerUI : public Orvane::Core::IAction {
    ENGINE_OBJECT(ActionContainerUI, Orvane::Core::IAction)
public:
    using IAction::InstantExecute;
    enum class Action { Open = 0, Close = 1 };

    // The invoker by default. It must lead to an object that has a Container component, otherwise
    // neither Open nor Close does anything.
    Orvane::Core::TargetGameObject container{Orvane::Core::TargetGameObject::Target::Invoker};
    Action action = Action::Open;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("container", container);
        v("action", action);
    }
    bool InstantExecute(engine::GameObject* target, const Orvane::Core::ActionArray& actions, int index) override;
};

class ConditionContainerUI : public Orvane::Core::ICondition {
    ENGINE_OBJECT(ConditionContainerUI, Orvane::Core::ICondition)
public:
    using ICondition::Check;
    enum class State { IsOpen = 0, IsClosed = 1 };

    // The expected state, not a container: the test is about the window, whichever container it is
    // showing.
    State container = State::IsOpen;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("container", container);
    }
    bool Check(engine::GameObject* target) override;
};

class ActionMerchantMenu : public Orvane::Core::IAction {
    ENGINE_OBJECT(ActionMerchantMenu, Orvane::Core::IAction)
public:
    using IAction::InstantExecute;
    enum class ACTION_TYPE { Open = 0, Close = 1 };

    ACTION_TYPE actionType = ACTION_TYPE::Open;
    // Needed for Open alone. Close ignores it and shuts the shop window whichever merchant is
    // showing.
    engine::Ref<Merchant> merchant;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("actionType", actionType);
        v("merchant", merchant);
    }
    bool InstantExecute(engine::GameObject* target, const Orvane::Core::ActionArray& actions, int index) override;
};

class ConditionMerchantUI : public Orvane::Core::ICondition {
    ENGINE_OBJECT(ConditionMerchantUI, Orvane::Core::ICondition)
public:
    using ICondition::Check;
    enum class State { IsOpen = 0, IsClosed = 1 };

    // The expected state despite the field's name; no merchant is compared, so any open shop
    // satisfies IsOpen.
    State merchant = State::IsOpen;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("merchant", merchant);
    }
    bool Check(engine::GameObject* target) override;
};

}  // namespace Orvane::Inventory
