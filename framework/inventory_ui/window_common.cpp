// The window base shared by the container and shop windows.
#include "framework/inventory_ui/window_common.h"

#include "engine/assets/resources.h"
#include "engine/core/format.h"
#include "framework/catalogue/event_system/event_system_manager.h"
#include "framework/core/time_manager.h"
#include "framework/inventory/inventory_manager.h"

namespace Orvane::Inventory {

ENGINE_DEFINE_TYPE(InventoryWindow, "Orvane.Inventory.InventoryWindow") {}

// The player's held entries whose item shares a type bit with `types`, in holding order.
std::vector<std::pair<int, Item*>> PlayerItemEntries(int types) {
    std::vector<std::pair<int, Item*>> entries;
    InventoryManager* inventory = InventoryManager::Instance();
    if (!inventory) return entries;
    for (const auto& [uuid, units] : inventory->playerInventory.items) {
        if (units <= 0) continue;
        Item* item = inventory->GetItem(uuid);
        if (!item || (item->itemTypes & types) == 0) continue;
        entries.emplace_back(uuid, item);
    }
    return entries;
}

engine::GameObject* InventoryWindow::FirstChild() {
    return transform()->childCount() > 0 ? transform()->GetChild(0)->gameObject() : nullptr;
}

bool InventoryWindow::ShowRoot(engine::GameObject* root, bool toOpen, bool& isOpen, const char* error) {
    if (!root) {
        engine::Debug::LogError(error, this);
        return false;
    }
    isOpen = toOpen;
    // The template's animation shows and hides the root.
    if (engine::Animator* animator = root->GetComponent<engine::Animator>()) animator->SetBool("State", toOpen);
    else root->SetActive(toOpen);
    return true;
}

void InventoryWindow::PauseTime(int layer, bool pause) {
    if (pause) {
        DatabaseInventory* database = DatabaseInventory::Load();
        if (!database || !database->inventorySettings.pauseTimeOnUI) return;
        Orvane::Core::TimeManager::Instance()->SetTimeScale(0, layer);
        pausedLayer_ = layer;
    } else if (pausedLayer_ == layer) {
        if (auto* time = Orvane::Core::TimeManager::Existing()) time->SetTimeScale(1, layer);
        pausedLayer_ = -1;
    }
}

void InventoryWindow::ListenInventory(std::function<void()> refresh) {
    UnlistenInventory();
    if (InventoryManager* inventory = InventoryManager::Instance()) {
        currencyListener_ = inventory->eventChangePlayerCurrency.AddListener(refresh);
        inventoryListener_ = inventory->eventChangePlayerInventory.AddListener(refresh);
    }
}

void InventoryWindow::UnlistenInventory() {
    if (InventoryManager* inventory = InventoryManager::Existing()) {
        inventory->eventChangePlayerCurrency.RemoveListener(currencyListener_);
        inventory->eventChangePlayerInventory.RemoveListener(inventoryListener_);
    }
    currencyListener_ = inventoryListener_ = 0;
}

void InventoryWindow::ReleaseWindow(int layer) {
    UnlistenInventory();
    PauseTime(layer, false);
}

bool InventoryWindow::PrepareDatabase(engine::Ref<DatabaseInventory>& database, const char* error) {
    if (!database) database = DatabaseInventory::Load();
    Orvane::Core::EventSystemManager::Instance()->Wakeup();
    if (database) return true;
    engine::Debug::LogError(error);
    return false;
}

engine::GameObject* InventoryWindow::PlaceCopy(engine::GameObject* own, engine::GameObject* fallback, const char* path,
                                               bool& logged, const char* missing) {
    engine::GameObject* prefab = own ? own : fallback;
    if (!prefab) prefab = engine::Resources::Load<engine::GameObject>(path);
    if (!prefab) {
        // Every later open tries again; one line is enough to point at the missing file.
        if (!logged) engine::Debug::LogError(missing);
        logged = true;
        return nullptr;
    }
    return engine::Instantiate(prefab, engine::Vector3{}, engine::Quaternion::identity);
}

}  // namespace Orvane::Inventory
