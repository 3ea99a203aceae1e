// Tests of the save actions run from action lists, the save and load igniters, and the
// profile panel.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/player_prefs.h"
#include "engine/ui/text.h"
#include "framework/catalogue/game_profile_ui.h"
#include "framework/core/actions.h"
#include "framework/core/iactions_list.h"
#include "framework/core/trigger.h"
#include "framework/saves/remember/save_actions.h"
#include "framework/saves/remember/save_igniters.h"
#include "tests/framework/saves/remember/remember_fixtures.h"

namespace {

using namespace remember_fixtures;
using Orvane::Core::ActionCurrentProfile;
using Orvane::Core::ActionDeleteProfile;
using Orvane::Core::ActionLoadGame;
using Orvane::Core::ActionLoadLastGame;
using Orvane::Core::Actions;
using Orvane::Core::ActionSaveGame;
using Orvane::Core::GameProfileUI;
using Orvane::Core::IAction;
using Orvane::Core::IgniterOnLoad;
using Orvane::Core::IgniterOnSave;
using Orvane::Core::SaveLoadManager;
using Orvane::Core::Trigger;

class SaveActionsTest : public RememberTest {
protected:
    // An action list on a persistent object (a load that restores scenes must not take it
    // away); `finished` turns true when the list ends.
    Actions* MakeList(const std::vector<IAction*>& actions) {
        // Every list gets its own Actions component on the shared object, but they all report to
        // the one `finished` flag. A test that runs a second list has to clear the flag first.
        Actions* list = listObject->AddComponent<Actions>();
        for (IAction* action : actions) list->actionsList->actions.emplace_back(action);
        list->onFinish.AddListener([this] { finished = true; });
        return list;
    }
    template <class A> A* Add() { return listObject->AddComponent<A>(); }
    // Steps until the list has finished, at most 20 frames; the frames stepped.
    int StepUntilFinished() {
        // Returns 0 when the list ended inside Execute and 20 when it never ended, so callers that
        // need the end must also check `finished`.
        int frames = 0;
        while (!finished && frames < 20) {
            Step();
            ++frames;
        }
        return frames;
    }

    // Made while the fixture is constructed, so it exists before a test body loads its first
    // level.
    engine::GameObject* listObject = [] {
        engine::GameObject* go = engine::GameObject::Create("Lists");
        engine::Object::DontDestroyOnLoad(go);
        return go;
    }();
    bool finished = false;
};

// In the first case the current profile 4 wins and the selected 1 is ignored; in the second the
// selected 6 is used and also becomes the current profile.
TEST_F(SaveActionsTest, SaveGameSavesTheCurrentOrTheSelectedProfileAndMovesOnAFrameLater) {
    struct Case {
        bool useCurrentProfile;
        int selectProfile;
        int expected;
    };
    SetSaveScenes(false);
    LoadLevel("ActionsSaveLevel");
    Manager()->SetCurrentProfile(4);
    for (const Case& c : {Case{true, 1, 4}, Case{false, 6, 6}}) {
        SCOPED_TRACE(c.expected);
        finished = false;
        auto* save = Add<ActionSaveGame>();
        save->useCurrentProfile = c.useCurrentProfile;
        save->selectProfile = c.selectProfile;
        Actions* list = MakeList({save});
        list->Execute();
        // This is checked before any step, so the save itself cannot be waiting for a later frame;
        // only the end of the list does.
        EXPECT_TRUE(Manager()->GetProfileInfo(c.expected).has_value()) << "saved inside the call";
        EXPECT_FALSE(finished);
        EXPECT_EQ(StepUntilFinished(), 2);
        EXPECT_EQ(Manager()->GetCurrentProfile(), c.expected);
        EXPECT_EQ(saves_fixtures::StoredValue(Database(), SaveLoadManager::GetKeyName(c.expected, CRATE_GID)),
                  R"({"state":0})");
    }
}

// Scene saving is left on, so the load replaces the level while the action waits. The list
// survives because its object is persistent.
TEST_F(SaveActionsTest, LoadGameWaitsUntilTheLoadHasRestoredTheScenesAndTheObjects) {
    LoadLevel("ActionsLoadLevel");
    FindObject("Crate")->SetActive(false);
    Manager()->Save(2);
    Step();
    // The crate is switched on again so that the inactive crate at the end can come only from
    // profile 2.
    FindObject("Crate")->SetActive(true);

    auto* load = Add<ActionLoadGame>();
    load->useCurrentProfile = false;
    load->selectProfile = 2;
    Actions* list = MakeList({load});
    list->Execute();
    // The load is already under way when Execute returns, but the action is not complete until the
    // load's callback has run.
    EXPECT_TRUE(SaveLoadManager::IsLoading());
    EXPECT_FALSE(load->complete);
    StepUntilFinished();
    ASSERT_TRUE(finished);
    EXPECT_TRUE(load->complete);
    EXPECT_FALSE(SaveLoadManager::IsLoading());
    EXPECT_EQ(SaveLoadManager::LoadedProfile(), 2);
    // The crate is looked up again because the earlier one went away with the old copy of the
    // scene.
    engine::GameObject* crate = FindObject("Crate");
    ASSERT_NE(crate, nullptr);
    EXPECT_FALSE(crate->activeSelf()) << "the reloaded scene's crate got its record";
}

TEST_F(SaveActionsTest, LoadGameFromAListInTheSceneTheLoadReplacesEndsCleanly) {
    // The usual case: a load button in the level. The load restores the saved scene, so the
    // list and its action go away while the action waits.
    bool loaded = false;
    LoadLevel("ActionsLoadFromLevel", [](engine::Scene& scene) {
        engine::GameObject* go = engine::GameObject::CreateIn(&scene, "LoadButton");
        auto* load = go->AddComponent<ActionLoadGame>();
        load->useCurrentProfile = false;
        load->selectProfile = 2;
        // The parts are wired by hand: the list component holds the load action, and Actions is
        // pointed at that list.
        auto* list = go->AddComponent<Orvane::Core::IActionsList>();
        list->actions.emplace_back(load);
        go->AddComponent<Actions>()->actionsList = list;
    });
    Manager()->Save(2);
    Step();
    // The listener sits on the manager, which outlives the scene, since the list that started the
    // load is destroyed before it could report anything.
    Manager()->onLoad.AddListener([&](int profile) { loaded = profile == 2; });
    engine::GameObject* button = FindObject("LoadButton");
    ASSERT_NE(button, nullptr);
    // A Ref turns false once its component is destroyed, which a raw pointer could not show.
    engine::Ref<ActionLoadGame> action(button->GetComponent<ActionLoadGame>());
    button->GetComponent<Actions>()->Execute();
    for (int i = 0; i < 20 && SaveLoadManager::IsLoading(); ++i) Step();
    // A few more frames run after the load so that anything left over from the destroyed list
    // would have the chance to act.
    Step(3);
    EXPECT_TRUE(loaded);
    EXPECT_FALSE(SaveLoadManager::IsLoading());
    EXPECT_FALSE(action) << "the old copy of the scene is gone";
    EXPECT_NE(FindObject("LoadButton"), nullptr) << "the restored copy";
}

// One unreadable record must not keep the load's callback from running, or the list would wait
// forever.
TEST_F(SaveActionsTest, LoadGameWithADamagedRecordReportsItAndStillFinishes) {
    SetSaveScenes(false);
    LoadLevel("ActionsDamagedLevel");
    Manager()->Save(3);
    Step();
    // The text is broken after the save has been stored, so the load is the first to parse it. The
    // key is the crate's, and the error has to name that identity.
    engine::PlayerPrefs::SetString(SaveLoadManager::GetKeyName(3, CRATE_GID), "{broken");

    auto* load = Add<ActionLoadGame>();
    load->useCurrentProfile = false;
    load->selectProfile = 3;
    MakeList({load})->Execute();
    StepUntilFinished();
    EXPECT_TRUE(finished);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, CRATE_GID));
    // With no usable record the crate stays in its created state, active.
    EXPECT_TRUE(FindObject("Crate")->activeSelf());
}

TEST_F(SaveActionsTest, LoadLastGameEndsAtOnceWithoutSavesAndLoadsTheLatestOtherwise) {
    SetSaveScenes(false);
    LoadLevel("ActionsLastLevel");
    auto* first = Add<ActionLoadLastGame>();
    first->complete = true;  // left from an earlier run
    MakeList({first})->Execute();
    // No step has been made, so the list ended inside Execute. Waiting here would never end, as no
    // load was started and no callback would come.
    EXPECT_TRUE(finished) << "nothing to wait for";
    EXPECT_FALSE(first->complete) << "this run loaded nothing";
    EXPECT_FALSE(SaveLoadManager::IsProfileLoaded());

    Manager()->Save(3);
    // The frames between the two saves keep them apart; profile 5 is the later one and must be
    // chosen.
    Step(2);
    Manager()->Save(5);
    Step();
    finished = false;
    auto* last = Add<ActionLoadLastGame>();
    MakeList({last})->Execute();
    StepUntilFinished();
    EXPECT_TRUE(finished);
    EXPECT_TRUE(last->complete);
    EXPECT_EQ(SaveLoadManager::LoadedProfile(), 5);
}

TEST_F(SaveActionsTest, CurrentProfileAndDeleteProfileActInstantly) {
    SetSaveScenes(false);
    LoadLevel("ActionsProfileLevel");
    Manager()->Save(3);
    Step();
    const std::string crateKey = SaveLoadManager::GetKeyName(3, CRATE_GID);
    // Makes sure a record exists before the deletion; otherwise the empty result below would prove
    // nothing.
    ASSERT_FALSE(saves_fixtures::StoredValue(Database(), crateKey).empty());

    auto* current = Add<ActionCurrentProfile>();
    current->profile = 7;
    auto* remove = Add<ActionDeleteProfile>();
    remove->profile = 3;
    // Both actions finish within the same call, so a single Execute runs the whole list without a
    // step.
    MakeList({current, remove})->Execute();
    EXPECT_TRUE(finished);
    EXPECT_EQ(Manager()->GetCurrentProfile(), 7);
    Step();
    EXPECT_EQ(saves_fixtures::StoredValue(Database(), crateKey), "");
    // The profile's list of keys goes along with its records.
    EXPECT_EQ(saves_fixtures::StoredValue(Database(), "gamedata:03:key-references"), "");
    // Deleting clears the stored data of profile 3 but not its entry in the profile list, so the
    // count stays at 1.
    EXPECT_EQ(Manager()->GetSavesCount(), 1) << "the profile list still counts it";
}

// ---- igniters -----------------------------------------------------------------------------

// A trigger on a new object fired by an igniter of type I; every firing's target is recorded.
template <class I> struct Watched {
    engine::GameObject* object = nullptr;
    // Kept outside the engine object so that the firings can still be read after that object is
    // destroyed.
    std::vector<engine::GameObject*> targets;

    // The object stays inactive while it is put together, so the igniter and trigger wake only
    // once they are connected. The listener captures `this`, so a Watched must stay where it is
    // and outlive its trigger's firings.
    explicit Watched(const std::string& name) {
        object = engine::GameObject::Create(name);
        object->SetActive(false);
        auto* trigger = object->AddComponent<Trigger>();
        auto* igniter = object->AddComponent<I>();
        igniter->Setup(trigger);
        // The trigger finds its igniter through this map, here under the key that applies to all
        // platforms.
        trigger->igniters[Trigger::ALL_PLATFORMS_KEY] = igniter;
        trigger->onExecute.AddListener([this](engine::GameObject* target) { targets.push_back(target); });
        object->SetActive(true);
    }
};

TEST_F(SaveActionsTest, TheIgnitersFireOnEverySaveAndAfterEveryLoadWithTheirOwnObject) {
    SetSaveScenes(false);
    LoadLevel("IgnitersLevel");
    Watched<IgniterOnSave> onSave("OnSave");
    Watched<IgniterOnLoad> onLoad("OnLoad");
    bool loadedWhenFired = false;
    engine::GameObject* crate = FindObject("Crate");
    // A second listener records the moment of firing: it is satisfied only if the crate is already
    // inactive again and the load is over.
    onLoad.object->GetComponent<Trigger>()->onExecute.AddListener(
        [&](engine::GameObject*) { loadedWhenFired = !crate->activeSelf() && !SaveLoadManager::IsLoading(); });
    Step();

    crate->SetActive(false);
    // Two different profiles are saved without a step between them, so the igniter fires inside
    // each call and does not look at the profile.
    Manager()->Save(1);
    Manager()->Save(9);
    EXPECT_EQ(onSave.targets, (std::vector<engine::GameObject*>{onSave.object, onSave.object}));
    EXPECT_TRUE(onLoad.targets.empty());

    crate->SetActive(true);
    ASSERT_TRUE(LoadAndWait(1));
    EXPECT_EQ(onLoad.targets, std::vector<engine::GameObject*>{onLoad.object});
    EXPECT_TRUE(loadedWhenFired) << "fired once the objects had their records";
    EXPECT_EQ(onSave.targets.size(), 2u);

    // Destroyed igniters have to take their listeners off the manager; the unchanged counts and
    // the single remaining listener below prove that they did.
    engine::Object::Destroy(onSave.object);
    engine::Object::Destroy(onLoad.object);
    Step();
    Manager()->Save(1);
    ASSERT_TRUE(LoadAndWait(1));
    EXPECT_EQ(onSave.targets.size(), 2u);
    EXPECT_EQ(onLoad.targets.size(), 1u);
    EXPECT_EQ(Manager()->onSave.ListenerCount(), 1) << "only the profile list still listens";
}

// ---- profile panel ------------------------------------------------------------------------

struct Panel {
    GameProfileUI* ui = nullptr;
    engine::Text* number = nullptr;
    engine::Text* date = nullptr;

    // The panel is filled in while inactive, so it first wakes with its profile and both texts in
    // place. The texts live on objects of their own and are active from the start.
    explicit Panel(int profile) {
        engine::GameObject* go = engine::GameObject::Create("Profile" + std::to_string(profile));
        go->SetActive(false);
        ui = go->AddComponent<GameProfileUI>();
        number = engine::GameObject::Create("Number")->AddComponent<engine::Text>();
        date = engine::GameObject::Create("Date")->AddComponent<engine::Text>();
        ui->profile.value = static_cast<float>(profile);
        ui->textProfile = number;
        ui->textDate = date;
        go->SetActive(true);
    }
};

// Checks only the shape of the text: an empty string fails, but 99/99/0000 00:00 would pass. The
// test below therefore also parses the date.
bool IsShownDate(const std::string& text) { return std::regex_match(text, std::regex(R"(\d\d/\d\d/\d{4} \d\d:\d\d)")); }

TEST_F(SaveActionsTest, AProfilePanelShowsItsNumberAndDateAndOnlyFollowsSavesOfItsProfile) {
    SetSaveScenes(false);
    Manager()->Save(7);  // saved before the panel starts: shown at its start
    Panel two(2);
    Panel seven(7);
    Step();
    EXPECT_EQ(two.number->text, "02");
    EXPECT_EQ(two.date->text, "") << "never saved";
    EXPECT_EQ(seven.number->text, "07");
    EXPECT_TRUE(IsShownDate(seven.date->text)) << seven.date->text;

    // A marker that the panel would never write: if the save of profile 5 caused a redraw, "02"
    // would replace it.
    two.number->text = "stale";
    Manager()->Save(5);
    EXPECT_EQ(two.number->text, "stale");
    EXPECT_EQ(two.date->text, "");

    Manager()->Save(2);
    // The panel is redrawn inside the Save call, with no step needed.
    EXPECT_EQ(two.number->text, "02");
    EXPECT_TRUE(IsShownDate(two.date->text)) << two.date->text;
    engine::DateTime shown;
    ASSERT_TRUE(engine::DateTime::TryParseExact(two.date->text, "dd/MM/yyyy HH:mm", shown));
    // The shown time has no seconds, so it may lag by almost a minute even when correct; two
    // minutes leave room for that.
    EXPECT_LT((engine::DateTime::Now() - shown).Duration().TotalMinutes(), 2.0) << "the date of this save";
}

TEST_F(SaveActionsTest, AProfilePanelRoundsItsProfileAndReportsABadFormat) {
    SetSaveScenes(false);
    Panel panel(3);
    // Number and format are changed before the first step, so the panel's start already uses them:
    // 2.6 rounds to 3 and is shown as "003".
    panel.ui->profile.value = 2.6f;
    panel.ui->formatProfile = "Slot {0:000}";
    Step();
    EXPECT_EQ(panel.number->text, "Slot 003");
    // Halves go to the even neighbour, as the engine rounds.
    for (const auto& [value, shown] :
         {std::pair{2.5f, "Slot 002"}, std::pair{3.5f, "Slot 004"}, std::pair{-0.5f, "Slot 000"}}) {
        panel.ui->profile.value = value;
        // The argument -1 matches no panel's profile here, yet it redraws: it asks for an update
        // regardless of which profile was saved.
        panel.ui->UpdateUI(-1);
        EXPECT_EQ(panel.number->text, shown) << value;
    }
    // The loop ended with "Slot 000", so the text is first brought back to "Slot 003".
    panel.ui->profile.value = 2.6f;
    panel.ui->UpdateUI(-1);

    // The placeholder is never closed, so formatting fails. The panel has to keep its last good
    // text and log an error quoting the format.
    panel.ui->formatProfile = "{0:";
    panel.ui->UpdateUI(-1);
    EXPECT_EQ(panel.number->text, "Slot 003");
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "{0:"));
}

}  // namespace
