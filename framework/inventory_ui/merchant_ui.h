// The shop window: the merchant's wares with their prices and stock on one side, the player's
// items with their sale prices on the other, one unit bought or sold per click.
#pragma once

#include <map>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "framework/inventory/database_inventory.h"
#include "framework/inventory/item.h"
#include "framework/inventory/merchant.h"
#include "framework/inventory_ui/window_common.h"

namespace Orvane::Inventory {

// Holds the state of the shop window and of its two kinds of item view. The window keeps one map
// of views per side, keyed by item uuid, and each view points back to the window to reach the
// current merchant and its price percentages. A seller view works from a copy of a ware, a player
// view from a reference to a held item. Setup binds a view once, and UpdateUI can then redraw it
// as often as needed.
class MerchantUIManager;

// floor(percent x price) in float, the price shown for one unit.
int UnitPrice(float percent, int price);

// The labels common to both sides and their filling live here; the subclasses decide how amounts
// appear and which way a unit moves on a click. Any picture or text reference may be unset and is
// then skipped.
class IMerchantUIItem : public engine::Behaviour {
    ENGINE_OBJECT(IMerchantUIItem, engine::Behaviour)
public:
    // Given by Setup rather than reflected; without it a view neither redraws nor trades.
    engine::Ref<MerchantUIManager> merchantUIManager;
    engine::Ref<engine::Image> image;
    engine::Ref<engine::Text> textName;
    engine::Ref<engine::Text> textDescription;
    engine::Ref<engine::Text> textPrice;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("image", image);
        v("textName", textName);
        v("textDescription", textDescription);
        v("textPrice", textPrice);
    }

    virtual void UpdateUI() = 0;
    virtual void OnClickButton() = 0;

protected:
    IMerchantUIItem() = default;
    // The percent is a plain factor: 1 shows the item's own price, 0.5 shows half of it rounded
    // down.
    void ShowItem(const Item& item, float percent);
};

class MerchantUIItemSeller : public IMerchantUIItem {
    ENGINE_OBJECT(MerchantUIItemSeller, IMerchantUIItem)
public:
    // Meaningful only once hasWare is true, which Setup sees to.
    Merchant::Ware ware;
    bool hasWare = false;
    // Its interactable flag is how UpdateUI blocks a purchase in advance; without a group the
    // click still goes to MerchantManager, which can refuse it.
    engine::Ref<engine::CanvasGroup> canvasGroup;
    engine::Ref<engine::GameObject> wrapAmount;
    engine::Ref<engine::Text> textCurrentAmount;
    engine::Ref<engine::Text> textMaxAmount;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("canvasGroup", canvasGroup);
        v("wrapAmount", wrapAmount);
        v("textCurrentAmount", textCurrentAmount);
        v("textMaxAmount", textMaxAmount);
    }

    void Setup(MerchantUIManager* window, const Merchant::Ware& shown);
    void UpdateUI() override;
    void OnClickButton() override;
};

class MerchantUIItemPlayer : public IMerchantUIItem {
    ENGINE_OBJECT(MerchantUIItemPlayer, IMerchantUIItem)
public:
    // The amount is not kept here; UpdateUI asks the inventory for it by uuid each time.
    engine::Ref<Item> item;
    engine::Ref<engine::GameObject> wrapAmount;
    engine::Ref<engine::Text> textAmount;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("wrapAmount", wrapAmount);
        v("textAmount", textAmount);
    }

    void Setup(MerchantUIManager* window, Item* held);
    void UpdateUI() override;
    void OnClickButton() override;
};

// The static functions are the way in for callers that hold no window; the others work on an
// existing one. Awake sets instance_ and OnDestroy clears it, so callers must allow for a null
// Instance().
class MerchantUIManager : public InventoryWindow {
    ENGINE_OBJECT(MerchantUIManager, InventoryWindow)
public:
    // Differs from the inventory window's 200, so each window pauses and releases time under a
    // layer of its own.
    static constexpr int TIME_LAYER = 201;
    static constexpr const char* DEFAULT_UI_PATH = "Orvane/Inventory/MerchantUI";
    static constexpr const char* ERR_NO_DATABASE = "No inventory database found";
    static constexpr const char* ERR_NO_ROOT = "Unable to find merchantRoot";
    static constexpr const char* ERR_NO_TEMPLATE = "No merchant window template found";

    using MerchantEvent = engine::Event<int>;

    static MerchantUIManager* Instance() { return instance_.Get(); }
    static inline engine::Ref<DatabaseInventory> DATABASE_INVENTORY;

    engine::Ref<engine::ScrollRect> scrollMerchant;
    engine::Ref<engine::ScrollRect> scrollPlayer;
    engine::Ref<engine::Text> textTitle;
    engine::Ref<engine::Text> textDescription;
    // Change it through ChangePlayerTypes; a direct write shows only at the next refresh of the
    // player list.
    int playerTypes = -1;
    engine::Ref<engine::GameObject> itemUIPrefabSeller;
    engine::Ref<engine::GameObject> itemUIPrefabPlayer;
    // Close leaves it set, so it does not tell whether the shop is showing; isOpen does.
    engine::Ref<Merchant> currentMerchant;
    engine::Ref<engine::GameObject> merchantRoot;
    engine::Ref<engine::Animator> merchantAnimator;  // of the root, if any
    bool isOpen = false;
    // Each carries the item's uuid. The success events fire after the trade has gone through, the
    // other two after a refusal, and one click fires at most one of them.
    MerchantEvent onBuy, onCantBuy, onSell, onCantSell;
    // Emptied and refilled by each successful Open.
    std::map<int, engine::Ref<MerchantUIItemSeller>> merchantItems;
    // Kept between openings and brought up to date by UpdatePlayerItems.
    std::map<int, engine::Ref<MerchantUIItemPlayer>> playerItems;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("scrollMerchant", scrollMerchant);
        v("scrollPlayer", scrollPlayer);
        v("textTitle", textTitle);
        v("textDescription", textDescription);
        v("playerTypes", playerTypes);
        v("itemUIPrefabSeller", itemUIPrefabSeller);
        v("itemUIPrefabPlayer", itemUIPrefabPlayer);
        v("onBuy", onBuy);
        v("onCantBuy", onCantBuy);
        v("onSell", onSell);
        v("onCantSell", onCantSell);
    }

    static void OpenMerchant(Merchant* merchant);
    static void CloseMerchant();
    static bool IsMerchantOpen();
    // Does nothing more than load the database if a window exists. The merchant may be null, which
    // leaves the settings' prefab and the default path as sources.
    static void RequireInstance(Merchant* merchant);

    void Awake() override;
    void OnDestroy() override;

    void Open(Merchant* merchant);
    void Close();
    // False when there is no root; Open then returns before it pauses time or builds a list.
    bool ChangeState(bool toOpen);
    void BuildSellerItemsUI(Merchant* merchant);
    void UpdatePlayerItems();
    void UpdateItems();
    void ChangePlayerTypes(int itemTypes);

    // Tests: forget the window and the once-only log between cases.
    static void ResetStaticState() {
        instance_ = nullptr;
        DATABASE_INVENTORY = nullptr;
        loggedMissingTemplate_ = false;
    }

private:
    static inline engine::Ref<MerchantUIManager> instance_;
    // Shared by all calls, so a missing template is not logged again at every attempt to open.
    static inline bool loggedMissingTemplate_ = false;
};

}  // namespace Orvane::Inventory
