// Loot tables: the weighted roll and its shares over many rolls, the event, the roll action
// into the player inventory or a container, and the loot igniter.
#include "framework/inventory/loot_table.h"

#include <map>

#include "engine/core/random.h"
#include "framework/core/trigger.h"
#include "framework/inventory/container.h"
#include "framework/inventory/scripting/loot_actions.h"
#include "framework/variables/database_variables.h"
#include "framework/variables/variables_manager.h"
#include "tests/framework/inventory/inventory_fixtures.h"

namespace {

using namespace Orvane::Inventory;
using inventory_fixtures::InventoryTest;

// Records what the loot event announces while a test rolls its tables. The event and the variables
// database are shared beyond a single test, so the constructor adds one listener and the
// destructor removes it and cuts the global variables back to their earlier number. Tests build a
// table with Table and Entry, roll it directly or through an action, and compare the results with
// the recorded lists.
class LootTableTest : public InventoryTest {
protected:
    LootTableTest() {
        connection_ = LootTable::AddListener([this](const LootTable::LootResult& r) {
            // A result without an item is noted as uuid 0, so the items in these tests must use
            // other uuids.
            fired.push_back(r.item ? r.item->uuid : 0);
            firedAmounts.push_back(r.amount);
        });
    }
    ~LootTableTest() override {
        // The listener holds a pointer to this fixture, so it must be gone before the fixture is,
        // or a roll in a later test would call into freed memory.
        LootTable::RemoveListener(connection_);
        auto& references = Orvane::Variables::DatabaseVariables::Load()->variables.references;
        while (references.size() > previousGlobals_) references.pop_back();
    }

    // Global number and string variables, before the variables service is first used.
    void AddGlobals(const std::vector<std::pair<std::string, engine::Value>>& globals) {
        // New entries go to the end of the list, which is what lets the destructor restore it by
        // popping from the back.
        auto& references = Orvane::Variables::DatabaseVariables::Load()->variables.references;
        for (const auto& [name, value] : globals) {
            Orvane::Variables::SOVariable entry;
            // A string value makes a String variable and every other kind becomes a Number, so
            // only these two kinds should be passed.
            const auto type = value.Is(engine::Value::Kind::String) ? Orvane::Variables::DataType::String
                                                                    : Orvane::Variables::DataType::Number;
            entry.variable = Orvane::Variables::Variable(name, type, value, true);
            references.push_back(std::move(entry));
        }
    }

    LootTable* Table(int noDropWeight, std::vector<LootTable::Loot> loot) {
        // The fixture holds one table at a time and each call replaces it, so be done with one
        // table before asking for the next.
        table_ = engine::ObjectPtr<LootTable>(new LootTable());
        table_->noDropWeight = noDropWeight;
        table_->loot = std::move(loot);
        return table_.get();
    }
    static LootTable::Loot Entry(Item* item, int amount, int weight) {
        // Entry passes a holder even for a null item; a test that needs no holder at all calls the
        // Loot constructor with nullptr itself.
        ItemHolder holder{item};
        return LootTable::Loot(&holder, amount, weight);
    }

    // The two lists grow together: the same index in both belongs to the same event.
    std::vector<int> fired;
    std::vector<int> firedAmounts;

private:
    // Initialised before the constructor body runs, so it holds the number of globals from before
    // the test added its own.
    size_t previousGlobals_ = Orvane::Variables::DatabaseVariables::Load()->variables.references.size();
    engine::ObjectPtr<LootTable> table_;
    engine::Connection connection_ = 0;
};

TEST_F(LootTableTest, SharesFollowTheWeightsOverManyRolls) {
    Item* a = AddItem({1});
    Item* b = AddItem({2});
    Item* c = AddItem({3});
    // Weights 5 / 3 / 1 and nothing 1 (a tenth): 100,000 rolls with a fixed seed.
    LootTable* table = Table(1, {Entry(a, 1, 5), Entry(b, 2, 3), Entry(c, 3, 1)});
    engine::Random::InitState(12345);
    constexpr int ROLLS = 100000;
    std::map<int, int> counts;
    for (int i = 0; i < ROLLS; ++i) {
        LootTable::LootResult r = table->Get();
        ++counts[r.item ? r.item->uuid : 0];
        if (!r.item) EXPECT_EQ(r.amount, 0);
        else EXPECT_EQ(r.amount, r.item->uuid);  // each entry's own amount
    }
    // The weights add up to 5 + 3 + 1 + 1 = 10, which gives these shares. At 100,000 rolls the
    // standard deviation of a share is at most about 0.0016, so the tolerance of 0.01 is wide
    // enough for sound rolls and still tells the shares apart.
    const std::map<int, double> expected{{0, 0.1}, {1, 0.5}, {2, 0.3}, {3, 0.1}};
    for (const auto& [uuid, share] : expected)
        EXPECT_NEAR(counts[uuid] / double(ROLLS), share, 0.01) << "uuid " << uuid;
    // The event carried each result that dropped, and nothing for the empty rolls.
    EXPECT_EQ(fired.size(), static_cast<size_t>(ROLLS - counts[0]));
    std::map<int, int> firedCounts;
    for (int uuid : fired) ++firedCounts[uuid];
    EXPECT_EQ(firedCounts[1], counts[1]);
    EXPECT_EQ(firedCounts[2], counts[2]);
    EXPECT_EQ(firedCounts[3], counts[3]);
    // Uses count because the index operator would insert the key it is asked about.
    EXPECT_EQ(firedCounts.count(0), 0u);
}

TEST_F(LootTableTest, TablesThatCanDropNothing) {
    Item* a = AddItem({1});
    Item* b = AddItem({2});
    struct Case {
        const char* name;
        int noDropWeight;
        std::vector<LootTable::Loot> loot;
    };
    const std::vector<Case> cases = {
        {"empty table", 0, {}},
        {"empty table, only the no-drop weight", 4, {}},
        {"all weights zero", 0, {Entry(a, 1, 0), Entry(b, 1, 0)}},
        {"negative weights count as zero", 0, {Entry(a, 1, -5), Entry(b, 1, 0)}},
        {"amount zero when chosen", 0, {Entry(a, 0, 1)}},
        {"negative amount when chosen", 0, {Entry(a, -2, 1)}},
        {"empty holder when chosen", 0, {LootTable::Loot(nullptr, 3, 1)}},
    };
    for (const Case& c : cases) {
        LootTable* table = Table(c.noDropWeight, c.loot);
        // Whichever number is rolled, nothing may drop in these cases, so no seed is set and every
        // single roll is checked.
        for (int i = 0; i < 200; ++i) {
            LootTable::LootResult r = table->Get();
            EXPECT_FALSE(r.item) << c.name;
            EXPECT_EQ(r.amount, 0) << c.name;
        }
        // The list is not cleared between cases, so one stray event would also fail the cases
        // after it; look at the first one reported.
        EXPECT_TRUE(fired.empty()) << c.name;
    }
}

TEST_F(LootTableTest, WeightsAreSummedWithoutWrapping) {
    Item* a = AddItem({1});
    Item* b = AddItem({2});
    // Two weights near the 32-bit limit: their sum wraps in 32 bits. A negative weight must not
    // take chances from them either.
    LootTable* table = Table(INT32_MAX, {Entry(a, 1, INT32_MAX), Entry(b, 1, -INT32_MAX), Entry(b, 1, 0)});
    engine::Random::InitState(7);
    std::map<int, int> counts;
    for (int i = 0; i < 20000; ++i) ++counts[table->Get().item ? 1 : 0];
    EXPECT_NEAR(counts[1] / 20000.0, 0.5, 0.02);
    EXPECT_NEAR(counts[0] / 20000.0, 0.5, 0.02);

    // One entry of weight 1 and no no-drop weight always drops it, with the event.
    LootTable* sure = Table(0, {Entry(b, 4, 1)});
    // The rolls above filled both lists through the same listener, and the checks below compare
    // them whole.
    fired.clear();
    firedAmounts.clear();
    for (int i = 0; i < 10; ++i) EXPECT_EQ(sure->Get().item.Get(), b);
    EXPECT_EQ(fired, std::vector<int>(10, 2));
    EXPECT_EQ(firedAmounts, std::vector<int>(10, 4));
}

TEST_F(LootTableTest, ActionRollsIntoThePlayerOrAContainer) {
    // The last value limits the stack to 3, so two drops of 2 cannot both fit.
    Item* scrap = AddItem({5, 0, 3});
    MakePlayer();
    InventoryManager* manager = Manager();
    LootTable* table = Table(0, {Entry(scrap, 2, 1)});

    engine::GameObject* host = engine::GameObject::Create("Crate");
    auto* roll = host->AddComponent<ActionLootTable>();
    const Orvane::Core::ActionArray none;
    EXPECT_TRUE(roll->InstantExecute(host, none, 0));  // no table: nothing
    EXPECT_TRUE(fired.empty());
    roll->lootTable = table;
    EXPECT_TRUE(roll->InstantExecute(host, none, 0));
    EXPECT_TRUE(roll->InstantExecute(host, none, 0));
    // Two rolls give 2 + 2 = 4 units and the stack keeps 3. Both rolls are still announced, as the
    // event does not depend on what could be stored.
    EXPECT_EQ(manager->GetInventoryAmountOfItem(5), 3);  // the units beyond the stack are lost
    EXPECT_EQ(fired.size(), 2u);

    // Into a container: none on the invoker rolls (and announces) but stores nothing.
    roll->target = ActionLootTable::Target::Container;
    EXPECT_TRUE(roll->InstantExecute(host, none, 0));
    EXPECT_EQ(fired.size(), 3u);
    auto* box = host->AddComponent<Container>();
    Step();
    EXPECT_TRUE(roll->InstantExecute(host, none, 0));
    // Exactly 2, from this roll alone: the earlier roll without a container was not kept for
    // later.
    EXPECT_EQ(box->GetAmount(5), 2);
    EXPECT_EQ(manager->GetInventoryAmountOfItem(5), 3);
}

TEST_F(LootTableTest, IgniterStoresEveryDropAndFiresForAnyTable) {
    // The start values differ from what a drop stores, so the values checked at the end can only
    // come from the igniter.
    AddGlobals({{"lootName", engine::Value(std::string())}, {"lootAmount", engine::Value(0.0f)}});
    Item* medkit = AddItem({7});
    medkit->itemName.content = "Medkit";
    Manager();
    LootTable* table = Table(3, {Entry(medkit, 2, 1)});

    engine::GameObject* listener = engine::GameObject::Create("Listener");
    // The object stays inactive while the trigger, the igniter and the variable names are set up,
    // so the igniter first becomes active with all its fields in place.
    listener->SetActive(false);
    auto* trigger = listener->AddComponent<Orvane::Core::Trigger>();
    int fires = 0;
    trigger->onExecute.AddListener([&](engine::GameObject*) { ++fires; });
    auto* igniter = listener->AddComponent<IgniterLootTable>();
    trigger->igniters.Set(Orvane::Core::Trigger::ALL_PLATFORMS_KEY, igniter);
    igniter->storeItemName.global.name = "lootName";
    igniter->storeItemAmount.global.name = "lootAmount";
    listener->SetActive(true);
    Step();
    ASSERT_EQ(fires, 0);

    engine::Random::InitState(3);
    int drops = 0;
    for (int i = 0; i < 400; ++i)
        if (table->Get().item) ++drops;
    // The weights 3 and 1 make 100 drops in 400 rolls likely, with a standard deviation of about
    // 9, so both bounds lie more than four deviations away.
    EXPECT_GT(drops, 60);
    EXPECT_LT(drops, 140);  // about one roll in four
    // The igniter was never given this table; it fires because the event is shared by all tables,
    // once for each drop.
    EXPECT_EQ(fires, drops);  // never for an empty roll
    using Orvane::Variables::VariablesManager;
    EXPECT_EQ(VariablesManager::GetGlobal("lootName").Get<std::string>(), "Medkit");
    EXPECT_EQ(VariablesManager::GetGlobal("lootAmount").Get<float>(), 2.0f);

    // A destroyed igniter hears nothing more.
    engine::Object::Destroy(listener);
    Step();
    // This table drops on every roll, so an igniter that was still listening would raise the
    // count.
    LootTable* sure = Table(0, {Entry(medkit, 1, 1)});
    sure->Get();
    EXPECT_EQ(fires, drops);
}

}  // namespace
