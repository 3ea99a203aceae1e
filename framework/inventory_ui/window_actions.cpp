// The window steps and tests.
#include "framework/inventory_ui/window_actions.h"

#include "framework/inventory/container.h"
#include "framework/inventory_ui/container_ui.h"
#include "framework/inventory_ui/merchant_ui.h"

namespace Orvane::Inventory {

// Lets scripted sequences open, close and test the container and shop windows through the
// managers' static functions. The steps return true on every path, so a missing container or
// merchant is passed over without stopping the sequence. The tests ignore the object they are
// given and look only at whether the window is open.
ENGINE_DEFINE_TYPE(ActionContainerUI, "Orvane.Inventory.ActionContainerUI") {}
ENGINE_DEFINE_TYPE(ConditionContainerUI, "Orvane.Inventory.ConditionContainerUI") {}
ENGINE_DEFINE_TYPE(ActionMerchantMenu, "Orvane.Inventory.ActionMerchantMenu") {}
ENGINE_DEFINE_TYPE(ConditionMerchantUI, "Orvane.Inventory.ConditionMerchantUI") {}

bool ActionContainerUI::InstantExecute(engine::GameObject* target, const Orvane::Core::ActionArray&, int) {
    // Resolved anew on each run against the step's target, so one step can serve different
    // invokers.
    engine::GameObject* object = container.GetGameObject(target);
    Container* box = object ? object->GetComponent<Container>() : nullptr;
    if (!box) return true;  // also for Close: the step names a container
    if (action == Action::Open) ContainerUIManager::OpenContainer(box);
    else ContainerUIManager::CloseContainer();
    return true;
}

bool ConditionContainerUI::Check(engine::GameObject*) {
    const bool open = ContainerUIManager::IsContainerOpen();
    return container == State::IsOpen ? open : !open;
}

bool ActionMerchantMenu::InstantExecute(engine::GameObject*, const Orvane::Core::ActionArray&, int) {
    // Close comes first and needs no merchant, unlike the container step, which needs its
    // container for both actions.
    if (actionType == ACTION_TYPE::Close) MerchantUIManager::CloseMerchant();
    else if (Merchant* shop = merchant.Get()) MerchantUIManager::OpenMerchant(shop);  // no merchant: nothing opens
    return true;
}

bool ConditionMerchantUI::Check(engine::GameObject*) {
    const bool open = MerchantUIManager::IsMerchantOpen();
    // With IsClosed chosen the answer is inverted, so an open shop gives false.
    return merchant == State::IsOpen ? open : !open;
}

}  // namespace Orvane::Inventory
