// Tests of the remembered objects: active state and transform through saves, scene reloads and
// loads, the stored records, the loads they must ignore, scenes left additively and objects
// authored inactive.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/core/format.h"
#include "engine/core/math/quaternion.h"
#include "engine/core/transform.h"
#include "tests/framework/saves/remember/remember_fixtures.h"

namespace {

using namespace remember_fixtures;
using Orvane::Core::RememberActive;
using Orvane::Core::RememberTransform;
using Orvane::Core::SaveLoadManager;
using State = RememberActive::State;

// Compares the complete message and ignores the entry's type, so a message that merely contains
// the text does not count.
bool Logged(const engine::LogCapture& log, const std::string& message) {
    for (const auto& entry : log.Entries())
        if (entry.message == message) return true;
    return false;
}

TEST_F(RememberTest, ADeactivatedSavedReactivatedAndLoadedObjectEndsInactive) {
    // With scene saving off, a load leaves the current scene in place, so the `crate` pointer
    // taken below stays valid across LoadAndWait.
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
    // The stored numbers follow the state: 0 for active, 1 for inactive and, in the destruction
    // tests, 2 for destroyed.
    EXPECT_EQ(saves_fixtures::StoredValue(Database(), std::string("gamedata:01:") + BARREL_GID), R"({"state":0})");

    // Turning the crate on again makes the live state differ from the record, so the inactive
    // result below can only come from the load.
    crate->SetActive(true);
    Step();
    ASSERT_TRUE(LoadAndWait(1));
    EXPECT_FALSE(crate->activeSelf());
    EXPECT_EQ(crate->GetComponent<RememberActive>()->state, State::Inactive);
    EXPECT_TRUE(FindObject("Barrel")->activeSelf());
    // The barrel's record is applied and logged as well, although it changes nothing.
    EXPECT_TRUE(Logged(log, "On Load State Active: Inactive"));
    EXPECT_TRUE(Logged(log, "On Load State Active: Active"));
}

TEST_F(RememberTest, AnObjectDestroyedDuringPlayIsDestroyedAgainByALoadAfterReloadingTheScene) {
    LoadLevel("RememberDestroyLevel");
    engine::Object::Destroy(FindObject("Crate"));
    // Destroy takes effect at the end of the frame, so this step is what lets the object record
    // its destruction before the save runs.
    Step();
    Manager()->Save(1);
    Step();
    EXPECT_EQ(saves_fixtures::StoredValue(Database(), std::string("gamedata:01:") + CRATE_GID), R"({"state":2})");

    // The scene is rebuilt from its registered builder, which creates a crate again. The stored 2
    // has to remove that new copy, found through its fixed identity.
    ReloadScene("RememberDestroyLevel");
    ASSERT_TRUE(LoadAndWait(1));  // restores the saved scene too: a fresh copy of the level
    EXPECT_EQ(FindObject("Crate"), nullptr);
    engine::GameObject* barrel = FindObject("Barrel");
    ASSERT_NE(barrel, nullptr) << "an object that was never destroyed survives the reloads";
    EXPECT_TRUE(barrel->activeSelf());
}

// Unlike the test above, the manager and its static state are thrown away, so the stored record is
// the only thing left that knows about the destruction.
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
    // The crate is present again after the reload because nothing in memory speaks against it; it
    // disappears only once the profile is loaded.
    ASSERT_NE(FindObject("Crate"), nullptr);

    ASSERT_TRUE(LoadAndWait(1));
    Step();  // the destroy takes effect at the end of the frame
    EXPECT_EQ(FindObject("Crate"), nullptr);
    EXPECT_TRUE(Logged(log, "On Load State Active: Destroyed"));
    EXPECT_NE(FindObject("Barrel"), nullptr);
}

// Nothing is saved or loaded before the reload, so the barrel's state can travel only through the
// record kept in memory when the old copy leaves with its scene.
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

    // Saving after the round trip shows what was recorded: 0 for the crate and 1 for the barrel. A
    // 2 in either would mean that leaving the scene had been taken for a destruction.
    Manager()->Save(2);
    Step();
    EXPECT_EQ(saves_fixtures::StoredValue(Database(), std::string("gamedata:02:") + CRATE_GID), R"({"state":0})");
    EXPECT_EQ(saves_fixtures::StoredValue(Database(), std::string("gamedata:02:") + BARREL_GID), R"({"state":1})");
}

// A load first resets every remembered object and then applies the records it finds. Without a
// record the reset is the final word, and it uses `defaultState`, not the state just before the
// load.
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

// Parts that are switched off have to keep the value they had when the load began, so each case
// compares them with the "later" values and not with the saved ones.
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
    const engine::Quaternion savedRotation = engine::Quaternion::Euler(0, 90, 0),
                             laterRotation = engine::Quaternion::Euler(0, 0, 45);
    const engine::Vector3 savedScale(2, 2, 2), laterScale(3, 3, 3);

    // For {true, false, false} the box ends at position (1, 2, 3), but still turned 45 degrees
    // about z and scaled by 3.
    for (const Case& c : {Case{true, true, true}, Case{true, false, false}, Case{false, true, true}}) {
        SCOPED_TRACE(testing::Message() << "position " << c.position << " rotation " << c.rotation << " scale "
                                        << c.scale);
        remember->rememberPosition = c.position;
        remember->rememberRotation = c.rotation;
        remember->rememberScale = c.scale;
        t->SetPosition(savedPosition);
        t->SetRotation(savedRotation);
        t->SetLocalScale(savedScale);
        // All three parts hold their saved values here, whatever the flags are; they are moved
        // away only after the save, so each difference after the load shows which parts were
        // restored.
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
        // Rotations are compared by the angle between them, in degrees, because a quaternion and
        // its negation describe the same rotation.
        EXPECT_LT(engine::Quaternion::Angle(t->rotation(), rotation), 0.01f);
        EXPECT_LT((t->localScale() - scale).magnitude(), 1e-4f);
    }
    // This is the record of the last case, which has rememberPosition off, and it still contains
    // the position (1, 2, 3). The flags therefore choose what a load applies, not what a save
    // writes. A turn of 90 degrees about y gives y = sin 45° and w = cos 45°, both 0.7071068.
    const std::string stored = saves_fixtures::StoredValue(Database(), std::string("gamedata:01:") + BOX_GID);
    EXPECT_EQ(stored,
              R"({"position":{"x":1.0,"y":2.0,"z":3.0},"rotation":{"x":0.0,"y":0.7071068,"z":0.0,"w":0.7071068},)"
              R"("scale":{"x":2.0,"y":2.0,"z":2.0}})");
    // The vector in both messages is the scale: the saved position is (1, 2, 3), so (2.0, 2.0,
    // 2.0) cannot stand for it.
    EXPECT_TRUE(Logged(log, "Saving data: (2.0, 2.0, 2.0)"));
    EXPECT_TRUE(Logged(log, "On Load Memory Transform: (2.0, 2.0, 2.0)"));
}

// OnLoad is called directly here, with no save or load around it, so each refusal can be seen
// alone.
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

    // The records are crossed over: the active component gets the transform's record and the
    // transform gets the active one's. Each would show if it were applied, by an inactive crate or
    // a box at (9, 9, 9).
    active->OnLoad(moved);
    transform->OnLoad(inactive);
    active->OnLoad(nullptr);
    EXPECT_TRUE(crate->activeSelf());
    EXPECT_LT(box->transform()->position().magnitude(), 1e-6f);
    // An ignored record leaves no "On Load" message either.
    EXPECT_TRUE(log.Entries().empty());

    // A stored rotation that is no rotation leaves the rotation as it is (never NaN).
    auto broken = std::make_shared<RememberTransform::Memory>();
    // A quaternion of length zero cannot be normalised, since dividing by its length would give
    // NaN. The box has not been turned so far, so keeping its rotation means w stays 1.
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
    // Clearing the log drops anything written by the earlier calls, so the final check speaks only
    // for the two below.
    log.Clear();
    // Now each record has the right class, so the destroyed state of the component is the only
    // reason left to ignore it.
    active->OnLoad(inactive);
    transform->OnLoad(moved);
    EXPECT_TRUE(active->isDestroyed);
    EXPECT_TRUE(log.Entries().empty());
}

// ---- leaving scenes, and objects authored inactive ----------------------------------------------

constexpr const char* LAMP_GID = "4abc9e5d-6f7b-4c9d-8edf-4a5b6c7d8e9f";
constexpr const char* SHELF_GID = "5bcdaf6e-7a8c-4dae-9fea-5b6c7d8e9fa0";

// Builds the key the way a save does, with the profile padded to two digits: profile 1 gives
// "gamedata:01:" followed by the identity.
std::string Stored(const saves_fixtures::fs::path& database, int profile, const char* gid) {
    return saves_fixtures::StoredValue(database, engine::Format("gamedata:{0:D2}:{1}", profile, gid));
}

// Unloading an additive scene takes its objects away while the main scene goes on running, so the
// lamp's removal must be told apart from a Destroy made by the game.
TEST_F(RememberTest, LeavingAnAdditiveSceneIsNotADestructionAndTheNextVisitKeepsTheState) {
    LoadLevel("RememberMainLevel");
    engine::SceneManager::RegisterScene("RememberSideLevel", [](engine::Scene& scene) {
        engine::GameObject::CreateIn(&scene, "Lamp")->AddComponent<RememberActive>()->gid = LAMP_GID;
    });
    // The load is requested from inside a frame, and the extra step afterwards gives the new
    // objects a frame to start.
    const auto visitSide = [&] {
        StepCalling([] { engine::SceneManager::LoadScene("RememberSideLevel", engine::LoadSceneMode::Additive); });
        Step();
    };
    visitSide();
    ASSERT_NE(FindObject("Lamp"), nullptr);
    FindObject("Lamp")->SetActive(false);
    StepCalling([] { engine::SceneManager::UnloadSceneAsync("RememberSideLevel"); });
    ASSERT_EQ(FindObject("Lamp"), nullptr);

    // The lamp no longer exists at this point, so the 1 written below comes from the record it
    // left when its scene was unloaded.
    Manager()->Save(1);
    Step();
    EXPECT_EQ(Stored(Database(), 1, LAMP_GID), R"({"state":1})");

    visitSide();
    engine::GameObject* lamp = FindObject("Lamp");
    ASSERT_NE(lamp, nullptr) << "the next visit must not destroy it";
    EXPECT_FALSE(lamp->activeSelf());
    EXPECT_FALSE(Logged(log, "On Load State Active: Destroyed"));
}

TEST_F(RememberTest, AnObjectAuthoredInactiveTakesPartInSavesAndLoadsBeforeItWakes) {
    SetSaveScenes(false);
    // The shelf hangs below the hidden object and so sleeps with it, which covers a sleeping child
    // as well as an object that is inactive itself.
    const auto hiddenWithShelf = [](engine::Scene& scene) {
        engine::GameObject* hidden = AddHidden(scene);
        engine::GameObject* shelf = engine::GameObject::CreateIn(&scene, "Shelf");
        shelf->transform()->SetParent(hidden->transform());
        shelf->AddComponent<RememberTransform>()->gid = SHELF_GID;
    };
    LoadLevel("RememberHiddenLevel", hiddenWithShelf);
    engine::GameObject* hidden = FindObject("Hidden");
    ASSERT_NE(hidden, nullptr);
    auto* remember = hidden->GetComponent<RememberActive>();
    // An engine object that starts inactive gets no Awake, so registration has to happen by
    // another path, or saves and loads would pass it by.
    EXPECT_FALSE(remember->hasAwoken()) << "registering must not run Awake early";
    EXPECT_TRUE(remember->isRegistered());
    EXPECT_FALSE(remember->defaultState);

    // The shelf is moved before the save so that its record differs from where a rebuilt scene
    // would place it; the load of profile 1 is checked against this position.
    FindObject("Shelf")->transform()->SetPosition(engine::Vector3(4, 0, 0));
    Manager()->Save(1);
    Step();
    EXPECT_EQ(Stored(Database(), 1, HIDDEN_GID), R"({"state":1})");
    EXPECT_NE(Stored(Database(), 1, SHELF_GID), "");

    // The record the save kept is not handed over again when the object wakes and starts.
    hidden->SetActive(true);
    Step();
    EXPECT_TRUE(hidden->activeSelf());
    // Waking must not take the default again: the object is active by now, and a later reset would
    // then wrongly leave it on.
    EXPECT_FALSE(remember->defaultState);
    // From here two profiles differ: profile 1 holds the object as inactive and profile 2 as
    // active. The loads further down switch between them.
    Manager()->Save(2);
    Step();
    EXPECT_EQ(Stored(Database(), 2, HIDDEN_GID), R"({"state":0})");

    // A new run: the reloaded copy is inactive again until a load says otherwise.
    engine::Object::DestroyImmediate(Manager()->gameObject());
    SaveLoadManager::ResetStaticState();
    ReloadScene("RememberHiddenLevel");
    hidden = FindObject("Hidden");
    ASSERT_NE(hidden, nullptr);
    EXPECT_FALSE(hidden->activeSelf());

    ASSERT_TRUE(LoadAndWait(1));
    EXPECT_FALSE(hidden->activeSelf());
    EXPECT_LT((FindObject("Shelf")->transform()->position() - engine::Vector3(4, 0, 0)).magnitude(), 1e-4f)
        << "loaded while its object still sleeps";
    // This load activates the object, which runs its Awake for the first time in the new scene
    // copy, in the middle of applying the record.
    ASSERT_TRUE(LoadAndWait(2));
    EXPECT_TRUE(hidden->activeSelf());
    // Nothing stored for profile 4: the reset goes back to the state at creation, which the
    // Awake run by the load's activation did not take again.
    ASSERT_TRUE(LoadAndWait(4));
    EXPECT_FALSE(hidden->activeSelf());
}

// Scene saving stays on here, so the state has to survive two rebuilds: the plain reload, through
// the record in memory, and the one made by the load. Objects are looked up again each time
// because old pointers do not outlive their scene.
TEST_F(RememberTest, AnObjectAuthoredInactiveActivatedAndSavedComesBackActiveAfterAReload) {
    LoadLevel("RememberHiddenReloadLevel", [](engine::Scene& scene) { AddHidden(scene); });
    FindObject("Hidden")->SetActive(true);
    Step();
    Manager()->Save(1);
    Step();

    ReloadScene("RememberHiddenReloadLevel");
    ASSERT_NE(FindObject("Hidden"), nullptr);
    EXPECT_TRUE(FindObject("Hidden")->activeSelf()) << "the state it left with is handed to the new copy";
    ASSERT_TRUE(LoadAndWait(1));  // restores the saved scene: yet another fresh copy
    ASSERT_NE(FindObject("Hidden"), nullptr);
    EXPECT_TRUE(FindObject("Hidden")->activeSelf());
}

// An object that never woke cannot depend on callbacks that need Awake to have run, yet the two
// ways of losing it must still be told apart: state 2 when the game destroys it, state 1 when its
// scene is left.
TEST_F(RememberTest, AnObjectThatNeverWokeIsRecordedDestroyedOnlyWhenTheGameDestroysIt) {
    struct Case {
        const char* level;
        const char* gid;
        bool destroyedByGame;
        const char* stored;
    };
    SetSaveScenes(false);
    engine::SceneManager::RegisterScene(
        "RememberElsewhere", [](engine::Scene& scene) { engine::GameObject::CreateIn(&scene, "Elsewhere"); });
    // Each case has its own identity, because both save into profile 1 and a shared one would let
    // the first record leak into the second.
    for (const Case& c : {Case{"RememberSleeperDestroyed", LAMP_GID, true, R"({"state":2})"},
                          Case{"RememberSleeperLeft", HIDDEN_GID, false, R"({"state":1})"}}) {
        SCOPED_TRACE(c.level);
        // The identity given by AddHidden is replaced while the scene is still being built.
        LoadLevel(c.level,
                  [gid = c.gid](engine::Scene& scene) { AddHidden(scene)->GetComponent<RememberActive>()->gid = gid; });
        if (c.destroyedByGame) {
            engine::Object::Destroy(FindObject("Hidden"));
            Step();
        } else {
            // The other scene has no remembered objects, so loading it removes the sleeper without
            // any Destroy call from the test.
            ReloadScene("RememberElsewhere");
        }
        Manager()->Save(1);
        Step();
        EXPECT_EQ(Stored(Database(), 1, c.gid), c.stored);
    }
}

}  // namespace
