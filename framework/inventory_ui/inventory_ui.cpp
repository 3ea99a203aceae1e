// The inventory window's lifecycle, its lists and item views with their drag and drop, the
// equipment slots, the draggable panel and the currency and weight texts.
#include "framework/inventory_ui/inventory_ui.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/format.h"
#include "engine/render/cursor.h"
#include "engine/serialization/instantiate.h"
#include "framework/catalogue/event_system/event_system_manager.h"
#include "framework/inventory/inventory_manager.h"
#include "framework/inventory_ui/inventory_ui_actions.h"

namespace Orvane::Inventory {

// Runs the inventory window on screen: it opens and closes one shared window, keeps one view per
// held item, and turns clicks and drags into calls on InventoryManager. The widgets hold no
// inventory state of their own; they subscribe to the manager's events in OnEnable, redraw from it
// at each event, and let go in OnDisable. A drag starts in an item view, shows its picture through
// the window's floating image, and ends by consulting what lies under the pointer. Pointer
// positions and deltas are divided by the canvas scale before they are used as anchored positions.
ENGINE_DEFINE_TYPE(InventoryUIManager, "Orvane.Inventory.InventoryUIManager") {
    type.Method("Close", &InventoryUIManager::Close);
    type.Method("Open", &InventoryUIManager::Open);
}
ENGINE_DEFINE_TYPE(ItemsListUI, "Orvane.Inventory.ItemsListUI") {
    type.Method("SetItemTypes", &ItemsListUI::SetItemTypes);
}
ENGINE_DEFINE_TYPE(ItemUI, "Orvane.Inventory.ItemUI") { type.Method("OnClick", &ItemUI::OnClick); }
ENGINE_DEFINE_TYPE(EquipSlotUI, "Orvane.Inventory.EquipSlotUI") {}
ENGINE_DEFINE_TYPE(DraggablePanel, "Orvane.Inventory.DraggablePanel") {}
ENGINE_DEFINE_TYPE(CurrencyUI, "Orvane.Inventory.CurrencyUI") {}
ENGINE_DEFINE_TYPE(WeightUI, "Orvane.Inventory.WeightUI") {}

namespace {

engine::PointerEventData* AsPointer(engine::BaseEventData* data) {
    // Null both for a null event and for one that is not a pointer event, so one check in the
    // caller covers the two.
    return dynamic_cast<engine::PointerEventData*>(data);
}

engine::EventTrigger* RequireEventTrigger(engine::GameObject* go) {
    engine::EventTrigger* trigger = go->GetComponent<engine::EventTrigger>();
    // An existing trigger is reused, so its authored entries and the listeners added here sit on
    // the same component.
    return trigger ? trigger : go->AddComponent<engine::EventTrigger>();
}

// Without a current engine this is false, and the OnDisable methods then unsubscribe as usual.
bool Quitting() { return engine::Engine::Current() && engine::Engine::Current()->isQuitting(); }

}  // namespace

// The factor the canvas is drawn with, so that converted positions land under the pointer at any
// screen shape (a plain blend of the two ratios would drift when the shape differs from the
// reference's).
float PointerScaleFactor(const engine::CanvasScaler* scaler) {
    if (!scaler) return 1;
    const float factor = scaler->ComputeScaleFactor();
    // Callers divide by the result, so zero, negative, infinite and NaN factors all become 1,
    // which leaves positions unconverted.
    return factor > 0 && std::isfinite(factor) ? factor : 1;
}

// ---- window ---------------------------------------------------------------------------------

void InventoryUIManager::Awake() {
    // Set before the OnDragItem call below, which finds the window through Instance() and would
    // otherwise have no floating image to hide.
    instance_ = this;
    inventoryRoot = FirstChild();
    inventoryAnimator = inventoryRoot ? inventoryRoot->GetComponent<engine::Animator>() : nullptr;
    // The rectangle is looked up once here; OnDragItem then moves it at each drag event without
    // searching again.
    if (engine::Image* floating = floatingItem.Get()) floatingItemRT = floating->GetComponent<engine::RectTransform>();
    OnDragItem(nullptr, false);
}

void InventoryUIManager::OnDestroy() {
    ReleaseWindow(TIME_LAYER);
    // Another window may have registered since, and its registration must survive the end of this
    // one.
    if (instance_.Get() == this) instance_ = nullptr;
}

void InventoryUIManager::OpenInventory() {
    // The window is created on first use. This can fail, for want of a database or template, so
    // the instance is checked again afterwards.
    RequireInstance();
    if (InventoryUIManager* window = Instance()) window->Open();
}

void InventoryUIManager::CloseInventory() {
    // Closing does not create a window: with none present, IsInventoryOpen is false and nothing
    // happens.
    if (IsInventoryOpen()) Instance()->Close();
}

bool InventoryUIManager::IsInventoryOpen() { return Instance() && Instance()->isOpen; }

void InventoryUIManager::RequireInstance() {
    if (!DATABASE_INVENTORY) DATABASE_INVENTORY = DatabaseInventory::Load();
    // An existing window ends the call before the database is checked, so repeated opens make no
    // second copy.
    if (Instance() || !PrepareDatabase(DATABASE_INVENTORY, ERR_NO_DATABASE)) return;
    engine::GameObject* copy = PlaceCopy(nullptr, DATABASE_INVENTORY->inventorySettings.inventoryUIPrefab.Get(),
                                         DEFAULT_UI_PATH, loggedMissingTemplate_, ERR_NO_TEMPLATE);
    // A copy without the manager could not register itself as the instance. It is removed, or each
    // further open would leave one more in the scene.
    if (copy && !copy->GetComponent<InventoryUIManager>()) {
        engine::Debug::LogError(
            engine::Format("The inventory window template '{0}' has no InventoryUIManager", copy->name));
        engine::Object::Destroy(copy);
    }
}

void InventoryUIManager::Open() {
    // Opening twice pauses time once, which matches the single release in Close.
    if (isOpen) return;
    // A window that cannot show must not pause the game behind it.
    if (!ChangeState(true)) return;
    PauseTime(TIME_LAYER, true);
}

void InventoryUIManager::Close() {
    if (!isOpen) return;
    // Undoes the pause taken in Open under the same layer; the isOpen check above keeps it from
    // running for a window that was not open.
    PauseTime(TIME_LAYER, false);
    ChangeState(false);
    // Closing can interrupt a drag, and the floating picture would otherwise stay active until the
    // drag ends.
    OnDragItem(nullptr, false);
}

// ShowRoot is handed isOpen along with the root, and its result tells Open whether the window
// could be shown.
bool InventoryUIManager::ChangeState(bool toOpen) { return ShowRoot(inventoryRoot.Get(), toOpen, isOpen, ERR_NO_ROOT); }

void InventoryUIManager::OnDragItem(engine::Sprite* sprite, bool dragging, engine::Vector2 pointer) {
    InventoryUIManager* window = Instance();
    engine::Image* floating = window ? window->floatingItem.Get() : nullptr;
    if (!floating) return;
    // Hiding needs no sprite or position, so callers end a drag with OnDragItem(nullptr, false).
    floating->gameObject()->SetActive(dragging);
    if (!dragging) return;
    floating->sprite = sprite;
    if (engine::RectTransform* rect = window->floatingItemRT.Get())
        rect->anchoredPosition = window->GetPointerPositionUnscaled(pointer);
}

float InventoryUIManager::ScaleFactor() {
    // Looked up on first need and kept; while no scaler is found, the search repeats and the
    // factor is 1.
    if (!canvasScaler) canvasScaler = GetComponentInParent<engine::CanvasScaler>();
    return PointerScaleFactor(canvasScaler.Get());
}

engine::Vector2 InventoryUIManager::GetPointerPositionUnscaled(engine::Vector2 position) {
    // Screen pixels to canvas units: with a factor of 2, a pointer at (800, 600) becomes (400,
    // 300).
    return position / ScaleFactor();
}

// ---- lists ----------------------------------------------------------------------------------

void ItemsListUI::OnEnable() {
    if (InventoryManager* inventory = InventoryManager::Instance()) {
        // The old handle is removed before a new one is taken, so enabling twice still gives one
        // refresh per event.
        inventory->eventChangePlayerInventory.RemoveListener(listener_);
        listener_ = inventory->eventChangePlayerInventory.AddListener([this] { UpdateItems(); });
        // The views' equipped marks change without any change of units.
        inventory->eventOnEquip.RemoveListener(equipListener_);
        inventory->eventOnUnequip.RemoveListener(unequipListener_);
        equipListener_ = inventory->eventOnEquip.AddListener([this](engine::GameObject*, int) { UpdateItems(); });
        unequipListener_ = inventory->eventOnUnequip.AddListener([this](engine::GameObject*, int) { UpdateItems(); });
    }
    // Changes made while the list was disabled raised no refresh here, so it catches up at once.
    UpdateItems();
}

void ItemsListUI::OnDisable() {
    // During shutdown the manager may already be going away, so it is not touched and the handles
    // are simply left.
    if (isExitingApplication || Quitting()) return;
    if (InventoryManager* inventory = InventoryManager::Existing()) {
        inventory->eventChangePlayerInventory.RemoveListener(listener_);
        inventory->eventOnEquip.RemoveListener(equipListener_);
        inventory->eventOnUnequip.RemoveListener(unequipListener_);
    }
    // The handles are cleared even when no manager was found, so a later OnEnable does not try to
    // remove outdated ones.
    listener_ = equipListener_ = unequipListener_ = 0;
}

void ItemsListUI::SetItemTypes(int types) {
    itemTypes = types;
    UpdateItems();
}

void ItemsListUI::UpdateItems() {
    InventoryManager* inventory = InventoryManager::Instance();
    if (!inventory) return;
    // Starts as all the views shown; each item that is still held and wanted is struck off, and
    // what remains at the end is destroyed.
    std::map<int, engine::Ref<ItemUI>> stale = currentItems;
    // A copy: a view's set-up may run code that changes the inventory.
    const std::vector<HeldItems::Entry> held(inventory->playerInventory.items.begin(),
                                             inventory->playerInventory.items.end());
    for (const auto& [uuid, units] : held) {
        Item* item = inventory->GetItem(uuid);
        // The types are bit masks and one shared bit is enough: with a filter of 6, an item of
        // type 4 stays (4 & 6 = 4) and one of type 1 is skipped (1 & 6 = 0). Skipped items remain
        // in stale, so a filter change removes their views.
        if (units <= 0 || !item || (item->itemTypes & itemTypes) == 0) continue;
        auto found = currentItems.find(uuid);
        // The key can outlive its view. An empty reference falls through to the code below, which
        // makes a new view under the same uuid.
        if (found != currentItems.end() && found->second) {
            stale.erase(uuid);
            found->second->UpdateUI(item, units);
            continue;
        }
        engine::GameObject* prefab = prefabItem.Get();
        if (!prefab) {
            engine::Debug::LogError(engine::Format(ERR_NO_PREFAB, PREFAB_PLACE), this);
            return;
        }
        engine::RectTransform* parent = container.Get();
        // Without an authored container the views are placed under the list itself.
        engine::GameObject* copy = engine::Instantiate(prefab, parent ? parent->transform() : transform(), false);
        // The search includes inactive children, so a template saved with its view switched off
        // still works.
        ItemUI* view = copy ? copy->GetComponentInChildren<ItemUI>(true) : nullptr;
        if (!view) {
            engine::Debug::LogError(engine::Format("The item view template '{0}' has no ItemUI", prefab->name), this);
            if (copy) engine::Object::Destroy(copy);
            return;
        }
        stale.erase(uuid);
        // Recorded before Setup, so a refresh triggered from within Setup finds this view instead
        // of making a second one.
        currentItems[uuid] = view;
        view->Setup(item, units);
    }
    // The loop walks the copy, which makes it possible to erase from currentItems on the way.
    for (const auto& [uuid, view] : stale) {
        currentItems.erase(uuid);
        if (ItemUI* v = view.Get()) engine::Object::Destroy(v->gameObject());
    }
}

// ---- item views -----------------------------------------------------------------------------

void ItemUI::Setup(Item* shown, int amount) {
    UpdateUI(shown, amount);
    // Kept for the drag, which shows this view's own button as pressed while it is over another
    // item.
    button = GetComponentInChildren<engine::Button>(true);
    if (!DATABASE_INVENTORY) DATABASE_INVENTORY = DatabaseInventory::Load();
    if (registered_) return;  // a view set up again keeps its one set of listeners
    registered_ = true;
    engine::EventTrigger* trigger = RequireEventTrigger(gameObject());
    // Read only at the first set-up: a view made while dragging is off gets no drag listeners
    // later, even if the setting changes.
    if (DATABASE_INVENTORY && DATABASE_INVENTORY->inventorySettings.onDragGrabItem) {
        trigger->AddListener(engine::EventTriggerType::BeginDrag, [this](engine::BaseEventData* e) { OnDragBegin(e); });
        trigger->AddListener(engine::EventTriggerType::EndDrag, [this](engine::BaseEventData* e) { OnDragEnd(e); });
        trigger->AddListener(engine::EventTriggerType::Drag, [this](engine::BaseEventData* e) { OnDragMove(e); });
    }
    trigger->AddListener(engine::EventTriggerType::PointerEnter,
                         [this](engine::BaseEventData*) { eventOnHoverEnter.Invoke(); });
    trigger->AddListener(engine::EventTriggerType::PointerExit,
                         [this](engine::BaseEventData*) { eventOnHoverExit.Invoke(); });
}

void ItemUI::UpdateUI(Item* shown, int amount) {
    // Set before the null check, so a view given no item also forgets the old one, and clicks and
    // drops then do nothing with it.
    item = shown;
    if (!shown) return;
    // An item without a sprite leaves the picture as it was.
    if (engine::Image* picture = image.Get(); picture && shown->sprite) picture->sprite = shown->sprite;
    if (engine::Graphic* tint = color.Get()) tint->color = shown->itemColor;
    if (engine::Text* name = textName.Get()) name->text = shown->itemName.GetText();
    if (engine::Text* description = textDescription.Get()) description->text = shown->itemDescription.GetText();
    if (engine::Text* units = textAmount.Get()) {
        units->text = std::to_string(amount);
        // The frame is hidden for a single unit: amount 1 hides it, 2 shows it. It is only
        // switched when there is an amount text to go with it.
        if (engine::GameObject* frame = containerAmount.Get()) frame->SetActive(amount != 1);
    }
    if (engine::GameObject* mark = equipped.Get()) {
        InventoryManager* inventory = InventoryManager::Instance();
        engine::GameObject* player = InventoryManager::GetPlayer();
        // The mark is about the player alone; with no player or manager it is switched off.
        mark->SetActive(inventory && player && inventory->HasEquiped(player, shown->uuid) > 0);
    }
}

void ItemUI::OnClick() {
    // Using the item may remove this view from under the pointer, so the cursor goes back to the
    // default first.
    engine::Cursor::SetCursor(nullptr, {});
    Item* used = item.Get();
    // The view changes no amount itself; the list redraws it when the manager reports a change of
    // the inventory.
    if (InventoryManager* inventory = InventoryManager::Instance(); inventory && used)
        inventory->ConsumeItem(used->uuid);
}

void ItemUI::OnDragBegin(engine::BaseEventData* eventData) {
    // The cursor is separate from the floating picture below: either one can be shown without the
    // other. A non-null result also means that DATABASE_INVENTORY is set, so it is used here
    // unchecked.
    if (engine::Texture2D* picture = DragCursor())
        engine::Cursor::SetCursor(picture, DATABASE_INVENTORY->inventorySettings.cursorDragHotspot);
    Item* dragged = item.Get();
    engine::PointerEventData* pointer = AsPointer(eventData);
    if (DATABASE_INVENTORY && DATABASE_INVENTORY->inventorySettings.onDragGrabItem && dragged && dragged->sprite)
        InventoryUIManager::OnDragItem(dragged->sprite.Get(), true, pointer ? pointer->position : engine::Vector2{});
    if (eventData) eventData->Use();
}

void ItemUI::OnDragMove(engine::BaseEventData* eventData) {
    engine::PointerEventData* pointer = AsPointer(eventData);
    if (!pointer) return;
    Item* dragged = item.Get();
    if (DATABASE_INVENTORY && DATABASE_INVENTORY->inventorySettings.onDragGrabItem && dragged && dragged->sprite)
        InventoryUIManager::OnDragItem(dragged->sprite.Get(), true, pointer->position);
    engine::GameObject* over = pointer->pointerCurrentRaycast.gameObject.Get();
    engine::Button* target = nullptr;
    // Only an object that carries an ItemUI itself counts as a target; over anything else target
    // stays null and the last highlight is removed.
    if (over && over->GetComponent<ItemUI>()) target = over->GetComponentInChildren<engine::Button>();
    // Only the view under the pointer looks pressed: the one left behind goes back to normal.
    if (highlighted_.Get() != target) {
        HighlightButton(highlighted_.Get(), false);
        highlighted_ = target;
    }
    if (target) {
        // The dragged view's own button is pressed along with the target to show the pair, and
        // stays so until OnDragEnd resets it.
        HighlightButton(button.Get(), true);
        HighlightButton(target, true);
    }
    pointer->Use();
}

engine::Texture2D* ItemUI::DragCursor() {
    return DATABASE_INVENTORY ? DATABASE_INVENTORY->inventorySettings.cursorDrag.Get() : nullptr;
}

void ItemUI::OnDragEnd(engine::BaseEventData* eventData) {
    // The cursor, floating picture and highlights are put back before any of the returns below, so
    // a drag that ends over nothing leaves no trace on screen.
    if (DragCursor()) engine::Cursor::SetCursor(nullptr, {});
    InventoryUIManager::OnDragItem(nullptr, false);
    HighlightButton(highlighted_.Get(), false);
    HighlightButton(button.Get(), false);
    highlighted_ = nullptr;
    engine::PointerEventData* pointer = AsPointer(eventData);
    if (!pointer) return;
    engine::GameObject* over = pointer->pointerCurrentRaycast.gameObject.Get();
    if (!over) return;
    // The view may go with the unit it drops: keep what it needs first.
    Item* dragged = item.Get();
    // This reference turns empty if the view is destroyed during the drop, which the last line of
    // the method checks before using the event.
    engine::Ref<ItemUI> self(this);
    InventoryManager* inventory = InventoryManager::Instance();
    // The order decides when one object carries several of these: a drop igniter comes first, then
    // an equipment slot, then another item view. Only a target with none of them is treated as a
    // place in the world.
    if (IgniterDropItem* igniter = over->GetComponent<IgniterDropItem>()) {
        // The item is passed on even when it is null, so the receiver has to cope with that;
        // EquipSlotUI::OnDrop returns at once.
        igniter->OnDrop(dragged);
    } else if (EquipSlotUI* slot = over->GetComponent<EquipSlotUI>()) {
        slot->OnDrop(dragged);
    } else if (ItemUI* other = over->GetComponent<ItemUI>()) {
        Item* target = other->item.Get();
        if (!dragged || !target || dragged->uuid == target->uuid) return;  // the event is not used
        if (DATABASE_INVENTORY && !DATABASE_INVENTORY->inventorySettings.dragItemsToCombine) return;
        // Both uuids are known to be present and different here. Whether a recipe fits the pair is
        // left to the manager.
        if (inventory) inventory->UseRecipe(dragged->uuid, target->uuid);
    } else if (dragged && inventory) {
        DropInWorld(*dragged, pointer->pointerCurrentRaycast.worldPosition, pointer->pointerId);
    }
    if (self) pointer->Use();
}

void ItemUI::DropInWorld(Item& dragged, engine::Vector3 hit, int pointerId) {
    auto* events = Orvane::Core::EventSystemManager::Instance();
    // A panel that is no drop target still covers the world, and releasing over it must not throw
    // the item away.
    if (events && events->IsPointerOverUI(pointerId)) return;
    const DatabaseInventory* database = DATABASE_INVENTORY.Get();
    engine::GameObject* prefab = dragged.prefab.Get();
    // Dropping needs the setting and a prefab to place; this is checked before a unit is taken, so
    // an item without one stays in the inventory.
    if (!database || !database->inventorySettings.canDropItems || !prefab) return;
    // Without a player there is no distance to keep to: the unit stays held.
    engine::GameObject* player = InventoryManager::GetPlayer();
    InventoryManager* inventory = InventoryManager::Instance();
    if (!player || !inventory) return;
    const engine::Vector3 origin = player->transform()->position();
    // Raised a little above the hit point, so that the copy does not start inside the surface.
    engine::Vector3 point = hit + engine::Vector3::up * 0.1f;
    const float reach = database->inventorySettings.dropItemMaxDistance;
    // A point too far away is pulled back along the line from the player: with a reach of 3 and a
    // point 10 away, the copy appears 3 away in the same direction. Equal distances are left
    // alone.
    if (engine::Vector3::Distance(origin, point) > reach) point = origin + (point - origin).normalized() * reach;
    // The unit goes first; the copy is placed only for a unit that really left.
    engine::Ref<engine::GameObject> keep(prefab);
    // Taking the unit may run listeners, so the prefab is held by a reference and tested again
    // before it is copied.
    if (inventory->SubstractItemFromInventory(dragged.uuid, 1) != 1 || !keep) return;
    engine::Instantiate(keep.Get(), point, engine::Quaternion::identity);
}

void ItemUI::HighlightButton(engine::Button* target, bool highlight) {
    // Callers pass whatever they hold, including an empty highlighted_, so null is a normal case.
    if (!target) return;
    // Follows the button's own authored transition, so a drag highlight looks like a real press.
    switch (target->transition) {
        case engine::Selectable::Transition::Animation:
            if (engine::Animator* animator = target->GetComponent<engine::Animator>())
                animator->SetTrigger(highlight ? target->animationTriggers.pressedTrigger
                                               : target->animationTriggers.normalTrigger);
            break;
        case engine::Selectable::Transition::SpriteSwap:
            // The override lies over the authored sprite, and passing null brings that one back.
            if (engine::Image* picture = target->image())
                picture->SetOverrideSprite(highlight ? target->spriteState.pressedSprite.Get() : nullptr);
            break;
        case engine::Selectable::Transition::ColorTint:
            // The state colour is the graphic's tint, so the authored colour of the slot stays.
            if (engine::Graphic* graphic = target->targetGraphic.Get())
                graphic->SetTintColor(highlight ? target->colors.pressedColor * target->colors.colorMultiplier
                                                : engine::Color::white);
            break;
        case engine::Selectable::Transition::None: break;
    }
}

// ---- equipment slots ------------------------------------------------------------------------

void EquipSlotUI::Start() {
    if (!DATABASE_INVENTORY) DATABASE_INVENTORY = DatabaseInventory::Load();
    // Added in Start and not in OnEnable, so switching the slot off and on does not add a second
    // click listener.
    RequireEventTrigger(gameObject())
        ->AddListener(engine::EventTriggerType::PointerClick, [this](engine::BaseEventData* e) { OnClick(e); });
}

void EquipSlotUI::OnEnable() {
    if (InventoryManager* inventory = InventoryManager::Instance()) {
        inventory->eventOnEquip.RemoveListener(equipListener_);
        inventory->eventOnUnequip.RemoveListener(unequipListener_);
        equipListener_ = inventory->eventOnEquip.AddListener([this](engine::GameObject* t, int id) { OnEquip(t, id); });
        unequipListener_ =
            inventory->eventOnUnequip.AddListener([this](engine::GameObject* t, int id) { OnEquip(t, id); });
    }
    // Equipment may have changed while the slot was disabled, so it is read again now.
    UpdateUI();
}

void EquipSlotUI::OnDisable() {
    if (isExittingApplication || Quitting()) return;
    if (InventoryManager* inventory = InventoryManager::Existing()) {
        inventory->eventOnEquip.RemoveListener(equipListener_);
        inventory->eventOnUnequip.RemoveListener(unequipListener_);
    }
    equipListener_ = unequipListener_ = 0;
}

// Who changed and which item are ignored: the slot reads the player's equipment afresh, so an
// event about another character only costs a redraw.
void EquipSlotUI::OnEquip(engine::GameObject*, int) { UpdateUI(); }

void EquipSlotUI::UpdateUI() {
    engine::GameObject* player = InventoryManager::GetPlayer();
    InventoryManager* inventory = player ? InventoryManager::Instance() : nullptr;
    // Without a player or manager the slot is drawn as empty instead of keeping the last item.
    Item* worn = inventory ? inventory->GetEquip(player, itemType) : nullptr;
    if (engine::Image* frame = frameImage.Get()) frame->sprite = worn ? onEquipped : onUnequipped;
    // An empty slot clears the override and so shows the sprite authored on the image.
    if (engine::Image* picture = equipmentImage.Get()) picture->SetOverrideSprite(worn ? worn->sprite.Get() : nullptr);
    if (engine::Text* label = equipmentText.Get()) label->text = worn ? worn->itemName.GetText() : "";
}

void EquipSlotUI::OnClick(engine::BaseEventData*) {
    engine::GameObject* player = InventoryManager::GetPlayer();
    InventoryManager* inventory = player ? InventoryManager::Instance() : nullptr;
    if (!inventory) return;
    // The item is looked up at the moment of the click, so an empty slot does nothing.
    if (Item* worn = inventory->GetEquip(player, itemType)) inventory->Unequip(player, worn->uuid);
}

void EquipSlotUI::OnDrop(Item* dropped) {
    if (!dropped) return;
    if (InventoryManager* inventory = InventoryManager::Instance())
        inventory->Equip(InventoryManager::GetPlayer(), dropped->uuid, itemType);
}

// ---- draggable panel ------------------------------------------------------------------------

void DraggablePanel::Awake() {
    engine::EventTrigger* trigger = RequireEventTrigger(gameObject());
    // All three events share one handler. Each moves the panel by the delta it carries, so the
    // start and the end of a drag count as well.
    for (auto kind :
         {engine::EventTriggerType::BeginDrag, engine::EventTriggerType::EndDrag, engine::EventTriggerType::Drag})
        trigger->AddListener(kind, [this](engine::BaseEventData* e) { MovePanel(e); });
}

engine::Vector2 DraggablePanel::GetPonterDataDeltaUnscaled(engine::Vector2 delta) {
    if (!canvasScaler) canvasScaler = GetComponentInParent<engine::CanvasScaler>();
    // Keeps the panel under the pointer at any canvas scale: 30 pixels at a factor of 1.5 are 20
    // canvas units.
    return delta / PointerScaleFactor(canvasScaler.Get());
}

void DraggablePanel::MovePanel(engine::BaseEventData* eventData) {
    engine::PointerEventData* pointer = AsPointer(eventData);
    engine::RectTransform* panel = targetPanel.Get();
    if (!pointer || !panel) return;
    // Read afresh for each event, so a panel moved by other code in between continues from where
    // it is.
    const engine::Vector2 current = panel->anchoredPosition;
    engine::Vector2 position = current + GetPonterDataDeltaUnscaled(pointer->delta);
    engine::RectTransform* parent = panel->parentRect();
    if (constraintWithinScreen && parent) {
        // The bounds in the parent's space, taken back to anchored positions: a panel anchored
        // anywhere but the parent's centre stays inside too.
        const engine::Rect inner = panel->rect();
        const engine::Rect outer = parent->rect();
        // The offset between the anchored position and the position in the parent's space. An
        // anchored x of 100 that lies at -400 in the parent gives 500.
        const engine::Vector2 shift = current - panel->LayoutLocalPosition();
        const auto clamp = [](float v, float low, float high) {
            return high < low
                       ? low
                       : engine::Mathf::Clamp(v, low, high);  // a panel wider than its parent keeps its low edge in
        };
        // With a parent from -500 to 500, a panel from -100 to 100 and a shift of 500, x may run
        // from -500 + 100 + 500 = 100 to 500 - 100 + 500 = 900.
        position.x = clamp(position.x, outer.xMin() - inner.xMin() + shift.x, outer.xMax() - inner.xMax() + shift.x);
        position.y = clamp(position.y, outer.yMin() - inner.yMin() + shift.y, outer.yMax() - inner.yMax() + shift.y);
    }
    panel->anchoredPosition = position;
}

// ---- currency and weight --------------------------------------------------------------------

void CurrencyUI::OnEnable() {
    if (InventoryManager* inventory = InventoryManager::Instance()) {
        // Same pattern as the item list: remove, then add, so repeated enabling leaves one
        // listener.
        inventory->eventChangePlayerCurrency.RemoveListener(listener_);
        listener_ = inventory->eventChangePlayerCurrency.AddListener([this] { UpdateCurrency(); });
    }
    // The event reports changes only, so the first amount has to be fetched here.
    UpdateCurrency();
}

void CurrencyUI::OnDisable() {
    if (isExitingApplication || Quitting()) return;
    if (InventoryManager* inventory = InventoryManager::Existing())
        inventory->eventChangePlayerCurrency.RemoveListener(listener_);
    listener_ = 0;
}

void CurrencyUI::UpdateCurrency() {
    InventoryManager* inventory = InventoryManager::Instance();
    // The text is left as it is when there is no manager to ask.
    if (engine::Text* shown = text.Get(); shown && inventory) shown->text = std::to_string(inventory->GetCurrency());
}

void WeightUI::OnEnable() {
    if (InventoryManager* inventory = InventoryManager::Instance()) {
        // The weight follows from the items held, so it listens to the inventory event and not to
        // one of its own.
        inventory->eventChangePlayerInventory.RemoveListener(listener_);
        listener_ = inventory->eventChangePlayerInventory.AddListener([this] { UpdateWeight(); });
    }
    UpdateWeight();
}

void WeightUI::OnDisable() {
    if (isExitingApplication || Quitting()) return;
    if (InventoryManager* inventory = InventoryManager::Existing())
        inventory->eventChangePlayerInventory.RemoveListener(listener_);
    listener_ = 0;
}

void WeightUI::UpdateWeight() {
    InventoryManager* inventory = InventoryManager::Instance();
    engine::Text* shown = text.Get();
    if (!shown || !inventory) return;
    const DatabaseInventory* database = DatabaseInventory::Load();
    const float maximum =
        database
            ? static_cast<float>(database->inventorySettings.maxInventoryWeight.GetValue(InventoryManager::GetPlayer()))
            : 0.0f;
    try {
        // The authored format gets the current weight as {0} and the maximum as {1}: "{0} / {1}"
        // shows the one before the other.
        shown->text = engine::Format(format, inventory->GetCurrentWeight(), maximum);
    } catch (const engine::FormatError& error) {
        // An authored format that cannot be filled shows as written.
        engine::Debug::LogError(engine::Format("WeightUI format: {0}", error.what()), this);
        shown->text = format;
    }
}

}  // namespace Orvane::Inventory
