// The three default windows drawn over a small scene and compared with committed golden images:
// the chest, the shop and the inventory (with worn items). BUSDEFENSE_UPDATE_GOLDEN=1 draws them
// again.
#include <gtest/gtest.h>

#include <memory>

#include "engine/assets/build_list.h"
#include "engine/assets/player_prefs.h"
#include "engine/core/scene.h"
#include "engine/serialization/asset_registry.h"
#include "framework/inventory/container.h"
#include "framework/inventory/inventory_manager.h"
#include "framework/inventory/merchant.h"
#include "framework/inventory_ui/container_ui.h"
#include "framework/inventory_ui/inventory_ui.h"
#include "framework/inventory_ui/merchant_ui.h"
#include "framework/saves/save_load_manager.h"
#include "tests/engine/render/render_fixture.h"
#include "tests/support/temp_folder.h"

namespace {

using namespace Orvane::Inventory;

// Loads one scene and gives the player the same 75 currency and four kinds of item before each
// test, so the three pictures differ by the window opened and, for the inventory, the items worn.
class WindowsGolden : public render_test::RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        // A skip raised in the base SetUp returns from that function alone, so without this check
        // the setup below would still run for a skipped test.
        if (IsSkipped()) return;
        goldenFolder = "tests/framework/inventory_ui/golden";
        // The golden images are compared at this size, so changing it means drawing them again.
        surface->Resize(640, 360);
        folder = std::make_unique<testing_support::TempFolder>("inventory-golden");
        engine::PlayerPrefs::Open(folder->path());
        // Static state outlives a test within one process, so it is cleared before the scene loads
        // as well as in TearDown.
        Orvane::Core::SaveLoadManager::ResetStaticState();
        ResetWindows();
        list = std::make_shared<engine::BuildList>();
        list->AddFile("windows_golden", "tests/framework/inventory_ui/windows_golden.scene.json");
        engine::SceneManager::SetSource(list);
        ASSERT_TRUE(engine.LoadSceneNow("windows_golden"));
        engine.Step(0.02);
        InventoryManager* inventory = InventoryManager::Instance();
        inventory->SetCurrency(75);
        inventory->AddItemToInventory(101, 3);
        inventory->AddItemToInventory(102, 1);
        inventory->AddItemToInventory(103, 1);
        inventory->AddItemToInventory(104, 1);
    }
    // GoogleTest runs this after a skipped SetUp too, when folder is still null; resetting a null
    // pointer does nothing. The preferences are closed before the folder they were opened on is
    // released.
    void TearDown() override {
        engine::SceneManager::SetSource(nullptr);
        engine::PlayerPrefs::Close();
        Orvane::Core::SaveLoadManager::ResetStaticState();
        ResetWindows();
        folder.reset();
        RenderTest::TearDown();
    }
    static void ResetWindows() {
        ContainerUIManager::ResetStaticState();
        MerchantUIManager::ResetStaticState();
        InventoryUIManager::ResetStaticState();
    }
    // Runs five steps of 0.02, a tenth of a second of engine time, between opening a window and
    // drawing it.
    void Settle() {
        for (int i = 0; i < 5; ++i) engine.Step(0.02);
    }

    std::unique_ptr<testing_support::TempFolder> folder;
    std::shared_ptr<engine::BuildList> list;
};

TEST_F(WindowsGolden, ChestWindow) {
    Container* chest = engine::FindObjectOfType<Container>();
    ASSERT_NE(chest, nullptr);
    ContainerUIManager::OpenContainer(chest);
    ASSERT_TRUE(ContainerUIManager::IsContainerOpen());
    Settle();
    ExpectMatchesGolden(Draw(), "chest");
}

TEST_F(WindowsGolden, ShopWindow) {
    std::string error;
    // A failed load and an asset of another type both end as null here, and the assertion below
    // then prints the loader's error.
    auto* mechanic = dynamic_cast<Merchant*>(
        engine::AssetRegistry::Load("inventory/mechanic.asset.json", Merchant::StaticType(), error));
    ASSERT_NE(mechanic, nullptr) << error;
    MerchantUIManager::OpenMerchant(mechanic);
    ASSERT_TRUE(MerchantUIManager::IsMerchantOpen());
    Settle();
    ExpectMatchesGolden(Draw(), "shop");
}

TEST_F(WindowsGolden, InventoryWindowWithWornItems) {
    InventoryManager* inventory = InventoryManager::Instance();
    engine::GameObject* player = InventoryManager::GetPlayer();
    // Items 103 and 104 come from SetUp. Both must be worn before the window opens, or the picture
    // would be compared without them.
    ASSERT_TRUE(inventory->Equip(player, 103, 0));
    ASSERT_TRUE(inventory->Equip(player, 104, 1));
    InventoryUIManager::OpenInventory();
    ASSERT_TRUE(InventoryUIManager::IsInventoryOpen());
    Settle();
    ExpectMatchesGolden(Draw(), "inventory");
}

}  // namespace
