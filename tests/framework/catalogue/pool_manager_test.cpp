// The object pool: copies made ahead, reuse after a copy returns itself, growth when all are in
// use, and a template left as it was.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "framework/catalogue/object_actions.h"
#include "framework/catalogue/pool_manager.h"
#include "tests/framework/catalogue/catalogue_fixtures.h"

using namespace Orvane::Core;

namespace {

class PoolManagerTest : public catalogue_fixtures::CatalogueActionsTest {
protected:
    // Counts by activeSelf, the copy's own flag. The null test comes first because an entry of
    // data.instances can outlast the object it points to, as the test that destroys copies below
    // arranges.
    static int ActiveCopies(PoolManager::PoolData& data) {
        int active = 0;
        for (auto& instance : data.instances)
            if (instance && instance->activeSelf()) ++active;
        return active;
    }
};

// 20 copies are made ahead; 21 picks without any return give 21 active ones, all distinct,
// and the template keeps the active state it had, whatever it was.
TEST_F(PoolManagerTest, PicksBeyondTheInitialCountGrowThePoolAndLeaveTheTemplateAlone) {
    // Pools are keyed by the template's instance ID, so the second pass, with its new template,
    // does not pick up the first pass's copies.
    for (bool templateActive : {true, false}) {
        SCOPED_TRACE(templateActive);
        engine::GameObject* prefab = engine::GameObject::Create(templateActive ? "Zombie" : "Crate");
        prefab->SetActive(templateActive);
        PoolManager* manager = PoolManager::Instance();
        std::set<engine::GameObject*> picked;
        // No time is stepped between the picks, so no copy can return itself: picks 1 to 20 use up
        // the copies made ahead and pick 21 has to grow the pool.
        for (int i = 0; i < 21; ++i) {
            engine::GameObject* go = manager->Pick(prefab);
            ASSERT_NE(go, nullptr);
            EXPECT_TRUE(go->activeInHierarchy());
            EXPECT_NE(go, prefab);
            // The set drops repeats, so a copy handed out twice would leave fewer than 21 entries.
            picked.insert(go);
        }
        EXPECT_EQ(picked.size(), 21u);
        PoolManager::PoolData& data = manager->pool.at(prefab->GetInstanceID());
        EXPECT_EQ(data.instances.size(), 21u);
        EXPECT_EQ(ActiveCopies(data), 21);
        EXPECT_EQ(prefab->activeSelf(), templateActive);
        // Nothing here adds a PoolObject to the template, so one found on it was put there by
        // Pick.
        ASSERT_NE(prefab->GetComponent<PoolObject>(), nullptr);
        // The template's own PoolObject never sends it back to a pool.
        StepSeconds(PoolObject::DURATION + 1);
        EXPECT_EQ(prefab->activeSelf(), templateActive);
        EXPECT_EQ(ActiveCopies(data), 0);
    }
}

TEST_F(PoolManagerTest, PickedCopyDeactivatesAfterItsDurationAndIsReused) {
    engine::GameObject* prefab = engine::GameObject::Create("Bullet");
    auto* poolObject = prefab->AddComponent<PoolObject>();
    // Set before the first Pick, because that call builds the pool: two copies, each active for
    // one second.
    poolObject->initCount = 2;
    poolObject->duration = 1;
    PoolManager* manager = PoolManager::Instance();
    engine::GameObject* first = manager->Pick(prefab);
    ASSERT_NE(first, nullptr);
    // 0.9 s is short of the one second duration; the next 0.2 s bring the total to 1.1 s, just
    // past it.
    StepSeconds(0.9);
    EXPECT_TRUE(first->activeSelf());
    StepSeconds(0.2);
    EXPECT_FALSE(first->activeSelf());
    // Scanned from the last copy, which the first pick took: the returned copy comes back.
    EXPECT_EQ(manager->Pick(prefab), first);
    EXPECT_TRUE(first->activeSelf());
    // The first copy is active again, so this pick must take the other one. Two copies are enough,
    // and the pool stays at its initial size.
    engine::GameObject* second = manager->Pick(prefab);
    EXPECT_NE(second, first);
    EXPECT_EQ(manager->pool.at(prefab->GetInstanceID()).instances.size(), 2u);
    // Picking again restarts its clock.
    StepSeconds(0.5);
    // 1.6 s have passed since the first pick but only 0.5 s since the copy was picked again. A
    // clock still counting from the first pick would have switched it off.
    EXPECT_TRUE(first->activeSelf());
}

TEST_F(PoolManagerTest, DestroyedCopiesAreDroppedAndNoneGivesNone) {
    PoolManager* manager = PoolManager::Instance();
    EXPECT_EQ(manager->Pick(static_cast<engine::GameObject*>(nullptr)), nullptr);
    engine::GameObject* prefab = engine::GameObject::Create("Coin");
    prefab->AddComponent<PoolObject>()->initCount = 3;
    engine::GameObject* picked = manager->Pick(prefab);
    PoolManager::PoolData& data = manager->pool.at(prefab->GetInstanceID());
    // Leaves the picked copy as the one survivor of three. The other two are destroyed without
    // telling the pool, whose list still has entries for them.
    for (auto& instance : data.instances)
        if (instance && instance.Get() != picked) engine::Object::DestroyImmediate(instance.Get());
    engine::GameObject* next = manager->Pick(prefab);
    ASSERT_NE(next, nullptr);
    EXPECT_NE(next, picked);
    // Three entries, less the two destroyed, plus one new copy: the picked one was still active
    // and could not be reused.
    EXPECT_EQ(data.instances.size(), 2u);
}

TEST_F(PoolManagerTest, InstantiatePoolPlacesThePickedCopy) {
    engine::GameObject* prefab = engine::GameObject::Create("Enemy");
    engine::GameObject* spawn = engine::GameObject::Create("Spawn");
    spawn->transform()->SetPosition({3, 0, 4});
    spawn->transform()->SetRotation(engine::Quaternion::Euler(0, 90, 0));
    auto* action = NewAction<ActionInstantiatePool>();
    action->prefab.gameObject = prefab;
    action->initLocation.target = TargetPosition::Target::Transform;
    action->initLocation.targetTransform = spawn->transform();
    action->initLocation.offset = {0, 0, 1};  // in the spawn point's own space
    Run(action);
    PoolManager::PoolData& data = PoolManager::Instance()->pool.at(prefab->GetInstanceID());
    engine::GameObject* placed = nullptr;
    // There has been one pick, so the one active copy is the one the action placed; the idle
    // copies are inactive.
    for (auto& instance : data.instances)
        if (instance && instance->activeSelf()) placed = instance.Get();
    ASSERT_NE(placed, nullptr);
    const engine::Vector3 p = placed->transform()->position();
    // A 90 degree turn about y takes the local offset (0, 0, 1) to world (1, 0, 0), so (3, 0, 4)
    // becomes (4, 0, 4). Added in world space it would have given (3, 0, 5).
    EXPECT_NEAR(p.x, 4, 1e-4f);
    EXPECT_NEAR(p.z, 4, 1e-4f);
    // A quaternion and its negative are the same rotation, so the dot product may be 1 or -1; its
    // absolute value is what counts.
    EXPECT_NEAR(std::abs(engine::Quaternion::Dot(placed->transform()->rotation(), engine::Quaternion::Euler(0, 90, 0))),
                1, 1e-4f);
}

}  // namespace
