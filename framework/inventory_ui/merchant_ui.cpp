// The shop window's lifecycle, its ware list (rebuilt on every open), the player list refresh,
// and the views' prices and one-unit purchases and sales.
#include "framework/inventory_ui/merchant_ui.h"

#include <cmath>

#include "engine/core/format.h"
#include "engine/serialization/instantiate.h"
#include "framework/inventory/inventory_manager.h"
#include "framework/inventory/merchant_manager.h"
#include "framework/inventory_ui/window_common.h"

namespace Orvane::Inventory {

// Runs a shop window over one current merchant. OpenMerchant makes sure a window exists, then Open
// stores the merchant, shows the root, pauses time, fills both lists and starts listening to the
// inventory; Close ends the pause and the listening. The views reach the merchant through their
// window, so it must be stored before they are set up. A click asks MerchantManager to move one
// unit and reports the outcome through the window's events, while inventory changes come back
// through UpdateItems.
ENGINE_DEFINE_TYPE(IMerchantUIItem, "Orvane.Inventory.IMerchantUIItem") {}
ENGINE_DEFINE_TYPE(MerchantUIItemSeller, "Orvane.Inventory.MerchantUIItemSeller") {
    type.Method("OnClickButton", &MerchantUIItemSeller::OnClickButton);
}
ENGINE_DEFINE_TYPE(MerchantUIItemPlayer, "Orvane.Inventory.MerchantUIItemPlayer") {
    type.Method("OnClickButton", &MerchantUIItemPlayer::OnClickButton);
}
ENGINE_DEFINE_TYPE(MerchantUIManager, "Orvane.Inventory.MerchantUIManager") {
    type.Method("Close", &MerchantUIManager::Close);
}

// The fraction is dropped, not rounded to nearest: 0.75 x 15 is 11.25 and gives 11, and 0.5 x 1
// gives 0. A percent of 1 leaves the price as it is.
int UnitPrice(float percent, int price) { return static_cast<int>(std::floor(percent * static_cast<float>(price))); }

// ---- views ----------------------------------------------------------------------------------

void IMerchantUIItem::ShowItem(const Item& item, float percent) {
    // An item without a sprite leaves the picture already there.
    if (engine::Image* picture = image.Get(); picture && item.sprite) picture->sprite = item.sprite;
    if (engine::Text* name = textName.Get()) name->text = item.itemName.GetText();
    if (engine::Text* description = textDescription.Get()) description->text = item.itemDescription.GetText();
    if (engine::Text* price = textPrice.Get()) price->text = std::to_string(UnitPrice(percent, item.price));
}

void MerchantUIItemSeller::Setup(MerchantUIManager* window, const Merchant::Ware& shown) {
    merchantUIManager = window;
    // The ware is copied, so its limit and maximum stay as they were at Setup, while the remaining
    // stock is asked for again on each UpdateUI.
    ware = shown;
    hasWare = true;
    UpdateUI();
}

void MerchantUIItemSeller::UpdateUI() {
    MerchantUIManager* window = merchantUIManager.Get();
    Merchant* merchant = window ? window->currentMerchant.Get() : nullptr;
    const Item* item = ware.item.item.Get();
    // Before Setup, or without an item or a merchant, the view keeps what it last showed.
    if (!hasWare || !item || !merchant) return;
    const int remaining = MerchantManager::Instance()->GetMerchantAmount(*merchant, *item);
    ShowItem(*item, merchant->purchasePercent.GetValue(InventoryManager::GetPlayer()));
    // The amounts matter only for a limited ware, so the wrapper is hidden for the others; the two
    // texts inside are filled either way.
    if (engine::GameObject* wrap = wrapAmount.Get()) wrap->SetActive(ware.limitAmount);
    if (engine::Text* current = textCurrentAmount.Get()) current->text = std::to_string(remaining);
    if (engine::Text* maximum = textMaxAmount.Get()) maximum->text = std::to_string(ware.maxAmount);
    if (engine::CanvasGroup* group = canvasGroup.Get()) {
        InventoryManager* inventory = InventoryManager::Instance();
        // Without an inventory manager the player counts as having no currency.
        const int currency = inventory ? inventory->GetCurrency() : 0;
        // The remaining count is looked at only for a limited ware: at 0 left it blocks the view
        // whatever the player holds, while an unlimited ware ignores it.
        group->interactable = currency >= item->price && (!ware.limitAmount || remaining > 0);
    }
}

void MerchantUIItemSeller::OnClickButton() {
    MerchantUIManager* window = merchantUIManager.Get();
    Merchant* merchant = window ? window->currentMerchant.Get() : nullptr;
    Item* item = ware.item.item.Get();
    if (!window || !item) return;
    // The view is redrawn before onBuy fires, so listeners find the new stock already shown. A
    // refused purchase only fires onCantBuy.
    if (MerchantManager::Instance()->BuyFromMerchant(merchant, item, 1)) {
        UpdateUI();
        window->onBuy.Invoke(item->uuid);
    } else {
        window->onCantBuy.Invoke(item->uuid);
    }
}

void MerchantUIItemPlayer::Setup(MerchantUIManager* window, Item* held) {
    merchantUIManager = window;
    item = held;
    UpdateUI();
}

void MerchantUIItemPlayer::UpdateUI() {
    MerchantUIManager* window = merchantUIManager.Get();
    Merchant* merchant = window ? window->currentMerchant.Get() : nullptr;
    const Item* held = item.Get();
    InventoryManager* inventory = InventoryManager::Instance();
    if (!held || !merchant || !inventory) return;
    ShowItem(*held, merchant->sellPercent.GetValue(InventoryManager::GetPlayer()));
    const int amount = inventory->GetInventoryAmountOfItem(held->uuid);
    if (engine::GameObject* wrap = wrapAmount.Get()) {
        // Hidden for exactly one unit: an amount of 3 shows the wrapper with "3", an amount of 1
        // hides it. The text is written only when a wrapper is set.
        wrap->SetActive(amount != 1);
        if (engine::Text* text = textAmount.Get()) text->text = std::to_string(amount);
    }
}

void MerchantUIItemPlayer::OnClickButton() {
    MerchantUIManager* window = merchantUIManager.Get();
    Merchant* merchant = window ? window->currentMerchant.Get() : nullptr;
    Item* held = item.Get();
    if (!window || !held) return;
    const int uuid = held->uuid;  // the view may be destroyed by the refresh the sale causes
    // This reference becomes empty if the sale destroys the view, so it is checked before any
    // member is used again. The window and the uuid are held in locals, which lets the event fire
    // in either case.
    engine::Ref<MerchantUIItemPlayer> self(this);
    if (MerchantManager::Instance()->SellToMerchant(merchant, held, 1)) {
        if (self) UpdateUI();
        window->onSell.Invoke(uuid);
    } else {
        window->onCantSell.Invoke(uuid);
    }
}

// ---- window ---------------------------------------------------------------------------------

void MerchantUIManager::OpenMerchant(Merchant* merchant) {
    // A new window registers itself in Awake, so Instance() is asked again afterwards; it is still
    // null when no window could be made.
    RequireInstance(merchant);
    if (MerchantUIManager* window = Instance()) window->Open(merchant);
}

void MerchantUIManager::CloseMerchant() {
    // The check keeps a close request from creating a window or touching one that is already shut.
    if (IsMerchantOpen()) Instance()->Close();
}

bool MerchantUIManager::IsMerchantOpen() { return Instance() && Instance()->isOpen; }

void MerchantUIManager::RequireInstance(Merchant* merchant) {
    // Loaded before the instance is tested, so the static is filled even when the window was
    // already in the scene.
    if (!DATABASE_INVENTORY) DATABASE_INVENTORY = DatabaseInventory::Load();
    // An existing window is reused for every merchant, so a merchant's own template counts only in
    // the call that creates the window.
    if (Instance() || !PrepareDatabase(DATABASE_INVENTORY, ERR_NO_DATABASE)) return;
    engine::GameObject* copy = PlaceCopy(merchant ? merchant->merchantUI.Get() : nullptr,
                                         DATABASE_INVENTORY->inventorySettings.merchantUIPrefab.Get(), DEFAULT_UI_PATH,
                                         loggedMissingTemplate_, ERR_NO_TEMPLATE);
    // Such a copy could never register as the instance, and each further opening would add another
    // one, so it is removed at once.
    if (copy && !copy->GetComponent<MerchantUIManager>()) {
        engine::Debug::LogError(
            engine::Format("The merchant window template '{0}' has no MerchantUIManager", copy->name));
        engine::Object::Destroy(copy);
    }
}

void MerchantUIManager::Awake() {
    instance_ = this;
    merchantItems.clear();
    playerItems.clear();
    // The root is found by position: the template's first child must be the part that is shown and
    // hidden. Without a child Open stops at ChangeState.
    merchantRoot = FirstChild();
    merchantAnimator = merchantRoot ? merchantRoot->GetComponent<engine::Animator>() : nullptr;
}

void MerchantUIManager::OnDestroy() {
    ReleaseWindow(TIME_LAYER);
    // A window that has already been replaced must not clear the registration of its successor.
    if (instance_.Get() == this) instance_ = nullptr;
}

void MerchantUIManager::Open(Merchant* merchant) {
    // Stored first, because the views read prices and stock from it during their Setup.
    currentMerchant = merchant;
    if (!ChangeState(true)) return;  // no root: nothing shown, so nothing paused
    PauseTime(TIME_LAYER, true);
    BuildSellerItemsUI(merchant);
    UpdatePlayerItems();
    if (merchant) {
        if (engine::Text* title = textTitle.Get()) title->text = merchant->title.GetText();
        if (engine::Text* description = textDescription.Get()) description->text = merchant->description.GetText();
    }
    // The callback captures this window, and Close drops it again through UnlistenInventory.
    ListenInventory([this] { UpdateItems(); });
}

void MerchantUIManager::Close() {
    // A repeated Close ends here, so the pause is released only by a window that is open.
    if (!isOpen) return;
    PauseTime(TIME_LAYER, false);
    ChangeState(false);
    UnlistenInventory();
}

// The isOpen flag is handed to ShowRoot; no other line of this class assigns it, and Close and
// IsMerchantOpen rely on it.
bool MerchantUIManager::ChangeState(bool toOpen) { return ShowRoot(merchantRoot.Get(), toOpen, isOpen, ERR_NO_ROOT); }

void MerchantUIManager::BuildSellerItemsUI(Merchant* merchant) {
    engine::ScrollRect* scroll = scrollMerchant.Get();
    // Every child of the content is destroyed, including any that is not in the map. Going from
    // last to first keeps the remaining indexes valid even if a child leaves the list at once.
    engine::Transform* content = scroll && scroll->content ? scroll->content->transform() : nullptr;
    if (content)
        for (int i = content->childCount() - 1; i >= 0; --i)
            engine::Object::Destroy(content->GetChild(i)->gameObject());
    // Cleared before the merchant is tested, so opening without one does not keep the previous
    // shop's views.
    merchantItems.clear();
    if (!merchant) return;
    for (const Merchant::Ware& ware : merchant->warehouse.wares) {
        const Item* item = ware.item.item.Get();
        // Views are keyed by uuid, so only the first ware of an item is listed: wares with uuids
        // 7, 9 and 7 give two views, and the first 7 sets the limit shown.
        if (!item || merchantItems.count(item->uuid)) continue;
        engine::GameObject* prefab = itemUIPrefabSeller.Get();
        engine::GameObject* copy = prefab ? engine::Instantiate(prefab, content, false) : nullptr;
        MerchantUIItemSeller* view = copy ? copy->GetComponentInChildren<MerchantUIItemSeller>(true) : nullptr;
        // An unset prefab and a copy without a seller view both end here; that ware is skipped and
        // the rest are still listed.
        if (!view) {
            if (copy) engine::Object::Destroy(copy);
            continue;
        }
        merchantItems[item->uuid] = view;
        view->Setup(this, ware);
    }
}

void MerchantUIManager::UpdatePlayerItems() {
    // The first callback binds a view to an item; the second only redraws, which needs no item
    // because the view keeps its own.
    RefreshItemList(
        playerItems, PlayerItemEntries(playerTypes), itemUIPrefabPlayer.Get(), scrollPlayer.Get(),
        [this](MerchantUIItemPlayer& view, Item* item) { view.Setup(this, item); },
        [](MerchantUIItemPlayer& view) { view.UpdateUI(); });
}

void MerchantUIManager::UpdateItems() {
    // An inventory change can alter both currency and stock, so the ware views are redrawn too.
    // The set of wares stays as Open built it, and emptied references are skipped.
    for (auto& [uuid, view] : merchantItems)
        if (MerchantUIItemSeller* seller = view.Get()) seller->UpdateUI();
    UpdatePlayerItems();
}

void MerchantUIManager::ChangePlayerTypes(int itemTypes) {
    // Must be stored before the update, which reads it when it collects the player's entries.
    playerTypes = itemTypes;
    UpdateItems();
}

}  // namespace Orvane::Inventory
