// The player's inventory: items, currency, weight, recipes, buying and selling, the equipment
// facade and the inventory's save record.
#include "framework/inventory/inventory_manager.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <unordered_set>

#include "engine/core/debug.h"
#include "engine/core/format.h"
#include "engine/core/transform.h"
#include "framework/core/hooks.h"
#include "framework/inventory/character_equipment.h"
#include "framework/inventory/template_runs.h"
#include "framework/saves/save_load_manager.h"

namespace Orvane::Inventory {

// Keeps the player's units, currency and cached weight in one playerInventory value and changes
// them through methods that announce the result by events. Prepare must run first: it fills the
// item and recipe tables that the other operations look uuids up in, then registers with the save
// manager. Buying, selling, consuming and crafting are built on the same add and subtract methods,
// so stack limits, weight and worn items are handled there. Equipment stays on the target's own
// component; the methods here check, delegate and fire events. Saving flattens the inventory into
// two parallel arrays, and loading rebuilds it from them.
ENGINE_DEFINE_TYPE(InventoryManager, "Orvane.Inventory.InventoryManager") {
    type.Method("AddCurrency", &InventoryManager::AddCurrency);
    type.Method("SubstractCurrency", &InventoryManager::SubstractCurrency);
    type.Method("SetCurrency", &InventoryManager::SetCurrency);
}

namespace {

// Narrows by saturation instead of wrapping: 3,000,000,000 becomes 2,147,483,647.
int ClampToInt(int64_t value) {
    return static_cast<int>(
        std::clamp<int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// floor(factor x units x price), the product of the integers taken as a 32-bit float first.
int ScaledPrice(float factor, int64_t units, int price) {
    // The integers are multiplied in 64 bits, so large amounts do not overflow, but the float
    // keeps only 24 significant bits: 16,777,217 becomes 16,777,216. With factor 0.5, 3 units and
    // price 5, the base is 15 and the result is 7.5 floored to 7.
    const float base = static_cast<float>(units * static_cast<int64_t>(price));
    const double scaled = std::floor(static_cast<double>(factor * base));
    // Casting NaN or infinity to an integer is undefined, so such a result counts as 0. The clamp
    // on the next line likewise keeps the value inside the 64-bit range before the cast.
    if (!std::isfinite(scaled)) return 0;
    return ClampToInt(static_cast<int64_t>(std::clamp(scaled, -9.0e18, 9.0e18)));
}

// Without an object the pose is the origin with no rotation, so action lists can still be started
// when there is no player.
void PoseOf(engine::GameObject* go, engine::Vector3& position, engine::Quaternion& rotation) {
    position = engine::Vector3::zero;
    rotation = engine::Quaternion::identity;
    if (!go) return;
    position = go->transform()->position();
    rotation = go->transform()->rotation();
}

}  // namespace

// Stores the reloaded asset back in INVENTORY, so the load is repeated only after the reference
// has gone empty again.
DatabaseInventory& InventoryManager::Database() {
    if (DatabaseInventory* kept = INVENTORY.Get()) return *kept;
    DatabaseInventory* database = DatabaseInventory::Load();
    INVENTORY = database;
    return *database;
}

engine::GameObject* InventoryManager::GetPlayer() {
    Orvane::Core::HookPlayer* hook = Orvane::Core::HookPlayer::Instance();
    return hook ? hook->gameObject() : nullptr;
}

// ---- creation -----------------------------------------------------------------------------

void InventoryManager::Awake() { Prepare(); }

void InventoryManager::OnCreate() { Prepare(); }

// Reached from both Awake and OnCreate; whichever comes first does the work and the flag turns the
// other into a no-op. The tables and the empty inventory are set up before the save manager
// receives this object, so data loaded from then on is not overwritten here.
void InventoryManager::Prepare() {
    if (prepared_) return;
    prepared_ = true;
    DatabaseInventory* database = DatabaseInventory::Load();
    if (!INVENTORY) INVENTORY = database;
    // Listeners attached to these two events before this point are lost, while eventOnEquip and
    // eventOnUnequip keep theirs.
    eventChangePlayerInventory.RemoveAllListeners();
    eventChangePlayerCurrency.RemoveAllListeners();
    BuildTables(*database);
    playerInventory = PlayerInventory();

    if (Orvane::Core::SaveLoadManager* saves = Orvane::Core::SaveLoadManager::Instance()) {
        saves->Initialize(this, Orvane::Core::SaveLoadManager::Normal, false);
        saves->eventOnChangeProfile.AddListener(this, "inventory",
                                                [this](int previous, int next) { OnChangeProfile(previous, next); });
    }
}

void InventoryManager::BuildTables(DatabaseInventory& database) {
    itemsCatalogue.clear();
    recipes.clear();
    // Authored data may hold gaps and repeats: gaps are skipped, the first of a uuid or pair wins.
    std::unordered_set<int> reported;
    for (const engine::Ref<Item>& ref : database.inventoryCatalogue.items) {
        Item* item = ref.Get();
        if (!item) continue;
        // emplace leaves an existing entry alone, and the reported set limits the warning to one
        // per uuid: of three items with uuid 7, the first is kept, the second is logged and the
        // third is skipped silently.
        if (!itemsCatalogue.emplace(item->uuid, ref).second && reported.insert(item->uuid).second)
            engine::Debug::LogWarning(
                engine::Format("Duplicated item UUID {0} in item catalogue: '{1}' is ignored", item->uuid, item->name),
                item);
    }
    std::unordered_set<Recipe::Key, Recipe::Key::Hash> reportedPairs;
    for (const engine::Ref<Recipe>& ref : database.inventoryCatalogue.recipes) {
        Recipe* recipe = ref.Get();
        if (!recipe) continue;
        const Item* a = recipe->itemToCombineA.item.Get();
        const Item* b = recipe->itemToCombineB.item.Get();
        // The key is made from both ingredients' uuids, so a recipe missing either one cannot be
        // filed.
        if (!a || !b) {
            engine::Debug::LogWarning(engine::Format("Recipe '{0}' lacks an ingredient and is ignored", recipe->name),
                                      recipe);
            continue;
        }
        const Recipe::Key key(a->uuid, b->uuid);
        if (!recipes.emplace(key, ref).second && reportedPairs.insert(key).second)
            engine::Debug::LogWarning(engine::Format("Duplicated recipe for items {0} and {1}: '{2}' is ignored",
                                                     a->uuid, b->uuid, recipe->name),
                                      recipe);
    }
}

// Ends this manager with the profile it belonged to; the two profile numbers play no part. The
// listener captured this object, so it is removed, under the name used in Prepare, before the
// object is destroyed.
void InventoryManager::OnChangeProfile(int, int) {
    if (Orvane::Core::SaveLoadManager* saves = Orvane::Core::SaveLoadManager::Existing())
        saves->eventOnChangeProfile.RemoveListener(this, "inventory");
    if (engine::GameObject* go = gameObject()) engine::Object::Destroy(go);
}

// None means either an unknown uuid or a table entry whose reference no longer resolves, so
// callers have to test the result in both cases.
Item* InventoryManager::GetItem(int uuid) const {
    auto it = itemsCatalogue.find(uuid);
    return it == itemsCatalogue.end() ? nullptr : it->second.Get();
}

// ---- items --------------------------------------------------------------------------------

int InventoryManager::AddItemToInventory(int uuid, int amount) {
    // An unknown uuid returns before any event. For a known one the event fires even if nothing
    // was admitted, as with an amount of 0 or less.
    Item* item = GetItem(uuid);
    if (!item) {
        engine::Debug::LogError(ERR_NO_UUID);
        return 0;
    }
    const DatabaseInventory::InventorySettings& settings = Database().inventorySettings;
    const bool limited = settings.limitInventoryWeight;
    // The value 100 is never compared with anything, because max is read only when the weight rule
    // is on.
    const float max = limited ? settings.maxInventoryWeight.GetValue(GetPlayer()) : 100.0f;
    int added = 0;
    // The test refuses only totals above max, so reaching it exactly is allowed: at weight 98 with
    // max 100, a unit weighing 2 is admitted.
    if (amount > 0 && !playerInventory.items.Contains(uuid) &&
        (!limited || !(GetCurrentWeight() + item->weight > max))) {
        playerInventory.items[uuid] = 1;  // the first unit whatever the stack limit
        added = 1;
        MarkWeightDirty();
    }
    if (added < amount && playerInventory.items.Contains(uuid)) {
        // This reference points into the vector inside HeldItems, so no entry may be added or
        // erased while it is in use.
        int& held = playerInventory.items[uuid];
        if (!limited) {
            // Without the weight rule only the stack limits the units: admitted in one step.
            const int64_t room = std::max<int64_t>(0, static_cast<int64_t>(item->maxStack) - held);
            // With maxStack 10 and 20 units requested of an item not held before, the first unit
            // leaves room for 9 and 19 still wanted, so 9 more go in and 10 is returned. Room is
            // floored at 0 because that first unit may already exceed maxStack.
            const int more = static_cast<int>(std::min<int64_t>(room, amount - added));
            held += more;
            added += more;
        } else {
            // One unit at a time, the total including the units admitted earlier in this call. A
            // refused unit changes nothing, so every later pass would be refused too.
            while (added < amount && static_cast<int64_t>(held) + 1 <= item->maxStack &&
                   !(GetCurrentWeight() + item->weight > max)) {
                // The weight must be marked dirty after each unit, or the next loop test would use
                // the old total. At weight 90 with max 100 and units of 4, the total goes to 94,
                // then 98, and the third unit is refused at 102.
                ++held;
                ++added;
                MarkWeightDirty();
            }
        }
    }
    MarkWeightDirty();
    eventChangePlayerInventory.Invoke();
    return added;
}

// Takes what is there instead of failing on a shortage: asked for 5 with 3 held, it removes 3 and
// returns 3. Callers that need the full amount, such as SellItem and UseRecipe, compare the held
// count beforehand. An item that is not held returns 0 without firing an event.
int InventoryManager::SubstractItemFromInventory(int uuid, int amount) {
    if (!GetItem(uuid)) {
        engine::Debug::LogError(ERR_NO_UUID);
        return 0;
    }
    if (!playerInventory.items.Contains(uuid)) return 0;
    int removed = 0;
    for (int pass = 0; pass < amount; ++pass) {
        int& held = playerInventory.items[uuid];
        if (held < 1) break;
        --held;
        ++removed;
    }
    // The player wears the item in no more slots than units remain. A plain look-up: a player
    // without equipment wears nothing, and subtracting must not add a component.
    const int held = playerInventory.items.Get(uuid);
    engine::GameObject* player = GetPlayer();
    CharacterEquipment* equipment = player ? player->GetComponent<CharacterEquipment>() : nullptr;
    // With 2 slots wearing the item and 1 unit left, Unequip is called once. The counter drops
    // whether or not Unequip succeeds, so the loop is bound to end.
    for (int worn = equipment ? equipment->HasEquip(uuid) : 0; worn > held; --worn) Unequip(player, uuid);
    // Keeps the rule that an entry exists only while units are held; AddItemToInventory relies on
    // it to recognise a first unit.
    if (held <= 0) playerInventory.items.Erase(uuid);
    MarkWeightDirty();
    eventChangePlayerInventory.Invoke();
    return removed;
}

// The checks come before the unit is spent, so a refused use costs nothing. An item whose action
// list is still running cannot be used again until that run is over.
bool InventoryManager::ConsumeItem(int uuid) {
    Item* item = GetItem(uuid);
    if (!item || !item->onClick || IsListRunning(item->actionsOnClick.Get())) return false;
    if (playerInventory.items.Get(uuid) < 1) return false;
    // Items without consumeItem need to be held but are not used up.
    if (item->consumeItem && SubstractItemFromInventory(uuid, 1) <= 0) return false;
    engine::GameObject* player = GetPlayer();
    engine::Vector3 position;
    engine::Quaternion rotation;
    PoseOf(player, position, rotation);
    // The manager's own object stands in when there is no player.
    RunListCopy(item->actionsOnClick.Get(), position, rotation, player ? player : gameObject(), true);
    return true;
}

// A uuid that is held, for instance from a loaded record, but absent from the catalogue is logged
// and reported as 0.
int InventoryManager::GetInventoryAmountOfItem(int uuid) {
    if (!GetItem(uuid)) {
        engine::Debug::LogError(ERR_NO_UUID);
        return 0;
    }
    return playerInventory.items.Get(uuid);
}

// ---- buying and selling -------------------------------------------------------------------

bool InventoryManager::BuyItem(int uuid, int amount, Merchant* merchant) {
    Item* item = GetItem(uuid);
    if (!item) {
        engine::Debug::LogError(ERR_NO_UUID);
        return false;
    }
    const float factor = merchant ? merchant->purchasePercent.GetValue(GetPlayer()) : 1.0f;
    // The player must be able to pay for the whole request, even if fewer units turn out to fit.
    // At price 10 and factor 1, asking for 5 needs 50; if only 3 are admitted, 30 is charged.
    if (playerInventory.currencyAmount < ScaledPrice(factor, amount, item->price)) return false;
    const int added = AddItemToInventory(uuid, amount);
    // An amount of 0 or less also ends here, since nothing is admitted.
    if (added <= 0) return false;
    SubstractCurrency(ScaledPrice(factor, added, item->price));  // only the units admitted
    return true;
}

// Either the full amount is sold or nothing is: the held count is checked before any unit leaves,
// so the payment can be worked out from the requested amount.
bool InventoryManager::SellItem(int uuid, int amount, Merchant* merchant) {
    Item* item = GetItem(uuid);
    if (!item) {
        engine::Debug::LogError(ERR_NO_UUID);
        return false;
    }
    // Selling nothing (or less than nothing) would pay or charge for units that never move.
    if (amount <= 0) return false;
    if (playerInventory.items.Get(uuid) < amount) return false;
    SubstractItemFromInventory(uuid, amount);
    const int64_t full = static_cast<int64_t>(amount) * item->price;
    // Without a merchant the full price is paid by integer arithmetic alone; a merchant's
    // percentage goes through the float rounding and floor of ScaledPrice.
    const int gain =
        merchant ? ScaledPrice(merchant->sellPercent.GetValue(GetPlayer()), amount, item->price) : ClampToInt(full);
    AddCurrency(gain);
    return true;
}

// ---- currency -----------------------------------------------------------------------------

void InventoryManager::AddCurrency(int amount) {
    // Adding in 64 bits and then clamping makes a balance near the int maximum stop there instead
    // of overflowing.
    playerInventory.currencyAmount = ClampToInt(static_cast<int64_t>(playerInventory.currencyAmount) + amount);
    eventChangePlayerCurrency.Invoke();
}

void InventoryManager::SubstractCurrency(int amount) {
    // A charge larger than the balance empties it: 30 minus 50 leaves 0. Callers that must refuse
    // an unaffordable charge check first, as BuyItem does.
    playerInventory.currencyAmount =
        ClampToInt(std::max<int64_t>(0, static_cast<int64_t>(playerInventory.currencyAmount) - amount));
    eventChangePlayerCurrency.Invoke();
}

void InventoryManager::SetCurrency(int value) {
    // OnLoad also goes through here, so a negative balance in a record becomes 0.
    playerInventory.currencyAmount = std::max(value, 0);
    eventChangePlayerCurrency.Invoke();
}

// Sums the weights again only when the dirty flag is set. Code that changes held units has to call
// MarkWeightDirty, or the previous total keeps being returned; a new PlayerInventory starts out
// dirty.
float InventoryManager::GetCurrentWeight() {
    if (playerInventory.weightDirty) {
        float total = 0;
        // A held uuid the catalogue no longer has weighs nothing.
        for (const auto& [uuid, units] : playerInventory.items)
            if (const Item* item = GetItem(uuid)) total += item->weight * static_cast<float>(units);
        playerInventory.weightCached = total;
        playerInventory.weightDirty = false;
    }
    return playerInventory.weightCached;
}

// ---- recipes ------------------------------------------------------------------------------

bool InventoryManager::ExistsRecipe(int uuid1, int uuid2) const {
    // Consults the table alone, so the answer does not depend on what the player holds.
    return recipes.count(Recipe::Key(uuid1, uuid2)) != 0;
}

bool InventoryManager::UseRecipe(int uuid1, int uuid2) {
    if (!ExistsRecipe(uuid1, uuid2)) return false;
    // at cannot throw here, because ExistsRecipe has just found the same key.
    Recipe* recipe = recipes.at(Recipe::Key(uuid1, uuid2)).Get();
    if (!recipe || IsListRunning(recipe->actionsList.Get())) return false;
    const Item* a = recipe->itemToCombineA.item.Get();
    const Item* b = recipe->itemToCombineB.item.Get();
    if (!a || !b) return false;
    // Lines the arguments up with the recipe's A and B sides before the amounts are compared. If A
    // is uuid 7 needing 3 and B is uuid 9 needing 1, a call with (9, 7) becomes (7, 9), so the 3
    // is checked against item 7.
    if (uuid2 == a->uuid && uuid1 == b->uuid) std::swap(uuid1, uuid2);
    // Both amounts are compared before either is removed, so a shortage of one ingredient leaves
    // the other untouched.
    if (playerInventory.items.Get(uuid1) < recipe->amountA || playerInventory.items.Get(uuid2) < recipe->amountB)
        return false;
    if (recipe->removeItemsOnCraft) {
        // Going through the normal subtraction also takes ingredients off the player when too few
        // units remain to cover the worn slots.
        SubstractItemFromInventory(uuid1, recipe->amountA);
        SubstractItemFromInventory(uuid2, recipe->amountB);
    }
    engine::Vector3 position;
    engine::Quaternion rotation;
    PoseOf(GetPlayer(), position, rotation);
    RunListCopy(recipe->actionsList.Get(), position, rotation, nullptr, false);
    return true;
}

// ---- equipment ----------------------------------------------------------------------------

CharacterEquipment* InventoryManager::RequireEquipment(engine::GameObject* target) {
    if (!target) return nullptr;
    // An existing component is returned whatever its type; the choice between the player and
    // character variants matters only when one has to be added.
    if (auto* found = target->GetComponent<CharacterEquipment>()) return found;
    if (target == GetPlayer()) {
        engine::Debug::LogWarning(std::string(WARN_PLYR) + " " + WARN_SOLT, target);
        return target->AddComponent<PlayerEquipment>();
    }
    engine::Debug::LogWarning(std::string(WARN_CHAR) + " " + WARN_SOLT, target);
    return target->AddComponent<CharacterEquipment>();
}

// This question can change the target: RequireEquipment adds a missing component even when the
// answer turns out to be no.
bool InventoryManager::CanEquipItem(engine::GameObject* target, int uuid, int itemType) {
    CharacterEquipment* equipment = RequireEquipment(target);
    if (!equipment || !equipment->CanEquip(uuid)) return false;
    Item* item = GetItem(uuid);
    if (!item || !item->equipable) return false;
    // The number is checked for range before it is used to pick a bit of the item's type mask.
    if (!IsTypeNumber(itemType) || !HasTypeBit(item->itemTypes, itemType)) return false;
    Orvane::Core::IConditionsList* conditions = item->conditionsEquip.Get();
    // An item without a conditions list may be equipped as soon as the earlier checks pass.
    return !conditions || conditions->Check(target, {});
}

bool InventoryManager::Equip(engine::GameObject* target, int uuid, int itemType) {
    if (!IsTypeNumber(itemType)) return false;
    // Must come before the look-up below, since it rejects a null target and adds the component if
    // there is none.
    if (!CanEquipItem(target, uuid, itemType)) return false;
    CharacterEquipment* equipment = target->GetComponent<CharacterEquipment>();
    if (!equipment || !equipment->CanEquip(uuid) || !equipment->EquipItem(uuid, itemType)) return false;
    eventOnEquip.Invoke(target, uuid);
    // Fires whichever character was equipped, not just the player.
    eventChangePlayerInventory.Invoke();
    return true;
}

// Uses a plain look-up, so a target without equipment yields false and gains no component. Events
// fire only after UnequipItem reports success.
bool InventoryManager::Unequip(engine::GameObject* target, int uuid) {
    CharacterEquipment* equipment = target ? target->GetComponent<CharacterEquipment>() : nullptr;
    if (!equipment || !equipment->UnequipItem(uuid)) return false;
    eventOnUnequip.Invoke(target, uuid);
    eventChangePlayerInventory.Invoke();
    return true;
}

bool InventoryManager::UnequipTypes(engine::GameObject* target, int itemTypes) {
    CharacterEquipment* equipment = target ? target->GetComponent<CharacterEquipment>() : nullptr;
    if (!equipment) return false;
    // The component finishes the whole removal before the first event goes out. Each returned id
    // then gets its own pair of events, so two ids fire both events twice.
    const std::vector<int> ids = equipment->UnequipTypes(itemTypes);
    for (int id : ids) {
        eventOnUnequip.Invoke(target, id);
        eventChangePlayerInventory.Invoke();
    }
    return !ids.empty();
}

// A missing target or component counts as wearing none, so SubstractItemFromInventory gets a
// usable 0.
int InventoryManager::HasEquiped(engine::GameObject* target, int uuid) {
    CharacterEquipment* equipment = target ? target->GetComponent<CharacterEquipment>() : nullptr;
    return equipment ? equipment->HasEquip(uuid) : 0;
}

bool InventoryManager::HasEquipedTypes(engine::GameObject* target, int itemTypes) {
    CharacterEquipment* equipment = target ? target->GetComponent<CharacterEquipment>() : nullptr;
    return equipment && equipment->HasEquipTypes(itemTypes);
}

Item* InventoryManager::GetEquip(engine::GameObject* target, int itemType) {
    CharacterEquipment* equipment = target ? target->GetComponent<CharacterEquipment>() : nullptr;
    if (!equipment) return nullptr;
    const int uuid = equipment->GetEquip(itemType);
    // A uuid of 0 from the component is taken as an empty slot; any other is resolved through the
    // catalogue and may still give none.
    return uuid == 0 ? nullptr : GetItem(uuid);
}

// ---- saves --------------------------------------------------------------------------------

const Orvane::Core::SaveRecordType& InventoryManager::GetSaveDataType() {
    return Orvane::Core::SaveRecordType::Of<InventorySaveData>();
}

std::shared_ptr<Orvane::Core::SaveRecord> InventoryManager::GetSaveData() {
    auto record = std::make_shared<InventorySaveData>();
    // With saving turned off the caller still gets a valid record, holding no items and a currency
    // of 0, not a null pointer.
    if (!Database().inventorySettings.saveInventory) return record;
    record->playerItemsUUIDS.reserve(playerInventory.items.size());
    record->playerItemsStack.reserve(playerInventory.items.size());
    // Both arrays are filled in the same pass so that their indexes match: 3 units of uuid 7
    // followed by 1 of uuid 9 give {7, 9} and {3, 1}.
    for (const auto& [uuid, units] : playerInventory.items) {
        record->playerItemsUUIDS.push_back(uuid);
        record->playerItemsStack.push_back(units);
    }
    record->playerCurrencyAmount = playerInventory.currencyAmount;
    return record;
}

// Replaces units, currency and cached weight together and fires no event.
void InventoryManager::ResetData() { playerInventory = PlayerInventory(); }

// The inventory is emptied before the record is examined, so a null record, one of another type or
// disabled saving all end with an empty inventory instead of the previous one.
void InventoryManager::OnLoad(const std::shared_ptr<Orvane::Core::SaveRecord>& record) {
    playerInventory = PlayerInventory();
    auto* saved = dynamic_cast<InventorySaveData*>(record.get());
    if (!saved || !Database().inventorySettings.saveInventory) return;
    SetCurrency(saved->playerCurrencyAmount);
    // A stored record is outside input: the shorter array rules, empty stacks are dropped, and
    // a uuid named twice keeps its last count.
    const size_t count = std::min(saved->playerItemsUUIDS.size(), saved->playerItemsStack.size());
    // Uuids {7, 9, 7} with stacks {3, 0, 5, 2} give a count of 3: 7 is set to 3, 9 is dropped,
    // then 7 is overwritten with 5. Neither the catalogue nor the stack and weight limits are
    // consulted.
    for (size_t i = 0; i < count; ++i) {
        const int units = saved->playerItemsStack[i];
        if (units <= 0) continue;
        playerInventory.items[saved->playerItemsUUIDS[i]] = units;
    }
}

}  // namespace Orvane::Inventory
