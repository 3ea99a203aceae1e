// The inventory window: lifecycle with paused time, the windows that cannot open, the item lists
// and their type filters, drops of an item view (on itself, on another item, on an equipment
// slot, on a drop target, into the world), the slots, the panel drag and the texts.
#include <cmath>
#include <fstream>

#include "engine/assets/resources.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/render/cursor.h"
#include "engine/render/screen.h"
#include "engine/serialization/instantiate.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "framework/catalogue/event_system/event_system_manager.h"
#include "framework/core/actions.h"
#include "framework/core/time_manager.h"
#include "framework/core/trigger.h"
#include "framework/inventory_ui/inventory_ui.h"
#include "framework/inventory_ui/inventory_ui_actions.h"
#include "tests/framework/inventory/inventory_fixtures.h"

namespace {

using namespace Orvane::Inventory;
using inventory_fixtures::InventoryTest;
namespace fs = std::filesystem;

// The item view: name, amount frame and text, equipped mark, a button.
const char* VIEW = R"({"format":"busdefense-scene/1","objects":[
  {"id":1,"name":"View","components":[{"type":"RectTransform"},{"type":"Image","id":9},
    {"type":"Button","id":8,"transition":1,"targetGraphic":{"ref":9}},
    {"type":"Orvane.Inventory.ItemUI","id":2,"color":{"ref":9},"textName":{"ref":4},"containerAmount":{"ref":5},"textAmount":{"ref":7},"equipped":{"ref":10}}]},
  {"id":3,"name":"Name","parent":1,"components":[{"type":"Text","id":4}]},
  {"id":5,"name":"Frame","parent":1,"components":[]},
  {"id":6,"name":"Amount","parent":5,"components":[{"type":"Text","id":7}]},
  {"id":10,"name":"Equipped","parent":1,"components":[]}]})";

// The window: a list, slot 1, the currency and weight texts, and the floating picture.
std::string Window(bool root = true) {
    if (!root)
        return R"({"format":"busdefense-scene/1","objects":[
  {"id":1,"name":"Rootless","components":[{"type":"Orvane.Inventory.InventoryUIManager"}]}]})";
    std::string text = R"({"format":"busdefense-scene/1","objects":[
  {"id":1,"name":"InventoryRPG","components":[{"type":"RectTransform"},{"type":"Canvas"},
    {"type":"CanvasScaler","id":50,"uiScaleMode":1,"referenceResolution":[1920,1080],"matchWidthOrHeight":0.5},
    {"type":"Orvane.Inventory.InventoryUIManager","floatingItem":{"ref":41}}]})";
    text += R"(,
  {"id":2,"name":"Root","parent":1,"components":[{"type":"RectTransform"}]},
  {"id":10,"name":"List","parent":2,"components":[{"type":"RectTransform","id":11},
    {"type":"Orvane.Inventory.ItemsListUI","container":{"ref":11},"prefabItem":{"asset":"templates/view.prefab.json"}}]},
  {"id":20,"name":"Slot","parent":2,"components":[{"type":"RectTransform"},{"type":"Image","id":21},
    {"type":"Orvane.Inventory.EquipSlotUI","itemType":1,"frameImage":{"ref":21},"equipmentImage":{"ref":23},"equipmentText":{"ref":25}}]},
  {"id":22,"name":"Picture","parent":20,"components":[{"type":"Image","id":23}]},
  {"id":24,"name":"Label","parent":20,"components":[{"type":"Text","id":25}]},
  {"id":30,"name":"Money","parent":2,"components":[{"type":"Text","id":31},{"type":"Orvane.Inventory.CurrencyUI","text":{"ref":31}}]},
  {"id":32,"name":"Weight","parent":2,"components":[{"type":"Text","id":33},{"type":"Orvane.Inventory.WeightUI","text":{"ref":33}}]})";
    text += R"(,
  {"id":40,"name":"Floating","parent":1,"components":[{"type":"RectTransform","anchorMin":[0,0],"anchorMax":[0,0]},{"type":"Image","id":41,"raycastTarget":false}]}]})";
    return text;
}

class InventoryWindowTest : public InventoryTest {
protected:
    InventoryWindowTest() {
        InventoryUIManager::ResetStaticState();
        const fs::path assets = folder.path() / "assets";
        WriteFile(assets / "templates/view.prefab.json", VIEW);
        WriteFile(assets / "Resources/Orvane/Inventory/InventoryRPG.prefab.json", Window());
        WriteFile(assets / "Resources/Orvane/Inventory/Rootless.prefab.json", Window(false));
        WriteFile(
            assets / "Resources/Crate.prefab.json",
            R"({"format":"busdefense-scene/1","objects":[{"id":1,"name":"Crate","components":[{"type":"BoxCollider"}]}]})");
        gem = AddItem({1, 15, 99, 2.5f, TypeBit(1)});
        gem->itemColor = {0.9f, 0.2f, 0.3f, 1};
        bolt = AddItem({2, 7, 99, 1, TypeBit(2)});
        hat = AddItem({3, 30, 99, 0, TypeBit(1)});
        hat->equipable = true;
        crate = engine::Resources::Load<engine::GameObject>("Crate");
    }
    ~InventoryWindowTest() override { InventoryUIManager::ResetStaticState(); }

    InventoryUIManager* OpenWindow() {
        InventoryUIManager::OpenInventory();
        InventoryUIManager* window = InventoryUIManager::Instance();
        EXPECT_NE(window, nullptr);
        return window;
    }
    template <class T> T* InWindow() { return InventoryUIManager::Instance()->GetComponentInChildren<T>(true); }
    // "name xN" per shown view (the amount only while its frame shows), and "*" when equipped.
    std::map<int, std::string> Shown() {
        std::map<int, std::string> out;
        for (const auto& [uuid, view] : InWindow<ItemsListUI>()->currentItems) {
            std::string text = view->textName->text;
            if (view->containerAmount->activeSelf()) text += " x" + view->textAmount->text;
            if (view->equipped->activeSelf()) text += " *";
            out[uuid] = text;
        }
        return out;
    }
    static float Layer(int layer) {
        auto* time = Orvane::Core::TimeManager::Existing();
        if (!time || !time->timeScales.count(layer)) return 1;
        return time->timeScales.at(layer).to;
    }
    // A drag of `view` that ends over `over` (at `world` for a world hit); true when it was used.
    bool DropOn(ItemUI* view, engine::GameObject* over, engine::Vector3 world = {}) {
        engine::PointerEventData data(engine::EventSystem::current());
        data.pointerCurrentRaycast.gameObject = over;
        data.pointerCurrentRaycast.worldPosition = world;
        view->OnDragBegin(&data);
        view->OnDragMove(&data);
        data.Reset();
        view->OnDragEnd(&data);
        return data.used();
    }
    Item *gem = nullptr, *bolt = nullptr, *hat = nullptr;
    engine::GameObject* crate = nullptr;
};

TEST_F(InventoryWindowTest, OpenPausesOnceAndCloseReleasesOnlyAnOpenWindow) {
    database->inventorySettings.pauseTimeOnUI = true;
    Manager();
    InventoryUIManager::CloseInventory();  // nothing to close: no window, no layer
    EXPECT_EQ(Orvane::Core::TimeManager::Existing() ? Orvane::Core::TimeManager::Existing()->timeScales.count(200) : 0u,
              0u);
    auto* menu = engine::GameObject::Create("Menu")->AddComponent<ActionInventoryMenu>();
    auto* isOpen = menu->gameObject()->AddComponent<ConditionInventoryUI>();
    EXPECT_FALSE(isOpen->Check(nullptr));
    menu->InstantExecute(nullptr, {}, 0);
    InventoryUIManager* window = InventoryUIManager::Instance();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(isOpen->Check(nullptr));
    EXPECT_EQ(Layer(InventoryUIManager::TIME_LAYER), 0);
    EXPECT_TRUE(window->inventoryRoot->activeSelf());
    EXPECT_FALSE(window->floatingItem->gameObject()->activeSelf()) << "hidden from creation";

    // A second open changes nothing; one close releases the layer.
    auto* time = Orvane::Core::TimeManager::Existing();
    const size_t layers = time->timeScales.size();
    InventoryUIManager::OpenInventory();
    EXPECT_EQ(time->timeScales.size(), layers);
    EXPECT_EQ(InventoryUIManager::Instance(), window);
    menu->actionType = ActionInventoryMenu::ACTION_TYPE::Close;
    menu->InstantExecute(nullptr, {}, 0);
    EXPECT_EQ(Layer(InventoryUIManager::TIME_LAYER), 1);
    EXPECT_FALSE(window->inventoryRoot->activeSelf());
    isOpen->inventory = ConditionInventoryUI::State::IsClosed;
    EXPECT_TRUE(isOpen->Check(nullptr));
    // Closing again leaves the time scale alone: a layer another piece set stays.
    time->SetTimeScale(0.5f, InventoryUIManager::TIME_LAYER);
    window->Close();
    EXPECT_EQ(Layer(InventoryUIManager::TIME_LAYER), 0.5f);
}

TEST_F(InventoryWindowTest, WindowsThatCannotOpenNeitherOpenNorPause) {
    database->inventorySettings.pauseTimeOnUI = true;
    Manager();
    database->inventorySettings.inventoryUIPrefab =
        engine::Resources::Load<engine::GameObject>("Orvane/Inventory/Rootless");
    ASSERT_NE(database->inventorySettings.inventoryUIPrefab.Get(), nullptr);
    InventoryUIManager::OpenInventory();
    InventoryUIManager::OpenInventory();
    EXPECT_EQ(Errors(InventoryUIManager::ERR_NO_ROOT), 2);
    EXPECT_FALSE(InventoryUIManager::IsInventoryOpen());
    EXPECT_EQ(Layer(InventoryUIManager::TIME_LAYER), 1);

    // No template at all: nothing placed, one line for any number of tries.
    engine::Object::DestroyImmediate(InventoryUIManager::Instance()->gameObject());
    InventoryUIManager::ResetStaticState();
    database->inventorySettings.inventoryUIPrefab = nullptr;
    fs::remove(folder.path() / "assets/Resources/Orvane/Inventory/InventoryRPG.prefab.json");
    for (int i = 0; i < 3; ++i) InventoryUIManager::OpenInventory();
    EXPECT_EQ(InventoryUIManager::Instance(), nullptr);
    EXPECT_EQ(Errors(InventoryUIManager::ERR_NO_TEMPLATE), 1);
}

TEST_F(InventoryWindowTest, ListsFollowTheInventoryThroughTypeFiltersAndAmounts) {
    InventoryManager* inventory = Manager();
    engine::GameObject* player = MakePlayer();
    inventory->AddItemToInventory(1, 1);
    inventory->AddItemToInventory(2, 4);
    OpenWindow();
    ItemsListUI* list = InWindow<ItemsListUI>();
    // An amount of 1 hides the amount frame; any other shows it.
    EXPECT_EQ(Shown(), (std::map<int, std::string>{{1, "item1"}, {2, "item2 x4"}}));
    EXPECT_EQ(list->currentItems.at(1)->color->color, gem->itemColor);
    inventory->AddItemToInventory(1, 1);
    inventory->AddItemToInventory(3, 1);
    EXPECT_EQ(Shown(), (std::map<int, std::string>{{1, "item1 x2"}, {2, "item2 x4"}, {3, "item3"}}));
    // Equipping marks the view at once, with no change of units.
    ASSERT_TRUE(inventory->Equip(player, 3, 1));
    EXPECT_EQ(Shown().at(3), "item3 *");

    auto* step = engine::GameObject::Create("Step")->AddComponent<ActionItemsListType>();
    step->itemsListUI = list;
    for (auto [types, uuids] :
         {std::pair{0, std::vector<int>{}}, {TypeBit(1), {1, 3}}, {TypeBit(2), {2}}, {-1, {1, 2, 3}}}) {
        step->itemTypes = types;
        step->InstantExecute(nullptr, {}, 0);
        std::vector<int> shown;
        for (const auto& [uuid, view] : list->currentItems) shown.push_back(uuid);
        EXPECT_EQ(shown, uuids) << "types " << types;
    }
    inventory->SubstractItemFromInventory(2, 4);
    EXPECT_EQ(list->currentItems.count(2), 0u) << "the last unit's view goes";

    // Hidden, the list stops following; shown again it catches up.
    engine::GameObject* held = list->currentItems.at(1)->gameObject();
    InventoryUIManager::CloseInventory();
    inventory->SubstractItemFromInventory(1, 2);
    EXPECT_TRUE(held != nullptr && list->currentItems.count(1));
    InventoryUIManager::OpenInventory();
    EXPECT_EQ(list->currentItems.count(1), 0u);

    // Without a view template the refresh stops at the first new view, with the place to fill in.
    list->prefabItem = nullptr;
    inventory->AddItemToInventory(2, 1);
    EXPECT_EQ(Errors("No inventory item UI prefab found. Fill the required field at Orvane/Preferences and head to "
                     "Inventory -> Settings"),
              1);
    EXPECT_EQ(list->currentItems.count(3), 1u) << "stale views stay";
}

TEST_F(InventoryWindowTest, DropsOnViewsSlotsTargetsAndTheWorld) {
    AddRecipe(gem, 1, bolt, 1);
    InventoryManager* inventory = Manager();
    engine::GameObject* player = MakePlayer();
    player->transform()->SetPosition({1, 0, 1});
    gem->prefab = crate;
    inventory->AddItemToInventory(1, 3);
    inventory->AddItemToInventory(2, 2);
    inventory->AddItemToInventory(3, 1);
    OpenWindow();
    ItemsListUI* list = InWindow<ItemsListUI>();
    ItemUI* gemView = list->currentItems.at(1).Get();
    ItemUI* boltView = list->currentItems.at(2).Get();
    ItemUI* hatView = list->currentItems.at(3).Get();

    // Onto its own view: nothing, and the event is left unused.
    EXPECT_FALSE(DropOn(gemView, gemView->gameObject()));
    // Onto another item: its recipe crafts (the ingredients are used); no recipe, nothing.
    EXPECT_TRUE(DropOn(gemView, boltView->gameObject()));
    EXPECT_EQ(inventory->GetInventoryAmountOfItem(1), 2);
    EXPECT_EQ(inventory->GetInventoryAmountOfItem(2), 1);
    EXPECT_TRUE(DropOn(hatView, gemView->gameObject()));
    EXPECT_EQ(inventory->GetInventoryAmountOfItem(3), 1);
    // Combining by drags switched off in the settings: the recipe is not tried.
    database->inventorySettings.dragItemsToCombine = false;
    DropOn(gemView, boltView->gameObject());
    EXPECT_EQ(inventory->GetInventoryAmountOfItem(1), 2);
    database->inventorySettings.dragItemsToCombine = true;
    EXPECT_EQ(boltView->button->targetGraphic->tintColor(), engine::Color::white) << "highlight undone";

    // Onto the slot: worn, shown in the slot and marked on the view; a click on the slot takes it off.
    EquipSlotUI* slot = InWindow<EquipSlotUI>();
    EXPECT_TRUE(DropOn(hatView, slot->gameObject()));
    EXPECT_EQ(inventory->GetEquip(player, 1), hat);
    EXPECT_EQ(slot->equipmentText->text, "item3");
    EXPECT_EQ(Shown().at(3), "item3 *");
    slot->OnClick(nullptr);
    EXPECT_EQ(inventory->GetEquip(player, 1), nullptr);
    EXPECT_EQ(slot->equipmentText->text, "");
    EXPECT_EQ(Shown().at(3), "item3");

    // Onto a drop target: its trigger fires for its own item only.
    engine::GameObject* target = engine::GameObject::Create("Bin");
    auto* trigger = target->AddComponent<Orvane::Core::Trigger>();
    auto* igniter = target->AddComponent<IgniterDropItem>();
    igniter->item.item = bolt;
    int fired = 0;
    trigger->onExecute.AddListener([&](engine::GameObject*) { ++fired; });
    igniter->Setup(trigger);
    DropOn(gemView, target);
    EXPECT_EQ(fired, 0);
    DropOn(boltView, target);
    EXPECT_EQ(fired, 1);

    // Into the world 5 units away with a reach of 2: placed 2 units from the player towards the
    // point (the hit raised by 0.1), one unit gone.
    engine::GameObject* ground = engine::GameObject::Create("Ground");
    const engine::Vector3 hit{1, -0.1f, 6};
    EXPECT_TRUE(DropOn(gemView, ground, hit));
    EXPECT_EQ(inventory->GetInventoryAmountOfItem(1), 1);
    const auto placedCrates = [] {
        std::vector<engine::GameObject*> found;
        for (engine::BoxCollider* box : engine::FindObjectsOfType<engine::BoxCollider>(true))
            if (box->gameObject()->name == "Crate(Clone)") found.push_back(box->gameObject());
        return found;
    };
    std::vector<engine::GameObject*> crates = placedCrates();
    ASSERT_EQ(crates.size(), 1u);
    const engine::Vector3 placed = crates[0]->transform()->position();
    EXPECT_NEAR(placed.x, 1, 1e-4);
    EXPECT_NEAR(placed.y, 0, 1e-4);
    EXPECT_NEAR(placed.z, 3, 1e-4);
    // Near enough: exactly at the raised hit.
    DropOn(gemView, ground, {1.5f, 0, 1});
    EXPECT_EQ(inventory->GetInventoryAmountOfItem(1), 0);

    // Kept: drops disabled, an item without an object, no player.
    inventory->AddItemToInventory(1, 3);
    gemView = list->currentItems.at(1).Get();
    database->inventorySettings.canDropItems = false;
    DropOn(gemView, ground, hit);
    database->inventorySettings.canDropItems = true;
    DropOn(boltView, ground, hit);
    EXPECT_EQ(inventory->GetInventoryAmountOfItem(2), 1);
    engine::Object::DestroyImmediate(player);
    DropOn(gemView, ground, hit);
    EXPECT_EQ(inventory->GetInventoryAmountOfItem(1), 3);
    EXPECT_EQ(placedCrates().size(), 2u);
    // A view left over from a hidden window, its units gone meanwhile: no unit, so no copy.
    MakePlayer();
    InventoryUIManager::CloseInventory();
    inventory->SubstractItemFromInventory(1, 3);
    DropOn(gemView, ground, hit);
    EXPECT_EQ(placedCrates().size(), 2u);
    // No hit at all: nothing but the end of the drag.
    EXPECT_FALSE(DropOn(gemView, nullptr));
}

TEST_F(InventoryWindowTest, FloatingPictureFollowsThePointerInCanvasUnits) {
    Manager();
    engine::ObjectPtr<engine::Sprite> picture(new engine::Sprite());
    gem->sprite = picture.get();
    Manager()->AddItemToInventory(1, 1);
    InventoryUIManager* window = OpenWindow();
    ItemUI* view = InWindow<ItemsListUI>()->currentItems.at(1).Get();
    engine::Screen::SetResolution(960, 540);  // half the reference: canvas units are screen pixels x 2
    engine::PointerEventData data(engine::EventSystem::current());
    data.position = {100, 50};
    view->OnDragBegin(&data);
    EXPECT_TRUE(window->floatingItem->gameObject()->activeSelf());
    EXPECT_EQ(window->floatingItem->sprite.Get(), picture.get());
    EXPECT_EQ(window->floatingItemRT->anchoredPosition, (engine::Vector2{200, 100}));
    data.position = {300, 80};
    view->OnDragMove(&data);
    EXPECT_EQ(window->floatingItemRT->anchoredPosition, (engine::Vector2{600, 160}));
    view->OnDragEnd(&data);
    EXPECT_FALSE(window->floatingItem->gameObject()->activeSelf());
    EXPECT_EQ(engine::Cursor::texture(), nullptr) << "no drag picture set: the system arrow throughout";

    // With a drag picture in the settings, the pointer shows it while an item is dragged.
    engine::ObjectPtr<engine::Texture2D> hand(new engine::Texture2D(8, 8));
    database->inventorySettings.cursorDrag = hand.get();
    database->inventorySettings.cursorDragHotspot = {2, 3};
    view->OnDragBegin(&data);
    EXPECT_EQ(engine::Cursor::texture(), hand.get());
    EXPECT_EQ(engine::Cursor::hotspot(), (engine::Vector2{2, 3}));
    view->OnDragEnd(&data);
    EXPECT_EQ(engine::Cursor::texture(), nullptr);
    engine::Cursor::SetCursor(hand.get(), {});
    view->OnClick();  // a tap restores the system arrow as well
    EXPECT_EQ(engine::Cursor::texture(), nullptr);
    // A screen of another shape: the factor the canvas draws with (log blend of the two ratios).
    engine::Screen::SetResolution(1920, 540);
    EXPECT_NEAR(window->ScaleFactor(), std::sqrt(1.0f * 0.5f), 1e-5);
    engine::Screen::Reset();
}

TEST_F(InventoryWindowTest, DraggablePanelMovesByTheDeltaWithinItsParent) {
    engine::GameObject* canvas = engine::GameObject::Create("Canvas");
    engine::RequireRectTransform(canvas);
    canvas->AddComponent<engine::Canvas>();
    auto* scaler = canvas->AddComponent<engine::CanvasScaler>();
    scaler->scaleFactor = 2;  // constant pixel size, two pixels per unit
    engine::GameObject* panelObject = engine::GameObject::Create("Panel");
    panelObject->transform()->SetParent(canvas->transform(), false);
    engine::RectTransform* panel = engine::RequireRectTransform(panelObject);
    panel->sizeDelta = {400, 300};
    auto* drag = panelObject->AddComponent<DraggablePanel>();
    drag->targetPanel = panel;
    const engine::Rect parent = canvas->GetComponent<engine::RectTransform>()->rect();
    engine::PointerEventData data(engine::EventSystem::current());
    data.delta = {40, -20};
    drag->MovePanel(&data);
    EXPECT_EQ(panel->anchoredPosition, (engine::Vector2{20, -10}));
    data.delta = {100000, 100000};
    drag->MovePanel(&data);
    EXPECT_EQ(panel->anchoredPosition, (engine::Vector2{parent.xMax() - 200, parent.yMax() - 150}));
    drag->constraintWithinScreen = false;
    data.delta = {-4, 0};
    drag->MovePanel(&data);
    EXPECT_EQ(panel->anchoredPosition.x, parent.xMax() - 202);
    drag->MovePanel(nullptr);  // no event data: nothing
    EXPECT_EQ(panel->anchoredPosition.x, parent.xMax() - 202);

    // Anchored at the parent's left edge by its own left edge, as the default window is: the
    // bounds are the parent's edges all the same, not a half screen off to the left.
    drag->constraintWithinScreen = true;
    panel->anchorMin = panel->anchorMax = {0, 0.5f};
    panel->pivot = {0, 0.5f};
    panel->anchoredPosition = {40, 0};
    for (auto [delta, expected] :
         {std::pair{engine::Vector2{100000, 0}, engine::Vector2{parent.width - 400, 0}},
          {engine::Vector2{-100000, -100000}, engine::Vector2{0, -(parent.height - 300) / 2}}}) {
        data.delta = delta;
        drag->MovePanel(&data);
        EXPECT_EQ(panel->anchoredPosition, expected);
    }
}

TEST_F(InventoryWindowTest, CurrencyAndWeightTexts) {
    InventoryManager* inventory = Manager();
    inventory->SetCurrency(120);
    inventory->AddItemToInventory(1, 5);  // 5 x 2.5
    OpenWindow();
    engine::Text* money = InWindow<CurrencyUI>()->text.Get();
    WeightUI* weight = InWindow<WeightUI>();
    EXPECT_EQ(money->text, "120");
    EXPECT_EQ(weight->text->text, "12.5 / 100");
    inventory->SubstractCurrency(20);
    inventory->AddItemToInventory(2, 1);
    EXPECT_EQ(money->text, "100");
    EXPECT_EQ(weight->text->text, "13.5 / 100");
    weight->format = "{0:0.0} kg of {1}";
    weight->UpdateWeight();
    EXPECT_EQ(weight->text->text, "13.5 kg of 100");
    weight->format = "{0} / {5}";  // no such argument: shown as written, the fault logged
    weight->UpdateWeight();
    EXPECT_EQ(weight->text->text, "{0} / {5}");
    EXPECT_EQ(Errors("WeightUI format"), 1);
}

}  // namespace
