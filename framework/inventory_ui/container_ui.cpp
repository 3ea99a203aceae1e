// The container window's lifecycle (one window reused for every container, paused time while
// open), its two list refreshes and the one-unit moves of its views.
#include "framework/inventory_ui/container_ui.h"

#include "engine/core/format.h"
#include "framework/inventory/inventory_manager.h"
#include "framework/inventory_ui/window_common.h"

namespace Orvane::Inventory {

// Shows a container beside the player's items and moves one unit per click between them.
// OpenContainer makes sure a window exists and opens it; opening pauses time, fills both lists and
// attaches listeners, and closing undoes the pause and the listeners. The views keep a reference
// to the window and find the container through its currentContainer, so an open window can be
// re-targeted. After a move a view refreshes both lists and then raises the window's event.
ENGINE_DEFINE_TYPE(IContainerUIItem, "Orvane.Inventory.IContainerUIItem") {}
ENGINE_DEFINE_TYPE(ContainerUIItemBox, "Orvane.Inventory.ContainerUIItemBox") {
    type.Method("OnClickButton", &ContainerUIItemBox::OnClickButton);
}
ENGINE_DEFINE_TYPE(ContainerUIItemPlayer, "Orvane.Inventory.ContainerUIItemPlayer") {
    type.Method("OnClickButton", &ContainerUIItemPlayer::OnClickButton);
}
ENGINE_DEFINE_TYPE(ContainerUIManager, "Orvane.Inventory.ContainerUIManager") {
    type.Method("Close", &ContainerUIManager::Close);
}

// ---- views ----------------------------------------------------------------------------------

void IContainerUIItem::UpdateUI() {
    const Item* shown = item.Get();
    if (!shown) return;
    if (engine::Image* picture = image.Get(); picture && shown->sprite) picture->sprite = shown->sprite;
    if (engine::Text* name = textName.Get()) name->text = shown->itemName.GetText();
    if (engine::Text* description = textDescription.Get()) description->text = shown->itemDescription.GetText();
    const int amount = GetAmount();
    if (engine::GameObject* wrap = wrapAmount.Get()) {
        // A count of 1 hides the number; 0 and 2 both show it.
        wrap->SetActive(amount != 1);
        if (engine::Text* text = textAmount.Get()) text->text = std::to_string(amount);
    }
}

void ContainerUIItemBox::Setup(ContainerUIManager* window, const Container::ItemData& entry) {
    containerUIManager = window;
    // A copy of the entry, so its amount can age; GetAmount refreshes it from the container.
    containerData = entry;
    InventoryManager* inventory = InventoryManager::Instance();
    item = inventory ? inventory->GetItem(entry.uuid) : nullptr;
    UpdateUI();
}

int ContainerUIItemBox::GetAmount() {
    ContainerUIManager* window = containerUIManager.Get();
    Container* box = window ? window->currentContainer.Get() : nullptr;
    containerData.amount = box ? box->GetAmount(containerData.uuid) : 0;
    return containerData.amount;
}

void ContainerUIItemBox::OnClickButton() {
    ContainerUIManager* window = containerUIManager.Get();
    Container* box = window ? window->currentContainer.Get() : nullptr;
    InventoryManager* inventory = InventoryManager::Instance();
    if (!item || !box || !inventory) return;
    const int uuid = containerData.uuid;
    if (box->GetAmount(uuid) <= 0) return;
    // The inventory goes first and says how much it took, so nothing leaves the container when the
    // item was not accepted.
    const int added = inventory->AddItemToInventory(uuid, 1);
    if (added <= 0) return;
    box->RemoveItem(uuid, added);
    window->UpdateContainerItems();
    window->UpdatePlayerItems();
    window->onRemove.Invoke(uuid);
}

void ContainerUIItemPlayer::Setup(ContainerUIManager* window, Item* playerItem) {
    containerUIManager = window;
    item = playerItem;
    UpdateUI();
}

int ContainerUIItemPlayer::GetAmount() {
    InventoryManager* inventory = InventoryManager::Instance();
    const Item* held = item.Get();
    return inventory && held ? inventory->GetInventoryAmountOfItem(held->uuid) : 0;
}

void ContainerUIItemPlayer::OnClickButton() {
    ContainerUIManager* window = containerUIManager.Get();
    Container* box = window ? window->currentContainer.Get() : nullptr;
    InventoryManager* inventory = InventoryManager::Instance();
    const Item* held = item.Get();
    if (!held || !box || !inventory) return;
    const int uuid = held->uuid;
    // The reverse order of the box view: the unit is taken from the player first, and only what
    // was really removed is put into the container.
    const int removed = inventory->SubstractItemFromInventory(uuid, 1);
    if (removed <= 0) return;
    box->AddItem(uuid, removed);
    window->UpdateContainerItems();
    window->UpdatePlayerItems();
    window->onAdd.Invoke(uuid);
}

// ---- window ---------------------------------------------------------------------------------

void ContainerUIManager::OpenContainer(Container* container) {
    RequireInstance(container);
    // Asked for again because RequireInstance can end without a window, for example without a
    // database.
    if (ContainerUIManager* window = Instance()) window->Open(container);
}

void ContainerUIManager::CloseContainer() {
    if (IsContainerOpen()) Instance()->Close();
}

bool ContainerUIManager::IsContainerOpen() { return Instance() && Instance()->isOpen; }

void ContainerUIManager::RequireInstance(Container* container) {
    if (!DATABASE_INVENTORY) DATABASE_INVENTORY = DatabaseInventory::Load();
    // An existing window is reused whatever container is passed, so a container's own template
    // matters only while there is none.
    if (Instance() || !PrepareDatabase(DATABASE_INVENTORY, ERR_NO_DATABASE)) return;
    engine::GameObject* copy = PlaceCopy(container ? container->containerUI.Get() : nullptr,
                                         DATABASE_INVENTORY->inventorySettings.containerUIPrefab.Get(), DEFAULT_UI_PATH,
                                         loggedMissingTemplate_, ERR_NO_TEMPLATE);
    // A template without the manager component would leave an object that nothing here could open
    // or close, so the copy is removed again.
    if (copy && !copy->GetComponent<ContainerUIManager>()) {
        engine::Debug::LogError(
            engine::Format("The container window template '{0}' has no ContainerUIManager", copy->name));
        engine::Object::Destroy(copy);
    }
}

void ContainerUIManager::Awake() {
    instance_ = this;
    containerItems.clear();
    playerItems.clear();
    // The first child is the part that ChangeState shows and hides; the manager's own object stays
    // outside it.
    containerRoot = FirstChild();
    containerAnimator = containerRoot ? containerRoot->GetComponent<engine::Animator>() : nullptr;
}

void ContainerUIManager::OnDestroy() {
    // The container may outlive the window, and its listeners capture `this`.
    UnlistenContainer();
    ReleaseWindow(TIME_LAYER);
    // Another window may have registered in the meantime; only this window's own entry is cleared.
    if (instance_.Get() == this) instance_ = nullptr;
}

void ContainerUIManager::Open(Container* container) {
    currentContainer = container;
    // A window that cannot show must not pause the game behind it.
    if (!ChangeState(true)) return;
    PauseTime(TIME_LAYER, true);
    UpdateContainerItems();
    UpdatePlayerItems();
    // Re-targeting an open window moves the listeners to the new container.
    ListenInventory([this] { UpdatePlayerItems(); });
    // currentContainer already names the new container here, so the old one is reached through
    // `listened_`.
    UnlistenContainer();
    if (container) {
        listened_ = container;
        addListener_ = container->AddOnAddListener([this](int id, int n) { UpdateContainerItems(id, n); });
        removeListener_ = container->AddOnRemoveListener([this](int id, int n) { UpdateContainerItems(id, n); });
    }
}

void ContainerUIManager::Close() {
    // A second call must not touch the time layer or the listeners again.
    if (!isOpen) return;
    PauseTime(TIME_LAYER, false);
    ChangeState(false);
    UnlistenInventory();
    UnlistenContainer();
}

void ContainerUIManager::UnlistenContainer() {
    // For a container that is gone there is nothing to remove, and only the stored handles are
    // reset.
    if (Container* box = listened_.Get()) {
        box->RemoveOnAddListener(addListener_);
        box->RemoveOnRemoveListener(removeListener_);
    }
    listened_ = nullptr;
    addListener_ = removeListener_ = 0;
}

bool ContainerUIManager::ChangeState(bool toOpen) { return ShowRoot(containerRoot.Get(), toOpen, isOpen, ERR_NO_ROOT); }

void ContainerUIManager::ChangePlayerTypes(int itemTypes) {
    playerTypes = itemTypes;
    // The player list is filtered when it is built, so the new types need a refresh to show.
    UpdateItems();
}

void ContainerUIManager::UpdateItems() {
    UpdateContainerItems();
    UpdatePlayerItems();
}

// The parameters are ignored: whichever item changed, the whole list is refreshed from the
// container.
void ContainerUIManager::UpdateContainerItems(int, int) {
    // Entries are copied with their uuid as key, and those at 0 are left out, so an item emptied
    // by a click drops from the list passed on.
    std::vector<std::pair<int, Container::ItemData>> entries;
    if (Container* box = currentContainer.Get())
        for (const Container::ItemData& entry : box->GetItems())
            if (entry.amount > 0) entries.emplace_back(entry.uuid, entry);
    RefreshItemList(
        containerItems, entries, itemUIPrefabContainer.Get(), scrollContainer.Get(),
        [this](ContainerUIItemBox& view, const Container::ItemData& entry) { view.Setup(this, entry); },
        [](ContainerUIItemBox& view) { view.UpdateUI(); });
}

void ContainerUIManager::UpdatePlayerItems() {
    // Here the views hold the item itself and ask the inventory for its count, so a refresh needs
    // no amount passed in.
    RefreshItemList(
        playerItems, PlayerItemEntries(playerTypes), itemUIPrefabPlayer.Get(), scrollPlayer.Get(),
        [this](ContainerUIItemPlayer& view, Item* item) { view.Setup(this, item); },
        [](ContainerUIItemPlayer& view) { view.UpdateUI(); });
}

}  // namespace Orvane::Inventory
