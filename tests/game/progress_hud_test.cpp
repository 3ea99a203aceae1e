// The pieces that make a level read like a game: the infected's gait against their agents, the
// HUD's wave count, countdown and early call, the bus bar and the money count-up, and the start
// screen's level locks and Continue.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/navigation/nav_mesh_agent.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/cloud_manager.h"
#include "game/feel/advert_screen.h"
#include "game/feel/button_sounds.h"
#include "game/feel/hud.h"
#include "game/feel/infected_gait.h"
#include "game/feel/level_select.h"
#include "game/platform/local_advertising_service.h"
#include "game/wave_spawner2.h"
#include "tests/game/game_fixture.h"
#include "tests/game/services_fixture.h"

using namespace engine;
using Orvane::Variables::VariablesManager;

namespace {

// Steps small hand-built scenes through frames of 0.02 s and checks what the gait, HUD, level
// select, button sounds and advert screen show afterwards. The components mostly take their input
// from shared state: global variables such as Money and Bus-Life, the spawner's static enemy
// count, and the cloud client. A test therefore sets that state, calls Step() so the components
// can read it, and only then looks at texts, buttons and rates.
float Global(const char* name) { return VariablesManager::GetGlobal(name).AsFloat(); }

using game_test::GameTest;
using services_test::ServicesTest;

}  // namespace

// ---- the gait --------------------------------------------------------------------------------

TEST(InfectedGait, TheClipRateFollowsTheGroundSpeedAndTheBodySize) {
    InfectedGait gait;
    struct Case {
        float speed, scale;
        bool run;
        float rate;
    };
    // The rate is speed / (clip pace * scale), with a pace of 1.4 for the walk and 3.6 for the
    // run, held between 0.35 and 3 while moving. So 0.1 / 1.4 = 0.07 is raised to 0.35, and 40 /
    // 1.4 = 28.6 is cut to 3. A speed of exactly 0 skips the lower limit and gives 0.
    const Case cases[] = {
        {1.4f, 1, false, 1},  // the walk clip's own pace
        {3.5f, 1.4f, false, 3.5f / (1.4f * 1.4f)},  // a taller body strides further
        {3.6f, 1, true, 1},  // the run clip's own pace
        {0, 1, false, 0},  // standing: the clip holds
        {0.1f, 1, false, 0.35f},  // a shuffle, never a freeze in mid-step
        {40, 1, false, 3},  // a sprint beyond the clip is capped
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.speed << " m/s at scale " << c.scale);
        EXPECT_NEAR(gait.RateFor(c.speed, c.scale, c.run), c.rate, 1e-4f);
    }
}

TEST_F(GameTest, AnInfectedWalksAtItsAgentsPaceAndRunsOnlyWhenFast) {
    BuildFloor();
    auto make = [this](const char* name, float speed, float runFrom, Vector3 at) {
        GameObject* enemy = Object(name, at);
        auto* agent = enemy->AddComponent<NavMeshAgent>();
        agent->speed = speed;
        // High enough to reach full speed within a few frames, so the rates are read at a steady
        // pace.
        agent->acceleration = 100;
        GameObject* model = Object("Model");
        // The agent sits on the parent and the gait on this child, so the gait has to find its
        // agent further up. The scale set next is the one that divides the rate.
        model->transform()->SetParent(enemy->transform(), false);
        model->transform()->SetLocalScale({1.4f, 1.4f, 1.4f});
        auto* gait = model->AddComponent<InfectedGait>();
        // A runFrom of 0 means the body never runs: the walker keeps walking at 3.5, while the
        // runner, with 3, runs at 4.5.
        gait->runFrom = runFrom;
        Step();
        // Far enough that nobody arrives during the test: at 4.5 a second, the 50 frames below
        // cover about 4.5 of the 60 units.
        agent->SetDestination(at + Vector3(0, 0, 60));
        return gait;
    };
    InfectedGait* walker = make("Walker", 3.5f, 0, {-5, 0, -30});
    InfectedGait* runner = make("Runner", 4.5f, 3, {5, 0, -30});
    Step(50);
    EXPECT_FALSE(walker->Running());
    EXPECT_NEAR(walker->Rate(), 3.5f / (1.4f * 1.4f), 0.05f) << "the walk at the agent's speed";
    EXPECT_TRUE(runner->Running());
    // 4.5 / (3.6 * 1.4) is about 0.89, so the run clip plays a little slower than its own pace;
    // the walker's clip plays at about 1.79.
    EXPECT_NEAR(runner->Rate(), 4.5f / (3.6f * 1.4f), 0.05f) << "the run at the agent's speed";
    walker->transform()->parent()->gameObject()->GetComponent<NavMeshAgent>()->isStopped = true;
    // Gives the agent 0.4 s to come to rest, as the rate has to be exactly 0.
    Step(20);
    EXPECT_EQ(walker->Rate(), 0) << "a stopped agent's body stands";
}

// ---- the HUD ---------------------------------------------------------------------------------

namespace {

class HudTest : public ServicesTest {
protected:
    void SetUp() override {
        // The enemy count is static and would otherwise carry over from an earlier test.
        WaveSpawner2::ResetCount();
        GameObject* go = GameObject::Create("Spawner");
        spawner = go->AddComponent<WaveSpawner2>();
        // The waves are left empty; a test that needs enemies fills in its own.
        spawner->waves.resize(5);
        spawner->countdown = 5;
        spawner->timeBetweenWaves = 5;
        hud = go->AddComponent<WaveHud>();
        hud->spawner = spawner;
        hud->waveText = GameObject::Create("Wave")->AddComponent<Text>();
        hud->timerText = GameObject::Create("Timer")->AddComponent<Text>();
        early = GameObject::Create("Early");
        hud->earlyButton = early;
        hud->earlyText = GameObject::Create("EarlyLabel")->AddComponent<Text>();
        hud->bonusPerSecond = 4;
        // The first frame writes the texts and sets the button's state, so each test starts from a
        // HUD that is already up to date.
        Step();
    }

    WaveSpawner2* spawner = nullptr;
    WaveHud* hud = nullptr;
    GameObject* early = nullptr;
};

}  // namespace

TEST_F(HudTest, TheWaveCountAndTheLabelledCountdownFollowTheSpawner) {
    EXPECT_EQ(hud->waveText.Get()->text, "Wave 1/5") << "the first wave is coming";
    EXPECT_TRUE(hud->timerText.Get()->enabled());
    EXPECT_EQ(hud->timerText.Get()->text, "Next wave in 5 s");
    EXPECT_FALSE(early->activeSelf()) << "the first wave comes on its own";
    Step(100);  // 2 s
    // About 2.98 s are left after 101 frames, counting the one in SetUp(), and that rounds up to
    // 3.
    EXPECT_EQ(hud->timerText.Get()->text, "Next wave in 3 s") << "whole seconds, rounded up";
    // A wave on the road: its number stays, the countdown goes.
    spawner->WaveIndex = 1;
    // WaveIndex has already moved on while its wave is on the road. The HUD thus shows WaveIndex
    // while enemies live and WaveIndex + 1 while waiting, which is why an index of 1 reads "1/5"
    // here and "2/5" once the road is clear.
    WaveSpawner2::EnemiesAlive = 3;
    Step();
    EXPECT_EQ(hud->waveText.Get()->text, "Wave 1/5");
    EXPECT_FALSE(hud->timerText.Get()->enabled());
    EXPECT_FALSE(early->activeSelf());
    // Cleared: the next one waits, and may be called early.
    WaveSpawner2::EnemiesAlive = 0;
    spawner->countdown = 5;
    Step();
    EXPECT_EQ(hud->waveText.Get()->text, "Wave 2/5");
    EXPECT_TRUE(early->activeSelf());
    // The bonus is rounded up as well: at 4 a second, 4.98 s would be 19.92 and still shows as 20.
    EXPECT_EQ(hud->earlyText.Get()->text, "Send now +20");
}

TEST_F(HudTest, TheWaveStartEventFiresOnceAsEachWaveSetsOff) {
    int starts = 0;
    hud->onWaveStart.AddListener([&] { ++starts; });
    spawner->waves[0].count1 = 3;
    spawner->waves[0].rate1 = 1;
    // Made in the engine's template scene, so the object that is copied does not itself stand in
    // the running scene.
    spawner->waves[0].enemy1 = GameObject::CreateIn(engine.templateScene(), "Walker", true);
    spawner->spawnPoint1 = GameObject::Create("Spawn")->transform();
    Step(450);  // the 5 s countdown, three spawns a second apart, and the three on the road
    // One event for the whole wave, not one for each of its three enemies.
    EXPECT_EQ(starts, 1);
    // Nothing removes the spawned enemies, so the next countdown does not start and the index
    // stays at 1.
    EXPECT_EQ(spawner->WaveIndex, 1);
}

TEST_F(HudTest, CallingTheWaveEarlyPaysForTheSecondsSkippedOnceAndOnlyWhileItWaits) {
    spawner->WaveIndex = 1;
    // No frame runs between this and the call, so exactly 3.2 s are paid for: 3.2 * 4 = 12.8,
    // rounded up to 13.
    spawner->countdown = 3.2f;
    VariablesManager::SetGlobal("Money", 100.0f);
    hud->CallEarly();
    EXPECT_EQ(Global("Money"), 100.0f + 13) << "3.2 s at 4 a second, rounded up";
    // The call only takes the countdown to 0; the spawner sends the wave in its next update, hence
    // the Step() before WaveIndex is checked.
    EXPECT_EQ(spawner->countdown, 0);
    Step();
    EXPECT_EQ(spawner->WaveIndex, 2) << "the wave (an empty one here) went at once";
    WaveSpawner2::EnemiesAlive = 2;
    hud->CallEarly();
    EXPECT_EQ(Global("Money"), 113.0f) << "a call while enemies are on the road pays nothing";
    WaveSpawner2::EnemiesAlive = 0;
    // An index equal to the number of waves means that none is left to call.
    spawner->WaveIndex = 5;
    hud->CallEarly();
    EXPECT_EQ(Global("Money"), 113.0f) << "nor after the last wave";
}

TEST_F(HudTest, TheBusBarIsClampedAndTheMoneyCountsUpButDropsAtOnce) {
    GameObject* barObject = GameObject::Create("BusBar");
    auto* bar = barObject->AddComponent<HudBar>();
    GameObject* fillObject = GameObject::Create("Fill");
    auto* fill = fillObject->AddComponent<RectTransform>();
    fillObject->AddComponent<Image>();
    bar->fill = fill;
    bar->width = 300;
    bar->label = GameObject::Create("BusLabel")->AddComponent<Text>();
    bar->format.content = "Bus {0}/{1}";
    VariablesManager::SetGlobal("Bus-LifeMax", 10.0f);
    struct Case {
        float life, width;
        const char* label;
    };
    // The fill's width is 300 * life / max, so 4 of 10 gives 120. A life of -3 counts as 0 in both
    // the width and the label.
    for (const Case& c : {Case{10, 300, "Bus 10/10"}, Case{4, 120, "Bus 4/10"}, Case{-3, 0, "Bus 0/10"}}) {
        SCOPED_TRACE(c.life);
        VariablesManager::SetGlobal("Bus-Life", c.life);
        Step();
        EXPECT_NEAR(fill->sizeDelta.x, c.width, 1e-3f);
        EXPECT_EQ(bar->label.Get()->text, c.label);
    }

    VariablesManager::SetGlobal("Money", 100.0f);
    GameObject* moneyObject = GameObject::Create("Money");
    auto* moneyText = moneyObject->AddComponent<Text>();
    auto* money = moneyObject->AddComponent<CountUpText>();
    money->format.content = "Money: {0}";
    money->duration = 0.4f;
    Step();
    // The first value appears at once instead of counting up from 0.
    EXPECT_EQ(moneyText->text, "Money: 100");
    VariablesManager::SetGlobal("Money", 200.0f);
    Step(5);  // 0.1 s of 0.4
    // Only bounds are checked, so the test does not depend on the shape of the count-up curve.
    EXPECT_GT(money->Shown(), 100.0f);
    EXPECT_LT(money->Shown(), 200.0f) << "counting up";
    // Brings the total to 25 frames, or 0.5 s, which is past the 0.4 s duration.
    Step(20);
    EXPECT_EQ(moneyText->text, "Money: 200");
    VariablesManager::SetGlobal("Money", 120.0f);
    Step();
    EXPECT_EQ(moneyText->text, "Money: 120") << "spending shows at once";
}

// ---- the level select ----------------------------------------------------------------------

TEST_F(ServicesTest, LevelsUnlockFromTheProgressAndContinueGoesToTheFurthest) {
    GameObject* selectObject = GameObject::Create("LevelSelect");
    auto* select = selectObject->AddComponent<LevelSelect>();
    auto button = [](const char* name) {
        GameObject* b = GameObject::Create(name);
        b->AddComponent<RectTransform>();
        b->AddComponent<Button>();
        return b;
    };
    GameObject* one = button("BtnLevel1");
    GameObject* two = button("BtnLevel2");
    GameObject* lock = GameObject::Create("Locked");
    select->levels.resize(2);
    // Level 1 gets no unlock variable and no cloud key, and a level without them is open.
    select->levels[0].scene = "Level1";
    select->levels[0].button = one;
    // The second field is the global variable and the third is the cloud key; either one being set
    // unlocks the level.
    select->levels[1] = {"Level2", "Unlock-Map2", "UnlockMap2", Ref<GameObject>(two), Ref<GameObject>(lock)};
    VariablesManager::SetGlobal("Unlock-Map2", 0.0f);
    Step();
    EXPECT_TRUE(one->GetComponent<Button>()->interactable);
    EXPECT_FALSE(two->GetComponent<Button>()->interactable) << "locked until Level 1 is won";
    EXPECT_TRUE(lock->activeSelf());
    // Furthest() answers an index into levels, so 0 stands for Level 1.
    EXPECT_EQ(select->Furthest(), 0u);
    // Play() checks the lock itself and does not rely on the button being disabled: it logs the
    // refusal instead of loading the scene.
    select->Play("Level2");
    EXPECT_TRUE(log.Contains(LogType::Info, "level select: Level2 is locked"));

    // The cloud save holds the unlock (a win on this or another device).
    CloudManager::Client()->SetInt("UnlockMap2", 1);
    Step();
    // The global variable is still 0 at this point, so the cloud value alone has opened the level.
    EXPECT_TRUE(two->GetComponent<Button>()->interactable);
    EXPECT_FALSE(lock->activeSelf());
    EXPECT_EQ(select->Furthest(), 1u);
    // And the progress of this run alone (back from a won level) unlocks it too.
    CloudManager::Client()->SetInt("UnlockMap2", 0);
    // The cloud value was put back to 0 first, so this variable is the only thing that can keep
    // the level open.
    VariablesManager::SetGlobal("Unlock-Map2", 1.0f);
    Step();
    EXPECT_EQ(select->Furthest(), 1u);
}

TEST_F(ServicesTest, EveryButtonOfTheSceneClicksHiddenOnesToo) {
    GameObject* shown = GameObject::Create("Shown");
    shown->AddComponent<RectTransform>();
    auto* a = shown->AddComponent<Button>();
    GameObject* hidden = GameObject::Create("Hidden");
    hidden->AddComponent<RectTransform>();
    auto* b = hidden->AddComponent<Button>();
    // Hidden before the sounds component exists, so the button is only found if the search
    // includes inactive objects.
    hidden->SetActive(false);
    int ownCalls = 0;
    a->onClick.AddListener([&] { ++ownCalls; });
    GameObject* go = GameObject::Create("ButtonSounds");
    auto* sounds = go->AddComponent<ButtonSounds>();
    // ButtonSounds attaches itself to the buttons during this frame; a click before it would not
    // be counted.
    Step();
    a->onClick.Invoke();
    b->onClick.Invoke();
    EXPECT_EQ(sounds->clicks(), 2);
    EXPECT_EQ(ownCalls, 1) << "the button's own call still runs";
    // The buttons outlive the sounds object, so the click after this must run the button's own
    // listener without reaching the destroyed component.
    Object::DestroyImmediate(go);
    a->onClick.Invoke();
    EXPECT_EQ(ownCalls, 2);
}

TEST_F(ServicesTest, TheStandInAdvertShowsWithItsCountdownAndClosingItSkipsTheReward) {
    // The cast is needed for settings(), which the test uses to shorten the advert.
    auto* local = dynamic_cast<LocalAdvertisingService*>(AdvertisingService::Instance());
    ASSERT_NE(local, nullptr);
    // Set before Initialize(), so the placement is prepared with a duration of 3 s.
    local->settings().placements["rewardedVideo"].duration = 3;
    local->Initialize("desktop-id", true);
    GameObject* panel = GameObject::Create("CanvasAdvert");
    panel->SetActive(false);
    // The screen lives on an object of its own: the panel starts inactive, and a component on it
    // would not be updated to open it.
    auto* screen = GameObject::Create("AdvertScreen")->AddComponent<AdvertScreen>();
    screen->panel = panel;
    screen->countdownText = GameObject::Create("Countdown")->AddComponent<Text>();
    // Gives the placement 1.2 s to become ready; having it ready must not open the panel by
    // itself.
    Step(60);
    ASSERT_TRUE(local->IsReady("rewardedVideo"));
    EXPECT_FALSE(panel->activeSelf());
    std::vector<ShowResult> results;
    // The callback writes to a local vector, which has to stay alive until the result arrives.
    local->Show("rewardedVideo", [&](ShowResult r) { results.push_back(r); });
    Step();
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(screen->countdownText.Get()->text, "Reward in 3 s");
    // Together with the frame before, 1.22 s have passed; the remaining 1.78 s round up to 2.
    Step(60);
    EXPECT_EQ(screen->countdownText.Get()->text, "Reward in 2 s");
    // Closed before the 3 s are over, so the result is Skipped and not a finished view.
    screen->Close();
    Step(2);
    EXPECT_FALSE(panel->activeSelf());
    // Comparing the whole vector also proves that the callback ran exactly once.
    EXPECT_EQ(results, std::vector<ShowResult>{ShowResult::Skipped});
}
