// The container and shop windows: lifecycle with paused time, the windows that cannot open,
// the list refreshes, one-unit moves by clicks, prices and stock in the views, and the
// scripted window steps and tests.
#include <fstream>

#include <algorithm>

#include "engine/assets/resources.h"
#include "framework/core/time_manager.h"
#include "framework/inventory/container.h"
#include "framework/inventory/merchant_manager.h"
#include "framework/inventory_ui/container_ui.h"
#include "framework/inventory_ui/merchant_ui.h"
#include "framework/inventory_ui/window_actions.h"
#include "tests/framework/inventory/inventory_fixtures.h"

namespace {

using namespace Orvane::Inventory;
using inventory_fixtures::InventoryTest;
namespace fs = std::filesystem;

// These fragments start with a comma because ViewTemplate appends them after its own last field.
// Their ids 7 and 9 are the Amount and Price texts of that template.
const std::string AMOUNT = R"(,"textAmount":{"ref":7})";
const std::string PRICE = R"(,"textPrice":{"ref":9})";

// A view template: the view component with a name text, an amount wrap and a price text.
std::string ViewTemplate(const std::string& type, const std::string& extra = "") {
    // Objects and components share one set of ids, so a ref such as 4 names the Text component,
    // not its object 3. The Amount text sits under Wrap, so switching Wrap off takes the amount
    // with it.
    return R"({"format":"busdefense-scene/1","objects":[
      {"id":1,"name":")" +
           type + R"(","components":[{"type":")" + type + R"(","id":2,"textName":{"ref":4},"wrapAmount":{"ref":5})" +
           extra + R"(},{"type":"CanvasGroup","id":10}]},
      {"id":3,"name":"Name","parent":1,"components":[{"type":"Text","id":4}]},
      {"id":5,"name":"Wrap","parent":1,"components":[]},
      {"id":6,"name":"Amount","parent":5,"components":[{"type":"Text","id":7}]},
      {"id":8,"name":"Price","parent":1,"components":[{"type":"Text","id":9}]}]})";
}

// A window template with two lists; `root` false leaves out the first child.
std::string WindowTemplate(const std::string& type, const std::string& fields, bool root = true) {
    // The comma before the fields is written only when there are fields; with none, the component
    // holds just its type and the JSON stays valid.
    std::string text = R"({"format":"busdefense-scene/1","objects":[
      {"id":1,"name":")" +
                       type + R"(","components":[{"type":")" + type + R"(")" + (fields.empty() ? "" : ",") + fields +
                       R"(}]})";
    // Object 2 is the parent of both lists and the title, so leaving out this block gives a window
    // object with no children at all. The field strings of the fixture refer to ids 11, 21 and 31
    // from here.
    if (root)
        text += R"(,{"id":2,"name":"Root","parent":1,"components":[]},
      {"id":10,"name":"ListA","parent":2,"components":[{"type":"ScrollRect","id":11,"content":{"ref":13}}]},
      {"id":12,"name":"ContentA","parent":10,"components":[{"type":"RectTransform","id":13}]},
      {"id":20,"name":"ListB","parent":2,"components":[{"type":"ScrollRect","id":21,"content":{"ref":23}}]},
      {"id":22,"name":"ContentB","parent":20,"components":[{"type":"RectTransform","id":23}]},
      {"id":30,"name":"Title","parent":2,"components":[{"type":"Text","id":31}]})";
    return text + "]}";
}

// Writes the view and window templates into the temporary assets folder, and clears the windows'
// static state on both sides of a test so that no window carries over to the next one.
class WindowsTest : public InventoryTest {
protected:
    WindowsTest() {
        ContainerUIManager::ResetStaticState();
        MerchantUIManager::ResetStaticState();
        const fs::path assets = folder.path() / "assets";
        WriteFile(assets / "templates/box.prefab.json", ViewTemplate("ContainerUIItemBox", AMOUNT));
        WriteFile(assets / "templates/held.prefab.json", ViewTemplate("ContainerUIItemPlayer", AMOUNT));
        // This view binds text 7 as textCurrentAmount rather than textAmount, and also gets the
        // CanvasGroup with id 10, which the shop test reads to see whether a ware can be clicked.
        WriteFile(
            assets / "templates/ware.prefab.json",
            ViewTemplate("MerchantUIItemSeller", PRICE + R"(,"canvasGroup":{"ref":10},"textCurrentAmount":{"ref":7})"));
        WriteFile(assets / "templates/sale.prefab.json", ViewTemplate("MerchantUIItemPlayer", PRICE + AMOUNT));
        const std::string containerFields =
            R"("scrollContainer":{"ref":11},"scrollPlayer":{"ref":21},"itemUIPrefabContainer":{"asset":"templates/box.prefab.json"},"itemUIPrefabPlayer":{"asset":"templates/held.prefab.json"})";
        const std::string merchantFields =
            R"("scrollMerchant":{"ref":11},"scrollPlayer":{"ref":21},"textTitle":{"ref":31},"itemUIPrefabSeller":{"asset":"templates/ware.prefab.json"},"itemUIPrefabPlayer":{"asset":"templates/sale.prefab.json"})";
        WriteFile(assets / "Resources/Orvane/Inventory/ContainerUI.prefab.json",
              WindowTemplate("ContainerUIManager", containerFields));
        WriteFile(assets / "Resources/Orvane/Inventory/MerchantUI.prefab.json",
              WindowTemplate("MerchantUIManager", merchantFields));
        // No fields and no child objects: these two templates load as windows but have no root to
        // show.
        WriteFile(assets / "Resources/Orvane/Inventory/RootlessContainer.prefab.json",
              WindowTemplate("ContainerUIManager", "", false));
        WriteFile(assets / "Resources/Orvane/Inventory/RootlessMerchant.prefab.json",
              WindowTemplate("MerchantUIManager", "", false));
        // The gem has uuid 1, base price 15 and a stack limit of 99; the bolt has uuid 2, base
        // price 7 and a stack limit of 3. Their different type bits let the filter test tell them
        // apart.
        gem = AddItem({1, 15, 99, 0, TypeBit(1)});
        bolt = AddItem({2, 7, 3, 0, TypeBit(2)});
    }
    ~WindowsTest() override {
        ContainerUIManager::ResetStaticState();
        MerchantUIManager::ResetStaticState();
    }
    // The initial entries are filled in before the step, so they are in place when the new
    // container first runs; callers can open the returned box at once.
    Container* MakeBox(const std::vector<std::pair<Item*, int>>& init) {
        Container* box = engine::GameObject::Create("Chest")->AddComponent<Container>();
        for (const auto& [item, amount] : init) box->initItems.push_back({ItemHolder{item}, amount});
        Step();
        return box;
    }
    static engine::GameObject* Template(const std::string& path) {
        // A failed load is reported with EXPECT because GoogleTest's ASSERT macros cannot be used
        // in a function that returns a value. The caller then gets null.
        engine::GameObject* found = engine::Resources::Load<engine::GameObject>(path);
        EXPECT_NE(found, nullptr) << path;
        return found;
    }
    // Turns views into comparable text by uuid. The amount is added only while its wrap is active:
    // two gems read "item1 x2" and a single bolt reads "item2". A dead view or one without a name
    // text reads "?".
    template <class View> static std::map<int, std::string> Shown(const std::map<int, engine::Ref<View>>& views) {
        std::map<int, std::string> out;
        for (const auto& [uuid, view] : views) {
            const View* v = view.Get();
            std::string text = v && v->textName ? v->textName->text : "?";
            if (v && v->wrapAmount && v->wrapAmount->activeSelf() && v->textAmount) text += " x" + v->textAmount->text;
            out[uuid] = text;
        }
        return out;
    }
    // Gives the value the layer is heading for, not the current one, so a gradual change does not
    // affect the result. No manager or no entry for the layer counts as normal speed, 1.
    static float Layer(int layer) {
        auto* time = Orvane::Core::TimeManager::Existing();
        if (!time || !time->timeScales.count(layer)) return 1;
        return time->timeScales.at(layer).to;
    }
    Item *gem = nullptr, *bolt = nullptr;
};

TEST_F(WindowsTest, ContainerWindowMovesOneUnitPerClickBothWays) {
    database->inventorySettings.pauseTimeOnUI = true;
    InventoryManager* inventory = Manager();
    inventory->AddItemToInventory(2, 3);  // a full stack of bolts
    Container* box = MakeBox({{gem, 2}, {bolt, 1}});
    ContainerUIManager::OpenContainer(box);
    ContainerUIManager* window = ContainerUIManager::Instance();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(ContainerUIManager::IsContainerOpen());
    EXPECT_EQ(Layer(ContainerUIManager::TIME_LAYER), 0);
    // The single bolt has no "x1" because its amount wrap is hidden, while the two gems show
    // theirs.
    EXPECT_EQ(Shown(window->containerItems), (std::map<int, std::string>{{1, "item1 x2"}, {2, "item2"}}));
    EXPECT_EQ(Shown(window->playerItems), (std::map<int, std::string>{{2, "item2 x3"}}));

    std::vector<std::string> seen;
    // The listeners are added after the opening, so the record holds what the clicks cause and
    // nothing from the first fill.
    window->onRemove.AddListener([&](int id) { seen.push_back("remove " + std::to_string(id)); });
    window->onAdd.AddListener([&](int id) { seen.push_back("add " + std::to_string(id)); });
    window->containerItems.at(2)->OnClickButton();  // the player's stack is full: refused
    // A refused move raises neither event and takes nothing out of the box.
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(box->GetAmount(2), 1);
    window->containerItems.at(1)->OnClickButton();
    // The view is looked up again for this click. The gems go from 2 to 1 to 0, and after that
    // at(1) would throw because the entry is gone.
    window->containerItems.at(1)->OnClickButton();  // the last unit: its view goes at the refresh
    EXPECT_EQ(window->containerItems.count(1), 0u);
    EXPECT_EQ(inventory->GetInventoryAmountOfItem(1), 2);
    // One bolt goes back to the box: the player's stack drops from 3 to 2 and the box rises from 1
    // to 2. Moves out of the box raise onRemove, moves into it onAdd.
    window->playerItems.at(2)->OnClickButton();
    EXPECT_EQ(seen, (std::vector<std::string>{"remove 1", "remove 1", "add 2"}));
    EXPECT_EQ(Shown(window->containerItems), (std::map<int, std::string>{{2, "item2 x2"}}));
    EXPECT_EQ(Shown(window->playerItems), (std::map<int, std::string>{{1, "item1 x2"}, {2, "item2 x2"}}));

    // Type filter on the player side only.
    window->ChangePlayerTypes(TypeBit(1));
    // The gem carries type bit 1 and the bolt type bit 2, so the bolt's view goes although the
    // player still holds two.
    EXPECT_EQ(Shown(window->playerItems), (std::map<int, std::string>{{1, "item1 x2"}}));
    window->ChangePlayerTypes(0);
    // A mask of 0 matches no type; it does not mean that the filter is off.
    EXPECT_TRUE(window->playerItems.empty());
    EXPECT_EQ(window->containerItems.size(), 1u);

    // A load replacing the entries leaves no stale amount in the views.
    box->OnLoad(box->GetSaveDataType().Read(R"({"items":{"keys":[2],"values":[{"uuid":2,"amount":9}]}})"));
    // The load changes the amount from 2 to 9 under a uuid that already has a view, so the refresh
    // has to read the new entry and not one remembered from before.
    window->UpdateItems();
    EXPECT_EQ(Shown(window->containerItems), (std::map<int, std::string>{{2, "item2 x9"}}));

    ContainerUIManager::CloseContainer();
    EXPECT_FALSE(ContainerUIManager::IsContainerOpen());
    // Closing must bring the layer back to 1, or the game would stay paused with no window on
    // screen.
    EXPECT_EQ(Layer(ContainerUIManager::TIME_LAYER), 1);
    EXPECT_FALSE(window->containerRoot->activeSelf());
    // Closed: the container's events no longer refresh the window.
    box->AddItem(1, 4);
    // The box now holds four gems, yet the closed window has gained no view for them.
    EXPECT_EQ(window->containerItems.count(1), 0u);
    // Reused on the next open.
    ContainerUIManager::OpenContainer(MakeBox({{gem, 1}}));
    // The same window object serves a different box, and the bolt view left from the first box
    // must be gone from its list.
    EXPECT_EQ(ContainerUIManager::Instance(), window);
    EXPECT_EQ(Shown(window->containerItems), (std::map<int, std::string>{{1, "item1"}}));
}

TEST_F(WindowsTest, WindowsThatCannotShowNeitherOpenNorPause) {
    database->inventorySettings.pauseTimeOnUI = true;
    Manager();
    // No root: the error on every open, nothing open, no layer left at 0.
    database->inventorySettings.containerUIPrefab = Template("Orvane/Inventory/RootlessContainer");
    database->inventorySettings.merchantUIPrefab = Template("Orvane/Inventory/RootlessMerchant");
    Container* box = MakeBox({{gem, 1}});
    Merchant* shop = MakeMerchant(1, 0.8f);
    // The second pass shows that a failed open leaves nothing behind that would silence the error
    // or let the window count as open.
    for (int i = 0; i < 2; ++i) {
        ContainerUIManager::OpenContainer(box);
        MerchantUIManager::OpenMerchant(shop);
    }
    EXPECT_EQ(Errors(ContainerUIManager::ERR_NO_ROOT), 2);
    EXPECT_EQ(Errors(MerchantUIManager::ERR_NO_ROOT), 2);
    EXPECT_FALSE(ContainerUIManager::IsContainerOpen());
    EXPECT_FALSE(MerchantUIManager::IsMerchantOpen());
    // Pausing is switched on in this test, so a layer set to 0 before the root was checked would
    // show up here; with no window open, nothing would ever set it back.
    EXPECT_EQ(Layer(ContainerUIManager::TIME_LAYER), 1);
    EXPECT_EQ(Layer(MerchantUIManager::TIME_LAYER), 1);
}

TEST_F(WindowsTest, NoTemplateOpensNothingAndLogsOnce) {
    // The fixture's constructor has already written both templates, so they are removed before
    // anything tries to load them.
    fs::remove(folder.path() / "assets/Resources/Orvane/Inventory/ContainerUI.prefab.json");
    fs::remove(folder.path() / "assets/Resources/Orvane/Inventory/MerchantUI.prefab.json");
    Container* box = MakeBox({{gem, 1}});
    Merchant* shop = MakeMerchant(1, 0.8f);
    // Three attempts per window must leave one message each, unlike the missing root, which is
    // reported on each open.
    for (int i = 0; i < 3; ++i) {
        ContainerUIManager::OpenContainer(box);
        MerchantUIManager::OpenMerchant(shop);
    }
    // These lookups come before the errors are counted, so they must not log the missing template
    // again either.
    EXPECT_EQ(ContainerUIManager::Instance(), nullptr);
    EXPECT_EQ(MerchantUIManager::Instance(), nullptr);
    EXPECT_EQ(Errors(ContainerUIManager::ERR_NO_TEMPLATE), 1);
    EXPECT_EQ(Errors(MerchantUIManager::ERR_NO_TEMPLATE), 1);
    // The menu step without a merchant does nothing.
    auto* menu = engine::GameObject::Create("Menu")->AddComponent<ActionMerchantMenu>();
    // The step still returns true, and the unchanged error count below shows that it never tried
    // to create a window.
    EXPECT_TRUE(menu->InstantExecute(nullptr, {}, 0));
    EXPECT_EQ(Errors(MerchantUIManager::ERR_NO_TEMPLATE), 1);
}

TEST_F(WindowsTest, ShopViewsShowPricesStockAndBuyUntilEmpty) {
    bolt->maxStack = 99;  // the stock, not the stack, must stop the purchases
    InventoryManager* inventory = Manager();
    // The first factor scales what the player pays and the second what the player receives, both
    // rounded down: 0.5 x 15 = 7.5 gives 7, and 0.8 x 7 = 5.6 gives 5.
    Merchant* shop = MakeMerchant(0.5f, 0.8f);
    shop->uuid = "smith";
    shop->title = Orvane::Localization::LocString("The Smith");
    // The flag says whether the stock is limited, so the first gem's 10 has no effect. The second
    // gem repeats a uuid and the last ware has no item; neither gets a view, which leaves two.
    shop->warehouse.wares = {
        {ItemHolder{gem}, false, 10}, {ItemHolder{bolt}, true, 10}, {ItemHolder{gem}, true, 1}, {}};
    // 14 covers the gem's shown price of 7 but not its base price of 15, so its view starts
    // disabled. Selling one bolt for 5 brings 19 and enables it.
    inventory->SetCurrency(14);
    inventory->AddItemToInventory(2, 1);

    auto* menu = engine::GameObject::Create("Menu")->AddComponent<ActionMerchantMenu>();
    menu->merchant = shop;
    menu->InstantExecute(nullptr, {}, 0);
    MerchantUIManager* window = MerchantUIManager::Instance();
    ASSERT_NE(window, nullptr);
    auto* isOpen = menu->gameObject()->AddComponent<ConditionMerchantUI>();
    EXPECT_TRUE(isOpen->Check(nullptr));
    EXPECT_EQ(window->textTitle->text, "The Smith");
    ASSERT_EQ(window->merchantItems.size(), 2u) << "a second ware of one item gets no view";
    // These pointers are used again after a sale and many purchases, so the refreshes must update
    // the existing ware views and not replace them.
    MerchantUIItemSeller* gemView = window->merchantItems.at(1).Get();
    MerchantUIItemSeller* boltView = window->merchantItems.at(2).Get();
    EXPECT_EQ(gemView->textPrice->text, "7");  // floor(0.5 x 15)
    EXPECT_FALSE(gemView->canvasGroup->interactable) << "14 is less than the base price 15";
    EXPECT_FALSE(gemView->wrapAmount->activeSelf()) << "unlimited";
    EXPECT_TRUE(boltView->wrapAmount->activeSelf());
    EXPECT_EQ(boltView->textCurrentAmount->text, "10");
    MerchantUIItemPlayer* sale = window->playerItems.at(2).Get();
    EXPECT_EQ(sale->textPrice->text, "5");  // floor(0.8 x 7)

    std::vector<std::string> seen;
    // Four events write to one list, so the order across them can be checked. The capture copies
    // each name, because the loop's own binding is gone by the time a listener runs.
    for (auto [event, name] : {std::pair{&window->onBuy, "buy"},
                               {&window->onCantBuy, "cantbuy"},
                               {&window->onSell, "sell"},
                               {&window->onCantSell, "cantsell"}})
        event->AddListener(
            [&seen, name = std::string(name)](int id) { seen.push_back(name + " " + std::to_string(id)); });
    sale->OnClickButton();  // sold for 5: 19 now, and its view goes with the last unit
    EXPECT_EQ(inventory->GetCurrency(), 19);
    EXPECT_EQ(window->playerItems.count(2), 0u);
    EXPECT_TRUE(gemView->canvasGroup->interactable) << "the currency change refreshed the ware views";
    // Enough money for far more than ten bolts, so that the stock is what ends the purchases.
    inventory->SetCurrency(1000);
    // Ten clicks empty the stock of 10 and the eleventh is refused with onCantBuy. The method is
    // called directly, so the disabled canvas group does not hold back that last click.
    for (int i = 0; i < 11; ++i) boltView->OnClickButton();
    EXPECT_EQ(boltView->textCurrentAmount->text, "0");
    EXPECT_FALSE(boltView->canvasGroup->interactable);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "buy 2"), 10);
    EXPECT_EQ(seen.back(), "cantbuy 2");
    // The sale came before the purchases, so it is still the first entry.
    EXPECT_EQ(seen.front(), "sell 2");

    menu->actionType = ActionMerchantMenu::ACTION_TYPE::Close;
    menu->InstantExecute(nullptr, {}, 0);
    EXPECT_FALSE(isOpen->Check(nullptr));
    // The same component now tests for the opposite state, so both answers are checked against one
    // closed window.
    isOpen->merchant = ConditionMerchantUI::State::IsClosed;
    EXPECT_TRUE(isOpen->Check(nullptr));
}

TEST_F(WindowsTest, ARootWithAnAnimatorIsShownThroughItsStateBool) {
    Manager();
    Container* box = MakeBox({{gem, 1}});
    ContainerUIManager::OpenContainer(box);
    ContainerUIManager* window = ContainerUIManager::Instance();
    ASSERT_NE(window, nullptr);
    // Closed first, so that the animator is swapped in while the window is hidden and the next
    // opening goes through it from the start.
    ContainerUIManager::CloseContainer();
    // An animator added to the root takes over from showing and hiding the object.
    auto* animator = window->containerRoot->AddComponent<engine::Animator>();
    window->containerAnimator = animator;
    // Made active by hand, because with an animator set the window no longer does this itself. The
    // final check then shows that closing leaves the root as it was.
    window->containerRoot->SetActive(true);
    ContainerUIManager::OpenContainer(box);
    EXPECT_TRUE(window->isOpen);
    ContainerUIManager::CloseContainer();
    EXPECT_FALSE(window->isOpen);
    EXPECT_TRUE(window->containerRoot->activeSelf()) << "the animation hides the root, not the window";
}

TEST_F(WindowsTest, ContainerWindowStepsAndTest) {
    Manager();
    Container* box = MakeBox({{gem, 1}});
    auto* step = box->gameObject()->AddComponent<ActionContainerUI>();
    auto* test = box->gameObject()->AddComponent<ConditionContainerUI>();
    engine::GameObject* plain = engine::GameObject::Create("Plain");
    // The step looks for the container on the invoker it is given, not on its own object, which
    // does have one. The null instance below shows that no window was even created.
    step->InstantExecute(plain, {}, 0);  // no container on the invoker: nothing
    EXPECT_EQ(ContainerUIManager::Instance(), nullptr);
    step->InstantExecute(box->gameObject(), {}, 0);
    EXPECT_TRUE(test->Check(nullptr));
    // From here the same step closes, and it is tried first with an invoker that has no container,
    // which must leave the window open.
    step->action = ActionContainerUI::Action::Close;
    step->InstantExecute(plain, {}, 0);  // Close needs a container too
    EXPECT_TRUE(ContainerUIManager::IsContainerOpen());
    step->InstantExecute(box->gameObject(), {}, 0);
    // With the state switched, the test holds only if the second Close, run with the box as
    // invoker, took effect.
    test->container = ConditionContainerUI::State::IsClosed;
    EXPECT_TRUE(test->Check(nullptr));
}

}  // namespace
