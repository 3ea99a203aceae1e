// The container window: the container's entries on one side, the player's items on the other,
// one unit moved per click; and the two item views it lists.
#pragma once

#include <map>
#include <string>

#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "framework/inventory/container.h"
#include "framework/inventory/database_inventory.h"
#include "framework/inventory/item.h"
#include "framework/inventory_ui/window_common.h"

namespace Orvane::Inventory {

// Declares a window that shows two lists side by side, built from two view classes that share one
// base. The base holds the picture, text and amount widgets, and leaves the click and the source
// of the amount to each side. The window keeps its views in two maps with integer keys, next to
// the container it shows and the handles of the listeners it has on one. The static calls work
// without a window at hand, and instance_ is the one they share.
class ContainerUIManager;

class IContainerUIItem : public engine::Behaviour {
    ENGINE_OBJECT(IContainerUIItem, engine::Behaviour)
public:
    // Left out of Reflect, as item is: both belong to one shown view, while the widgets below are
    // authored on the template.
    engine::Ref<ContainerUIManager> containerUIManager;
    engine::Ref<Item> item;
    engine::Ref<engine::Image> image;
    engine::Ref<engine::Text> textName;
    engine::Ref<engine::Text> textDescription;
    engine::Ref<engine::GameObject> wrapAmount;
    engine::Ref<engine::Text> textAmount;

    template <class V> void Reflect(V& v) {
        // The base goes first, so that inherited fields are visited as well as the ones named
        // here.
        Super::Reflect(v);
        v("image", image);
        v("textName", textName);
        v("textDescription", textDescription);
        v("wrapAmount", wrapAmount);
        v("textAmount", textAmount);
    }

    virtual void OnClickButton() = 0;
    // Each side answers from its own source, which lets the shared UpdateUI work without knowing
    // which list the view is in.
    virtual int GetAmount() = 0;
    void UpdateUI();

protected:
    IContainerUIItem() = default;
};

class ContainerUIItemBox : public IContainerUIItem {
    ENGINE_OBJECT(ContainerUIItemBox, IContainerUIItem)
public:
    // The entry's uuid: the amount is read from the container at each refresh, so a load or a
    // reset that replaces the entries leaves no stale view.
    Container::ItemData containerData;

    void Setup(ContainerUIManager* window, const Container::ItemData& entry);
    void OnClickButton() override;
    int GetAmount() override;
};

class ContainerUIItemPlayer : public IContainerUIItem {
    ENGINE_OBJECT(ContainerUIItemPlayer, IContainerUIItem)
public:
    void Setup(ContainerUIManager* window, Item* playerItem);
    void OnClickButton() override;
    int GetAmount() override;
};

class ContainerUIManager : public InventoryWindow {
    ENGINE_OBJECT(ContainerUIManager, InventoryWindow)
public:
    static constexpr int TIME_LAYER = 202;
    static constexpr const char* DEFAULT_UI_PATH = "Orvane/Inventory/ContainerUI";
    static constexpr const char* ERR_NO_DATABASE = "No inventory database found";
    static constexpr const char* ERR_NO_ROOT = "Unable to find containerRoot";
    static constexpr const char* ERR_NO_TEMPLATE = "No container window template found";

    using ContainerEvent = engine::Event<int>;

    // Null while no window is registered or once it is destroyed; this call creates nothing, so
    // callers check the result.
    static ContainerUIManager* Instance() { return instance_.Get(); }
    static inline engine::Ref<DatabaseInventory> DATABASE_INVENTORY;

    engine::Ref<engine::ScrollRect> scrollContainer;
    engine::Ref<engine::ScrollRect> scrollPlayer;
    // -1 has all bits set: used as a mask it lets through any type with at least one bit, for
    // example 4 & -1 = 4.
    int playerTypes = -1;
    engine::Ref<engine::GameObject> itemUIPrefabContainer;
    engine::Ref<engine::GameObject> itemUIPrefabPlayer;
    engine::Ref<Container> currentContainer;
    engine::Ref<engine::GameObject> containerRoot;
    engine::Ref<engine::Animator> containerAnimator;  // of the root, if any
    bool isOpen = false;
    ContainerEvent onAdd;
    ContainerEvent onRemove;
    // The references can be empty although the key is present, once a view is destroyed elsewhere,
    // so test them before use.
    std::map<int, engine::Ref<ContainerUIItemBox>> containerItems;
    std::map<int, engine::Ref<ContainerUIItemPlayer>> playerItems;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("scrollContainer", scrollContainer);
        v("scrollPlayer", scrollPlayer);
        v("playerTypes", playerTypes);
        v("itemUIPrefabContainer", itemUIPrefabContainer);
        v("itemUIPrefabPlayer", itemUIPrefabPlayer);
        v("onAdd", onAdd);
        v("onRemove", onRemove);
    }

    static void OpenContainer(Container* container);
    static void CloseContainer();
    static bool IsContainerOpen();
    static void RequireInstance(Container* container);

    void Awake() override;
    void OnDestroy() override;

    void Open(Container* container);
    void Close();
    // False, with the error logged, when the template has no root.
    bool ChangeState(bool toOpen);
    void ChangePlayerTypes(int itemTypes);
    void UpdateItems();
    void UpdateContainerItems(int itemID = 0, int amount = 0);
    void UpdatePlayerItems();

    // Tests: forget the window and the once-only log between cases.
    static void ResetStaticState() {
        // Only the references are dropped: a window still in the scene is not destroyed here.
        instance_ = nullptr;
        DATABASE_INVENTORY = nullptr;
        loggedMissingTemplate_ = false;
    }

private:
    void UnlistenContainer();
    static inline engine::Ref<ContainerUIManager> instance_;
    static inline bool loggedMissingTemplate_ = false;
    // 0 stands for no listener held.
    engine::Connection addListener_ = 0, removeListener_ = 0;
    // Kept apart from currentContainer, because the two handles above mean something only to the
    // container they were made on.
    engine::Ref<Container> listened_;
};

}  // namespace Orvane::Inventory
