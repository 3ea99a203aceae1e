// The shared fixtures of the inventory tests.
#include "tests/framework/inventory/inventory_fixtures.h"

#include <fstream>

#include "engine/assets/player_prefs.h"
#include "engine/serialization/asset_registry.h"
#include "engine/serialization/scene_file.h"
#include "framework/catalogue/core_conditions.h"
#include "framework/core/databases.h"
#include "framework/core/hooks.h"
#include "framework/saves/save_load_manager.h"

namespace inventory_fixtures {

using namespace Orvane::Inventory;

namespace {

// Gives a test a scratch world for the inventory and puts the process-wide state back afterwards.
// The constructor points the asset root at a temporary folder, writes small templates there and
// empties the shared database; the destructor reverses this. Tests fill the catalogue with the Add
// functions and then call Manager(), which hooks the event recorder to the singleton. The object
// ids written in the templates are the ones the lookup functions ask for, so both must change
// together.
std::string LoggingTemplate(const std::string& name) {
    return R"({"format":"busdefense-scene/1","objects":[{"id":1,"name":")" + name +
           R"(","components":[{"type":"Actions","id":2,"actionsList":{"type":"IActionsList","id":3,"actions":[
             {"type":"ActionDebugMessage","message":")" +
           name + R"("},{"type":"ActionDebugName"}]}}]}]})";
}

}  // namespace

// The folders come first because an output stream does not create them. The stream is a temporary,
// so the file is closed when the statement ends and can be read by the next one.
void InventoryTest::WriteFile(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

// Adds each comparison as 0 or 1, so a message counts once even if it contains the text several
// times.
int InventoryTest::Errors(std::string_view text) const {
    int n = 0;
    for (const std::string& m : log.Messages(engine::LogType::Error)) n += m.find(text) != std::string::npos;
    return n;
}

InventoryTest::InventoryTest() {
    previousRoot_ = engine::AssetRegistry::Root();
    // Template paths such as "templates/use.prefab.json" are resolved against this root, which is
    // why the files below are written under assets.
    engine::AssetRegistry::SetRoot(folder.path() / "assets");
    // The default provider: saves go into the preference store.
    WriteFile(folder.path() / "assets/Resources/Orvane/provider.orvane.default.asset.json",
              R"({"format": "busdefense-asset/1", "type": "Orvane.Core.DataProviderDefault"})");
    // These four names are the valid arguments of LoggingList; each serves as file name, object
    // name and logged message.
    for (const char* name : {"use", "equip", "unequip", "craft"})
        WriteFile(folder.path() / "assets/templates" / (std::string(name) + ".prefab.json"), LoggingTemplate(name));
    // The list sits directly on the object, with no Actions component around it, for the test of a
    // list that cannot be run.
    WriteFile(folder.path() / "assets/templates/bare.prefab.json",
              R"({"format":"busdefense-scene/1","objects":[{"id":1,"name":"Bare","components":[
                  {"type":"IActionsList","id":2,"actions":[{"type":"ActionDebugMessage","message":"bare"}]}]}]})");
    WriteFile(folder.path() / "assets/templates/conditions.prefab.json",
              R"({"format":"busdefense-scene/1","objects":[{"id":1,"name":"Conditions","components":[
                  {"type":"IConditionsList","id":2,"conditions":[{"type":"ConditionSimple","id":3}]}]}]})");

    Orvane::Core::SaveLoadManager::ResetStaticState();
    engine::PlayerPrefs::Open(folder.path());
    engine.AddPhaseHook(engine::FramePhase::FrameEnd, [] { engine::PlayerPrefs::EndFrame(); });

    // Loads restore no scenes here: the tests' scenes are made in code.
    previousSaveScenes_ = Orvane::Core::DatabaseGeneral::Load()->saveScenes;
    // The setting belongs to a shared object, so the old value was saved above for the destructor
    // to restore.
    Orvane::Core::DatabaseGeneral::Load()->saveScenes = false;
    // The process-wide default database, emptied for this test.
    database = DatabaseInventory::Load();
    database->inventoryCatalogue = DatabaseInventory::InventoryCatalogue();
    database->inventorySettings = DatabaseInventory::InventorySettings();
    // Static, so a value left by an earlier test would otherwise carry over into this one.
    InventoryManager::INVENTORY = nullptr;
}

// The catalogue is emptied in the body, before the members go, so its entries are dropped while
// assets_ still holds the items. The store closes before the base class and its temporary folder
// are torn down.
InventoryTest::~InventoryTest() {
    database->inventoryCatalogue = DatabaseInventory::InventoryCatalogue();
    database->inventorySettings = DatabaseInventory::InventorySettings();
    InventoryManager::INVENTORY = nullptr;
    Orvane::Core::SaveLoadManager::ResetStaticState();
    Orvane::Core::DatabaseGeneral::Load()->saveScenes = previousSaveScenes_;
    engine::PlayerPrefs::Close();
    engine::AssetRegistry::SetRoot(previousRoot_);
}

Item* InventoryTest::AddItem(const ItemSpec& spec) {
    engine::ObjectPtr<Item> item(new Item());
    item->name = "item" + std::to_string(spec.uuid);
    item->uuid = spec.uuid;
    item->itemName.content = item->name;
    item->price = spec.price;
    item->maxStack = spec.maxStack;
    item->weight = spec.weight;
    item->itemTypes = spec.itemTypes;
    database->inventoryCatalogue.items.emplace_back(item.get());
    // Holds the item for the life of the fixture, so the returned pointer stays valid even after a
    // test replaces the catalogue.
    assets_.emplace_back(item);
    return item.get();
}

// Both sides may be the same item. The action list and the removal flag keep their defaults until
// the caller sets them.
Recipe* InventoryTest::AddRecipe(Item* a, int amountA, Item* b, int amountB) {
    engine::ObjectPtr<Recipe> recipe(new Recipe());
    recipe->name = "recipe";
    recipe->itemToCombineA.item = a;
    recipe->amountA = amountA;
    recipe->itemToCombineB.item = b;
    recipe->amountB = amountB;
    database->inventoryCatalogue.recipes.emplace_back(recipe.get());
    assets_.emplace_back(recipe);
    return recipe.get();
}

// A merchant goes into no catalogue; tests pass it straight to the buy and sell calls. The
// percentages are fractions, so 0.5 means half price.
Merchant* InventoryTest::MakeMerchant(float purchasePercent, float sellPercent) {
    engine::ObjectPtr<Merchant> merchant(new Merchant());
    merchant->purchasePercent.value = purchasePercent;
    merchant->sellPercent.value = sellPercent;
    assets_.emplace_back(merchant);
    return merchant.get();
}

// Id 3 is the list nested in the Actions component with id 2. A failed lookup fails the test and
// returns null, since the cast of a null pointer is null.
Orvane::Core::IActionsList* InventoryTest::LoggingList(const std::string& name) {
    std::string error;
    engine::Object* found = engine::ResolveTemplateMember("templates/" + name + ".prefab.json", 3,
                                                          Orvane::Core::IActionsList::StaticType(), error);
    EXPECT_NE(found, nullptr) << error;
    return dynamic_cast<Orvane::Core::IActionsList*>(found);
}

Orvane::Core::IConditionsList* InventoryTest::ConditionList() {
    std::string error;
    engine::Object* found = engine::ResolveTemplateMember("templates/conditions.prefab.json", 2,
                                                          Orvane::Core::IConditionsList::StaticType(), error);
    EXPECT_NE(found, nullptr) << error;
    return dynamic_cast<Orvane::Core::IConditionsList*>(found);
}

// Returns a reference into the template's own condition, so a write changes the result for the
// items that use ConditionList() and lasts until the next write. The template must resolve,
// because the cast result is used unchecked.
bool& InventoryTest::ConditionHolds() {
    std::string error;
    engine::Object* found = engine::ResolveTemplateMember("templates/conditions.prefab.json", 3,
                                                          Orvane::Core::ConditionSimple::StaticType(), error);
    return dynamic_cast<Orvane::Core::ConditionSimple*>(found)->satisfied;
}

InventoryManager* InventoryTest::Manager() {
    // Listeners are attached on the first call alone; attaching them again would record each event
    // twice.
    if (manager_) return manager_;
    manager_ = InventoryManager::Instance();
    manager_->eventChangePlayerInventory.AddListener([this] { events.push_back("inventory"); });
    manager_->eventChangePlayerCurrency.AddListener([this] { events.push_back("currency"); });
    manager_->eventOnEquip.AddListener([this](engine::GameObject* who, int uuid) {
        events.push_back("equip " + who->name + " " + std::to_string(uuid));
    });
    manager_->eventOnUnequip.AddListener([this](engine::GameObject* who, int uuid) {
        events.push_back("unequip " + who->name + " " + std::to_string(uuid));
    });
    return manager_;
}

InventoryManager* InventoryTest::FreshManager() {
    // Destroyed at once rather than at the end of the frame, because Manager() asks for a new
    // instance a few lines below.
    if (manager_ && manager_->gameObject()) engine::Object::DestroyImmediate(manager_->gameObject());
    manager_ = nullptr;
    // A test may have destroyed a character itself; its reference then gives null and is skipped.
    for (const auto& character : characters_)
        if (engine::GameObject* go = character.Get()) engine::Object::DestroyImmediate(go);
    characters_.clear();
    // Cleared after the destruction, so anything recorded or logged by it is dropped too.
    events.clear();
    log.Clear();
    return Manager();
}

// Passing false leaves the equipment out, for tests of what happens when it is missing.
engine::GameObject* InventoryTest::MakePlayer(bool withEquipment) {
    engine::GameObject* player = engine::GameObject::Create("Player");
    characters_.emplace_back(player);
    player->AddComponent<Orvane::Core::HookPlayer>();
    if (withEquipment) player->AddComponent<PlayerEquipment>();
    return player;
}

engine::GameObject* InventoryTest::MakeCharacter(const std::string& name) {
    engine::GameObject* character = engine::GameObject::Create(name);
    characters_.emplace_back(character);
    character->AddComponent<CharacterEquipment>();
    return character;
}

}  // namespace inventory_fixtures
