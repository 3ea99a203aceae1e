// Tests of the remembered objects: active state and transform through saves, scene reloads and
// loads, the stored records, and the loads they must ignore.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/core/math/quaternion.h"
#include "engine/core/transform.h"
#include "tests/framework/saves/remember/remember_fixtures.h"

namespace {

using namespace remember_fixtures;
using Orvane::Core::RememberActive;
using Orvane::Core::RememberTransform;
using Orvane::Core::SaveLoadManager;
using State = RememberActive::State;

bool Logged(const engine::LogCapture& log, const std::string& message) {
    for (const auto& entry : log.Entries())
        if (entry.message == message) return true;
    return false;
}

TEST_F(RememberTest, ADeactivatedSavedReactivatedAndLoadedObjectEndsInactive) {
    SetSaveScenes(false);
    LoadLevel("RememberInactiveLevel");
    engine::GameObject* crate = FindObject("Crate");
    ASSERT_NE(crate, nullptr);

    crate->SetActive(false);
    Step();
    Manager()->Save(1);
    Step();
    // The record is stored under the bare global identifier.
    EXPECT_EQ(saves_fixtures::StoredValue(Database(), std::string("gamedata:01:") + CRATE_GID), R"({"state":1})");
    EXPECT_EQ(saves_fixtures::StoredValue(Database(), std::string("gamedata:01:") + BARREL_GID), R"({"state":0})");

    crate->SetActive(true);
    Step();
    ASSERT_TRUE(LoadAndWait(1));
    EXPECT_FALSE(crate->activeSelf());
    EXPECT_EQ(crate->GetComponent<RememberActive>()->state, State::Inactive);
    EXPECT_TRUE(FindObject("Barrel")->activeSelf());
    EXPECT_TRUE(Logged(log, "On Load State Active: Inactive"));
    EXPECT_TRUE(Logged(log, "On Load State Active: Active"));
}

TEST_F(RememberTest, AnObjectDestroyedDuringPlayIsDestroyedAgainByALoadAfterReloadingTheScene) {
    LoadLevel("RememberDestroyLevel");
    engine::Object::Destroy(FindObject("Crate"));
    Step();
    Manager()->Save(1);
    Step();
    EXPECT_EQ(saves_fixtures::StoredValue(Database(), std::string("gamedata:01:") + CRATE_GID), R"({"state":2})");

    ReloadScene("RememberDestroyLevel");
    ASSERT_TRUE(LoadAndWait(1));  // restores the saved scene too: a fresh copy of the level
    EXPECT_EQ(FindObject("Crate"), nullptr);
    engine::GameObject* barrel = FindObject("Barrel");
    ASSERT_NE(barrel, nullptr) << "an object that was never destroyed survives the reloads";
    EXPECT_TRUE(barrel->activeSelf());
}

TEST_F(RememberTest, ANewSessionDestroysItAgainFromTheStoredRecord) {
    SetSaveScenes(false);
    LoadLevel("RememberSessionLevel");
    engine::Object::Destroy(FindObject("Crate"));
    Step();
    Manager()->Save(1);
    Step();

    // A new run: no manager, no records kept in memory, no profile loaded.
    engine::Object::DestroyImmediate(Manager()->gameObject());
    SaveLoadManager::ResetStaticState();
    ReloadScene("RememberSessionLevel");
    ASSERT_NE(FindObject("Crate"), nullptr);

    ASSERT_TRUE(LoadAndWait(1));
    Step();  // the destroy takes effect at the end of the frame
    EXPECT_EQ(FindObject("Crate"), nullptr);
    EXPECT_TRUE(Logged(log, "On Load State Active: Destroyed"));
    EXPECT_NE(FindObject("Barrel"), nullptr);
}

TEST_F(RememberTest, LeavingASceneIsNotADestructionAndKeepsTheStateForTheWayBack) {
    LoadLevel("RememberLeaveLevel");
    FindObject("Barrel")->SetActive(false);
    Step();

    ReloadScene("RememberLeaveLevel");
    engine::GameObject* crate = FindObject("Crate");
    engine::GameObject* barrel = FindObject("Barrel");
    ASSERT_NE(crate, nullptr);
    ASSERT_NE(barrel, nullptr);
    EXPECT_TRUE(crate->activeSelf());
    // The record it left behind is handed to the new copy when it registers.
    EXPECT_FALSE(barrel->activeSelf());

    Manager()->Save(2);
    Step();
    EXPECT_EQ(saves_fixtures::StoredValue(Database(), std::string("gamedata:02:") + CRATE_GID), R"({"state":0})");
    EXPECT_EQ(saves_fixtures::StoredValue(Database(), std::string("gamedata:02:") + BARREL_GID), R"({"state":1})");
}

TEST_F(RememberTest, AResetBeforeTheLoadGoesBackToTheStateAtCreation) {
    SetSaveScenes(false);
    LoadLevel("RememberResetLevel");
    engine::GameObject* crate = FindObject("Crate");
    auto* remember = crate->GetComponent<RememberActive>();
    EXPECT_TRUE(remember->defaultState);
    crate->SetActive(false);
    // Nothing stored for profile 4: the load only resets.
    ASSERT_TRUE(LoadAndWait(4));
    EXPECT_TRUE(crate->activeSelf());
    EXPECT_EQ(remember->state, State::Active);
}

TEST_F(RememberTest, RememberTransformRestoresOnlyTheChosenParts) {
    struct Case {
        bool position, rotation, scale;
    };
    SetSaveScenes(false);
    LoadLevel("RememberTransformLevel");
    engine::GameObject* box = FindObject("Box");
    auto* remember = box->GetComponent<RememberTransform>();
    engine::Transform* t = box->transform();
    const engine::Vector3 savedPosition(1, 2, 3), laterPosition(5, 5, 5);
    const engine::Quaternion savedRotation = engine::Quaternion::Euler(0, 90, 0), laterRotation = engine::Quaternion::Euler(0, 0, 45);
    const engine::Vector3 savedScale(2, 2, 2), laterScale(3, 3, 3);

    for (const Case& c : {Case{true, true, true}, Case{true, false, false}, Case{false, true, true}}) {
        SCOPED_TRACE(testing::Message() << "position " << c.position << " rotation " << c.rotation << " scale " << c.scale);
        remember->rememberPosition = c.position;
        remember->rememberRotation = c.rotation;
        remember->rememberScale = c.scale;
        t->SetPosition(savedPosition);
        t->SetRotation(savedRotation);
        t->SetLocalScale(savedScale);
        Manager()->Save(1);
        Step();
        t->SetPosition(laterPosition);
        t->SetRotation(laterRotation);
        t->SetLocalScale(laterScale);
        ASSERT_TRUE(LoadAndWait(1));

        const engine::Vector3 position = c.position ? savedPosition : laterPosition;
        const engine::Quaternion rotation = c.rotation ? savedRotation : laterRotation;
        const engine::Vector3 scale = c.scale ? savedScale : laterScale;
        EXPECT_LT((t->position() - position).magnitude(), 1e-4f);
        EXPECT_LT(engine::Quaternion::Angle(t->rotation(), rotation), 0.01f);
        EXPECT_LT((t->localScale() - scale).magnitude(), 1e-4f);
    }
    const std::string stored = saves_fixtures::StoredValue(Database(), std::string("gamedata:01:") + BOX_GID);
    EXPECT_EQ(stored, R"({"position":{"x":1.0,"y":2.0,"z":3.0},"rotation":{"x":0.0,"y":0.7071068,"z":0.0,"w":0.7071068},)"
                      R"("scale":{"x":2.0,"y":2.0,"z":2.0}})");
    EXPECT_TRUE(Logged(log, "Saving data: (2.0, 2.0, 2.0)"));
    EXPECT_TRUE(Logged(log, "On Load Memory Transform: (2.0, 2.0, 2.0)"));
}

TEST_F(RememberTest, RecordsOfTheWrongClassAndDestroyedComponentsAreIgnored) {
    SetSaveScenes(false);
    LoadLevel("RememberIgnoreLevel");
    engine::GameObject* crate = FindObject("Crate");
    engine::GameObject* box = FindObject("Box");
    auto* active = crate->GetComponent<RememberActive>();
    auto* transform = box->GetComponent<RememberTransform>();

    auto inactive = std::make_shared<RememberActive::Memory>();
    inactive->state = State::Inactive;
    auto moved = std::make_shared<RememberTransform::Memory>();
    moved->position = engine::Vector3(9, 9, 9);

    active->OnLoad(moved);
    transform->OnLoad(inactive);
    active->OnLoad(nullptr);
    EXPECT_TRUE(crate->activeSelf());
    EXPECT_LT(box->transform()->position().magnitude(), 1e-6f);
    EXPECT_TRUE(log.Entries().empty());

    // A stored rotation that is no rotation leaves the rotation as it is (never NaN).
    auto broken = std::make_shared<RememberTransform::Memory>();
    broken->rotation = engine::Quaternion(0, 0, 0, 0);
    transform->OnLoad(broken);
    EXPECT_FALSE(std::isnan(box->transform()->rotation().w));
    EXPECT_EQ(box->transform()->rotation().w, 1.0f);

    // Held as a routine of theirs would hold them: memory outlives the objects.
    engine::ObjectPtr<RememberActive> keepActive(active);
    engine::ObjectPtr<RememberTransform> keepTransform(transform);
    engine::Object::Destroy(crate);
    engine::Object::Destroy(box);
    Step();
    log.Clear();
    active->OnLoad(inactive);
    transform->OnLoad(moved);
    EXPECT_TRUE(active->isDestroyed);
    EXPECT_TRUE(log.Entries().empty());
}

}  // namespace
