// The inventory window: the one window copy with its root and floating drag picture, the lists
// of held items, the item views (click to use; drag onto a slot, another item, a drop target or
// the world), the equipment slots, the draggable panel, and the currency and weight texts.
#pragma once

#include <map>
#include <string>

#include "engine/animation/animator.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/math/vector2.h"
#include "engine/render/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/event_data.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "framework/inventory/database_inventory.h"
#include "framework/inventory/item.h"
#include "framework/inventory_ui/window_common.h"

namespace Orvane::Inventory {

class InventoryUIManager : public InventoryWindow {
    ENGINE_OBJECT(InventoryUIManager, InventoryWindow)
public:
    static constexpr int TIME_LAYER = 200;
    static constexpr const char* DEFAULT_UI_PATH = "Orvane/Inventory/InventoryRPG";
    static constexpr const char* ERR_NO_DATABASE = "No inventory database found";
    static constexpr const char* ERR_NO_ROOT = "Unable to find inventoryRoot";
    static constexpr const char* ERR_NO_TEMPLATE = "No inventory window template found";

    static InventoryUIManager* Instance() { return instance_.Get(); }
    static inline engine::Ref<DatabaseInventory> DATABASE_INVENTORY;

    engine::Ref<engine::Image> floatingItem;
    engine::Ref<engine::CanvasScaler> canvasScaler;
    engine::Ref<engine::RectTransform> floatingItemRT;
    engine::Ref<engine::Animator> inventoryAnimator;
    engine::Ref<engine::GameObject> inventoryRoot;
    bool isOpen = false;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("floatingItem", floatingItem);
    }

    void Awake() override;
    void OnDestroy() override;

    static void OpenInventory();
    static void CloseInventory();
    static bool IsInventoryOpen();
    static void RequireInstance();
    bool IsOpen() const { return isOpen; }

    void Open();
    void Close();
    // False, with the error logged, when the template has no root.
    bool ChangeState(bool toOpen);

    // Shows the floating picture at the pointer while dragging, hides it otherwise.
    static void OnDragItem(engine::Sprite* sprite, bool dragging, engine::Vector2 pointer = {});
    // A screen position in the canvas's reference units.
    engine::Vector2 GetPointerPositionUnscaled(engine::Vector2 position);
    // The scale factor the window's canvas scaler applies (1 without one).
    float ScaleFactor();

    // Tests: forget the window and the once-only log between cases.
    static void ResetStaticState() {
        instance_ = nullptr;
        DATABASE_INVENTORY = nullptr;
        loggedMissingTemplate_ = false;
    }

private:
    static inline engine::Ref<InventoryUIManager> instance_;
    static inline bool loggedMissingTemplate_ = false;
};

class ItemUI;

class ItemsListUI : public engine::Behaviour {
    ENGINE_OBJECT(ItemsListUI, engine::Behaviour)
public:
    static constexpr const char* ERR_NO_PREFAB = "No inventory item UI prefab found. Fill the required field at {0}";
    static constexpr const char* PREFAB_PLACE = "Orvane/Preferences and head to Inventory -> Settings";

    engine::Ref<engine::RectTransform> container;
    engine::Ref<engine::GameObject> prefabItem;
    int itemTypes = -1;
    std::map<int, engine::Ref<ItemUI>> currentItems;
    bool isExitingApplication = false;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("container", container);
        v("prefabItem", prefabItem);
        v("itemTypes", itemTypes);
    }

    void OnEnable() override;
    void OnDisable() override;
    void OnApplicationQuit() override { isExitingApplication = true; }

    virtual void SetItemTypes(int types);
    virtual void UpdateItems();

private:
    engine::Connection listener_ = 0, equipListener_ = 0, unequipListener_ = 0;
};

class ItemUI : public engine::Behaviour {
    ENGINE_OBJECT(ItemUI, engine::Behaviour)
public:
    static inline engine::Ref<DatabaseInventory> DATABASE_INVENTORY;

    engine::Ref<Item> item;
    engine::Ref<engine::Button> button;
    engine::Ref<engine::Image> image;
    engine::Ref<engine::Graphic> color;
    engine::Ref<engine::Text> textName;
    engine::Ref<engine::Text> textDescription;
    engine::Ref<engine::GameObject> containerAmount;
    engine::Ref<engine::Text> textAmount;
    engine::Ref<engine::GameObject> equipped;
    engine::Event<> eventOnHoverEnter;
    engine::Event<> eventOnHoverExit;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("image", image);
        v("color", color);
        v("textName", textName);
        v("textDescription", textDescription);
        v("containerAmount", containerAmount);
        v("textAmount", textAmount);
        v("equipped", equipped);
        v("eventOnHoverEnter", eventOnHoverEnter);
        v("eventOnHoverExit", eventOnHoverExit);
    }

    virtual void Setup(Item* shown, int amount);
    virtual void UpdateUI(Item* shown, int amount);
    virtual void OnClick();
    virtual void OnDragBegin(engine::BaseEventData* eventData);
    virtual void OnDragEnd(engine::BaseEventData* eventData);
    virtual void OnDragMove(engine::BaseEventData* eventData);

    // The pressed look while something is dragged over a view, and back.
    static void HighlightButton(engine::Button* target, bool highlight);

private:
    // The settings' pointer picture while dragging, or none.
    static engine::Texture2D* DragCursor();
    // Step 4 of the drop: a copy of the item's object at the hit (at most the drop distance from
    // the player) for one unit.
    void DropInWorld(Item& dragged, engine::Vector3 hit, int pointerId);
    engine::Ref<engine::Button> highlighted_;  // the view the drag is over, shown pressed
    bool registered_ = false;
};

class EquipSlotUI : public engine::Behaviour {
    ENGINE_OBJECT(EquipSlotUI, engine::Behaviour)
public:
    static inline engine::Ref<DatabaseInventory> DATABASE_INVENTORY;

    int itemType = 1;  // the slot number
    engine::Ref<engine::Image> equipmentImage;
    engine::Ref<engine::Text> equipmentText;
    engine::Ref<engine::Image> frameImage;
    engine::Ref<engine::Sprite> onUnequipped;
    engine::Ref<engine::Sprite> onEquipped;
    engine::Ref<engine::Sprite> onHighlight;
    bool isExittingApplication = false;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("itemType", itemType);
        v("equipmentImage", equipmentImage);
        v("equipmentText", equipmentText);
        v("frameImage", frameImage);
        v("onUnequipped", onUnequipped);
        v("onEquipped", onEquipped);
        v("onHighlight", onHighlight);
    }

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnApplicationQuit() override { isExittingApplication = true; }

    void OnEquip(engine::GameObject* target, int itemID);
    void UpdateUI();
    void OnClick(engine::BaseEventData* eventData);
    void OnDrop(Item* dropped);

private:
    engine::Connection equipListener_ = 0, unequipListener_ = 0;
};

class DraggablePanel : public engine::Behaviour {
    ENGINE_OBJECT(DraggablePanel, engine::Behaviour)
public:
    engine::Ref<engine::RectTransform> targetPanel;
    bool constraintWithinScreen = true;
    engine::Ref<engine::CanvasScaler> canvasScaler;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("targetPanel", targetPanel);
        v("constraintWithinScreen", constraintWithinScreen);
    }

    void Awake() override;
    void MovePanel(engine::BaseEventData* eventData);
    // A pointer delta in the canvas's reference units.
    engine::Vector2 GetPonterDataDeltaUnscaled(engine::Vector2 delta);
};

class CurrencyUI : public engine::Behaviour {
    ENGINE_OBJECT(CurrencyUI, engine::Behaviour)
public:
    engine::Ref<engine::Text> text;
    bool isExitingApplication = false;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("text", text);
    }

    void OnEnable() override;
    void OnDisable() override;
    void OnApplicationQuit() override { isExitingApplication = true; }
    void UpdateCurrency();

private:
    engine::Connection listener_ = 0;
};

class WeightUI : public engine::Behaviour {
    ENGINE_OBJECT(WeightUI, engine::Behaviour)
public:
    engine::Ref<engine::Text> text;
    std::string format = "{0} / {1}";
    bool isExitingApplication = false;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("text", text);
        v("format", format);
    }

    void OnEnable() override;
    void OnDisable() override;
    void OnApplicationQuit() override { isExitingApplication = true; }
    void UpdateWeight();

private:
    engine::Connection listener_ = 0;
};

// The scale factor of a canvas scaler as the pointer conversions use it (1 without one).
float PointerScaleFactor(const engine::CanvasScaler* scaler);

}  // namespace Orvane::Inventory
