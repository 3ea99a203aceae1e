// The wave spawner: countdown and its text, the wave routine's pauses, overlapping routines for
// one wave, the win panel, the ten spawn points, and levels with missing pieces.
#include <cmath>
#include <limits>

#include "engine/core/format.h"
#include "engine/core/math/quaternion.h"
#include "engine/serialization/json_fields.h"
#include "engine/serialization/scene_file.h"
#include "engine/ui/text.h"
#include "game/ai_enemy.h"
#include "game/bus.h"
#include "tests/game/game_fixture.h"

using namespace engine;
using game_test::GameTest;

namespace {

// A spawner with its countdown display, win panel and ten spawn points, each at its own place
// and turned its own way.
struct Level {
    // Plain handles into objects that MakeLevel creates in the engine; the struct itself creates
    // and destroys nothing, so it can be returned by value.
    WaveSpawner2* spawner = nullptr;
    Text* timer = nullptr;
    GameObject* fond = nullptr;
    GameObject* canvasTimer = nullptr;
    GameObject* win = nullptr;
    // Indexed from zero while the names count from one: points[3] is the object "SpawnPoint4" and
    // the spawner's spawnPoint4.
    Transform* points[Wave::GROUPS] = {};
};

// No two points share a place, so an enemy spawned at the wrong one is noticed: n = 3 gives (30,
// 0, -15). The turns run from 0 to 270 degrees in steps of 30, below a full circle, so no two of
// them are alike either.
Vector3 PointPosition(int n) { return {10.0f * static_cast<float>(n), 0, -5.0f * static_cast<float>(n)}; }
Quaternion PointRotation(int n) { return Quaternion::Euler(0, 30.0f * static_cast<float>(n), 0); }

// Leaves the countdown and the pause between waves at the spawner's own defaults; a test that
// needs other values sets them after this call and before its first Step.
Level MakeLevel(std::vector<Wave> waves) {
    Level l;
    l.spawner = GameObject::Create("Spawner")->AddComponent<WaveSpawner2>();
    l.spawner->waves = std::move(waves);
    for (int n = 0; n < Wave::GROUPS; ++n) {
        GameObject* p = GameObject::Create("SpawnPoint" + std::to_string(n + 1));
        p->transform()->SetPositionAndRotation(PointPosition(n), PointRotation(n));
        l.points[n] = p->transform();
        // The index binds tighter than ->*, so the table first yields the pointer to the n-th
        // spawn point member, which is then applied to this spawner.
        l.spawner->*WaveSpawner2::SPAWN_POINT[n] = Ref<Transform>(p->transform());
    }
    l.canvasTimer = GameObject::Create("CanvasTimer");
    l.fond = GameObject::Create("FondTimer");
    // The background and the timer text start switched off and the canvas stays on, so a test can
    // see the spawner change each of them.
    l.fond->SetActive(false);
    l.timer = GameObject::Create("Timer")->AddComponent<Text>();
    l.timer->SetEnabled(false);
    l.win = GameObject::Create("CanvasWin");
    l.win->SetActive(false);
    l.spawner->waveCountdownTimer = l.timer;
    l.spawner->FondTimer = l.fond;
    l.spawner->CanvasTimer = l.canvasTimer;
    l.spawner->canvasWin = l.win;
    return l;
}

}  // namespace

// Follows one countdown through its three phases: running, resting at zero for a frame, and
// sending the wave.
TEST_F(GameTest, CountdownShowsTwoDigitsTwoDecimalsAndSendsTheWaveTheFrameAfterZero) {
    GameObject* zombie = Template("Zombie");
    Level l = MakeLevel({Wave().Group(0, zombie, 1, 1)});
    // Differs from the starting countdown of 3, so the 7 read after the wave is sent can only come
    // from this field.
    l.spawner->timeBetweenWaves = 7;

    Step();  // 3 - 0.02
    EXPECT_EQ(l.timer->text, "02.98");
    EXPECT_TRUE(l.fond->activeSelf());
    EXPECT_TRUE(l.timer->enabled());

    // Less than one frame of 0.02: without the clamp the countdown would end at -0.01.
    l.spawner->countdown = 0.01f;
    Step();  // clamped at zero, shown, but nothing sent yet
    EXPECT_EQ(l.timer->text, "00.00");
    EXPECT_EQ(l.spawner->countdown, 0.0f);
    EXPECT_TRUE(Copies("Zombie").empty());

    Step();
    EXPECT_EQ(Copies("Zombie").size(), 1u);
    EXPECT_EQ(WaveSpawner2::EnemiesAlive, 1);
    // Exactly 7 and not 6.98: the frame that sends the wave refills the countdown without also
    // taking its frame time off.
    EXPECT_EQ(l.spawner->countdown, 7.0f);
    EXPECT_FALSE(l.fond->activeSelf());
    EXPECT_FALSE(l.timer->enabled());
    EXPECT_FALSE(l.canvasTimer->activeSelf());
    EXPECT_EQ(l.timer->text, "00.00");  // left as it was

    // While an enemy lives the countdown holds still.
    Step(10);
    // Ten frames of counting would have brought it to 6.8.
    EXPECT_EQ(l.spawner->countdown, 7.0f);
    EXPECT_FALSE(l.fond->activeSelf());
}

TEST_F(GameTest, AWaveOfEmptyGroupsEndsInTheFrameItStarts) {
    GameObject* zombie = Template("Zombie");
    Wave negative;
    negative.Group(3, zombie, -2, 1);  // a count below zero spawns nothing either
    Level l = MakeLevel({Wave(), negative, Wave().Group(0, zombie, 1, 1)});
    l.spawner->countdown = 0;
    // With no pause between waves the countdown is back at zero at once, so each Step below starts
    // one wave.
    l.spawner->timeBetweenWaves = 0;

    Step();
    EXPECT_EQ(l.spawner->WaveIndex, 1);
    EXPECT_TRUE(Copies("Zombie").empty());
    Step();
    EXPECT_EQ(l.spawner->WaveIndex, 2);
    // Two of three waves are done; the panel must not appear while one is still to come.
    EXPECT_FALSE(l.win->activeSelf());
    Step();
    EXPECT_EQ(Copies("Zombie").size(), 1u);
}

TEST_F(GameTest, ALevelWhoseOnlyWaveIsEmptyIsWonAtOnce) {
    Level l = MakeLevel({Wave()});
    l.spawner->countdown = 0;
    // One frame does it all: the routine finds nothing to spawn and so never pauses, the index
    // reaches the number of waves, and with nobody alive the level is won.
    Step();
    EXPECT_EQ(l.spawner->WaveIndex, 1);
    EXPECT_TRUE(l.win->activeSelf());
    EXPECT_FALSE(l.spawner->enabled());
}

// The risky moment is a pause inside a wave with nobody alive: the count alone looks as if the
// wave were over, so the spawner also has to know that its routine is still running.
TEST_F(GameTest, EnemiesAllDeadBeforeTheWaveIsSentDoNotStartASecondRoutineForTheSameWave) {
    GameObject* zombie = Template("Zombie");
    GameObject* ghoul = Template("Ghoul");
    Level l = MakeLevel({Wave().Group(0, zombie, 3, 1), Wave().Group(0, ghoul, 1, 1)});
    l.spawner->countdown = 0;
    // Five frames, far shorter than the 50-frame pause between zombies, so a countdown that ran
    // during the pause would reach zero well before the second zombie.
    l.spawner->timeBetweenWaves = 0.1f;

    Step();  // the first zombie, then a pause of 1 s
    ASSERT_EQ(Copies("Zombie").size(), 1u);
    Object::Destroy(Copies("Zombie")[0]);  // it dies
    Step();
    EXPECT_EQ(WaveSpawner2::EnemiesAlive, 0);
    EXPECT_TRUE(l.spawner->IsSpawning());

    // No second routine: the wave goes on alone, and the next wave is not skipped.
    Step(10);
    EXPECT_EQ(Copies("Zombie").size(), 0u);
    // Kills every enemy in the frame after it appears. Three zombies and one ghoul with 1 s pauses
    // take a little over 200 frames, so the limit of 300 only ends the loop if the level gets
    // stuck.
    for (int i = 0; i < 300 && !l.win->activeSelf(); ++i) {
        for (GameObject* z : Copies("Zombie")) Object::Destroy(z);
        for (GameObject* g : Copies("Ghoul")) Object::Destroy(g);
        Step();
    }
    EXPECT_TRUE(l.win->activeSelf());
    // Each wave moved the index on once; a second routine for the first wave would have moved it
    // too far.
    EXPECT_EQ(l.spawner->WaveIndex, 2);
    EXPECT_EQ(WaveSpawner2::EnemiesAlive, 0);
}

TEST_F(GameTest, EachSpawnedEnemyIsCountedDownOnceWhateverWayItGoes) {
    GameObject* zombie = Template("Zombie");
    Level l = MakeLevel({Wave().Group(0, zombie, 3, 100)});
    l.spawner->countdown = 0;
    // A rate of 100 pauses 0.01 s, less than a frame, so five frames are enough for all three.
    Step(5);
    std::vector<GameObject*> zombies = Copies("Zombie");
    ASSERT_EQ(zombies.size(), 3u);
    ASSERT_EQ(WaveSpawner2::EnemiesAlive, 3);

    // Killed and destroyed in the same frame (it reached the bus as it was shot): once.
    zombies[0]->AddComponent<AiEnemy>()->Die();
    Object::Destroy(zombies[0]);
    // The bus's and the turret's death calls name no enemy: the destruction counts it.
    GameObject::Create("Bus")->AddComponent<Bus>()->NMeDie();
    Object::Destroy(zombies[1]);
    Step();
    // Two enemies went but four calls reported it, two deaths and two destructions: 3 - 2 = 1.
    // Counting each call would bring it below that.
    EXPECT_EQ(WaveSpawner2::EnemiesAlive, 1);
    // Destroyed without any Die (the end of its path): counted too.
    Object::Destroy(zombies[2]);
    Step();
    EXPECT_EQ(WaveSpawner2::EnemiesAlive, 0);
}

TEST_F(GameTest, TheWinPanelWaitsUntilTheLastWaveIsOffTheRoad) {
    GameObject* zombie = Template("Zombie");
    Level l = MakeLevel({Wave().Group(0, zombie, 2, 2)});
    l.spawner->countdown = 0;

    Step();  // t = 0.02: first spawn, pause 0.5
    // A rate of 2 pauses 0.5 s, or 25 frames; 24 stops one frame before the second spawn.
    Step(24);
    EXPECT_EQ(Copies("Zombie").size(), 1u);
    Step();  // t = 0.52: second spawn, pause 0.5
    EXPECT_EQ(Copies("Zombie").size(), 2u);
    Step(24);
    EXPECT_FALSE(l.win->activeSelf());
    EXPECT_TRUE(l.spawner->enabled());
    Step();  // t = 1.02: the last pause is over, but two enemies still walk
    // The index moves on when the routine ends, after the pause that follows the last spawn, and
    // does not wait for the enemies to die.
    EXPECT_EQ(l.spawner->WaveIndex, 1);
    EXPECT_FALSE(l.win->activeSelf());
    EXPECT_TRUE(l.spawner->enabled());
    std::vector<GameObject*> left = Copies("Zombie");
    ASSERT_EQ(left.size(), 2u);
    Object::Destroy(left[0]);
    Step(5);
    EXPECT_FALSE(l.win->activeSelf()) << "one is still on the road";
    Object::Destroy(left[1]);
    // Destroy takes effect at the end of the first frame, so the spawner may see the empty road
    // only in the second.
    Step(2);
    EXPECT_TRUE(l.win->activeSelf());
    EXPECT_FALSE(l.spawner->enabled());
    EXPECT_EQ(l.spawner->WaveIndex, 1);
}

TEST_F(GameTest, EachGroupSpawnsAtItsOwnPointAndEverySpawnCountsAlive) {
    std::vector<GameObject*> templates;
    Wave wave;
    for (int n : {0, 3, 9}) {
        templates.push_back(Template("G" + std::to_string(n + 1)));
        // Six spawns in six frames also show that neither the empty groups in between nor the
        // change of group costs a frame.
        wave.Group(n, templates.back(), 2, 50);  // a spawn every frame
    }
    Level l = MakeLevel({wave});
    // A spawn point under a moved and turned parent is used in world space.
    GameObject* parent = Object("Gate", {0, 0, 100});
    parent->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
    l.points[3]->SetParent(parent->transform(), true);
    // The parent's quarter turn carries local +x to world -z, so the point lies at (0, 0, 100 - 1)
    // = (0, 0, 99). A spawn that used the local position would land at (1, 0, 0).
    l.points[3]->SetLocalPosition({1, 0, 0});
    l.spawner->countdown = 0;

    for (int spawned = 1; spawned <= 6; ++spawned) {
        Step();
        EXPECT_EQ(WaveSpawner2::EnemiesAlive, spawned);
    }
    for (int n : {0, 3, 9}) {
        SCOPED_TRACE("group " + std::to_string(n + 1));
        auto copies = Copies("G" + std::to_string(n + 1));
        ASSERT_EQ(copies.size(), 2u);
        for (GameObject* c : copies) {
            EXPECT_TRUE(Approximately(c->transform()->position(), l.points[n]->position(), 1e-4f));
            EXPECT_LT(Quaternion::Angle(c->transform()->rotation(), l.points[n]->rotation()), 0.01f);
        }
    }
    // The loop compares enemies with whatever the point reports; this pins the point itself to the
    // worked-out place.
    EXPECT_TRUE(Approximately(l.points[3]->position(), Vector3(0, 0, 99), 1e-4f));
}

TEST_F(GameTest, TheTenSpawnOperationsAreCallableByName) {
    GameObject* zombie = Template("Zombie");
    Level l = MakeLevel({});
    Step();
    for (int n = 1; n <= Wave::GROUPS; ++n) {
        const MethodInfo* m = l.spawner->GetType().FindMethod("SpawnEnemy" + std::to_string(n));
        ASSERT_NE(m, nullptr) << n;
        // Called through the type's method table, as a caller that knows only the name would. No
        // frame runs in between, so the count and the copy must be there when the call returns.
        m->invoke(*l.spawner, Value(zombie));
        EXPECT_EQ(WaveSpawner2::EnemiesAlive, n);
        auto copies = Copies("Zombie");
        ASSERT_EQ(copies.size(), static_cast<size_t>(n));
        // Copies of earlier rounds are still around, in no assumed order, so it is enough that one
        // stands at this round's point; the earlier ones were spawned at other points.
        bool atPoint = false;
        for (GameObject* c : copies) atPoint |= Approximately(c->transform()->position(), PointPosition(n - 1));
        EXPECT_TRUE(atPoint) << "SpawnEnemy" << n;
    }
    EXPECT_EQ(l.spawner->GetType().FindMethod("SpawnEnemy11"), nullptr);
}

TEST_F(GameTest, ARateOfZeroHoldsTheWaveForeverAfterThatSpawn) {
    GameObject* zombie = Template("Zombie");
    GameObject* ghoul = Template("Ghoul");
    // The second zombie and the ghoul both come after the endless pause, so neither may ever
    // appear.
    Level l = MakeLevel({Wave().Group(0, zombie, 2, 0).Group(1, ghoul, 1, 1)});
    l.spawner->countdown = 0;
    LogCapture log;

    Step(5000);  // 100 s
    EXPECT_EQ(Copies("Zombie").size(), 1u);
    EXPECT_TRUE(Copies("Ghoul").empty());
    EXPECT_EQ(l.spawner->WaveIndex, 0);
    EXPECT_FALSE(l.win->activeSelf());
    // One warning for the whole 100 s, not one per frame.
    EXPECT_EQ(log.Count(LogType::Warning), 1);
    EXPECT_TRUE(log.Contains(LogType::Warning, "waves[0].rate1 is 0"));
    // The pause is one second divided by the rate: 1 / 4 = 0.25, and a rate of 0 gives infinity.
    EXPECT_EQ(WaveSpawner2::PauseAfterSpawn(0), std::numeric_limits<float>::infinity());
    EXPECT_EQ(WaveSpawner2::PauseAfterSpawn(4), 0.25f);
}

TEST_F(GameTest, MissingLevelPiecesAreReportedAndNothingBreaks) {
    struct Case {
        const char* name;
        bool noWaves, noTemplate, noPoint;
        const char* error;
    };
    // The cases share one engine and earlier levels are not removed. They stay quiet because each
    // case ends with its spawner disabled, which a new case has to keep true or its errors would
    // show up in the next log.
    for (const Case& c : {Case{"no waves", true, false, false, "there is no wave at index 0 (0 waves)"},
                          Case{"no template", false, true, false, "SpawnEnemy1 needs an enemy template"},
                          Case{"no spawn point", false, false, true, "SpawnEnemy1 needs spawnPoint1"}}) {
        SCOPED_TRACE(c.name);
        GameObject* zombie = Template("Zombie");
        Level l = MakeLevel(c.noWaves ? std::vector<Wave>{}
                                      : std::vector<Wave>{Wave().Group(0, c.noTemplate ? nullptr : zombie, 1, 50)});
        if (c.noPoint) l.spawner->spawnPoint1 = nullptr;
        l.spawner->waveCountdownTimer = nullptr;  // an unset display is simply not shown
        l.spawner->countdown = 0;
        LogCapture log;
        Step(5);
        // Five frames run but the problem is reported once.
        EXPECT_EQ(log.Count(LogType::Error), 1);
        EXPECT_TRUE(log.Contains(LogType::Error, c.error)) << (log.Entries().empty() ? "" : log.Entries()[0].message);
        EXPECT_EQ(WaveSpawner2::EnemiesAlive, 0);
        EXPECT_TRUE(Copies("Zombie").empty());
        // Without waves nothing more can come; otherwise the (spawnless) wave still ends.
        EXPECT_FALSE(l.spawner->enabled());
        EXPECT_EQ(l.win->activeSelf(), !c.noWaves);
    }
}

TEST_F(GameTest, LevelFilesAuthorTheWaveFieldsByNameInTheirDeclaredOrder) {
    Wave wave;
    std::vector<std::string> expected;
    // The kind is the outer loop: enemy1 to enemy10, then the counts, then the rates.
    for (const char* kind : {"enemy", "count", "rate"})
        for (int n = 1; n <= Wave::GROUPS; ++n) expected.push_back(kind + std::to_string(n));
    // A wave with nothing set still writes all thirty fields. The comparison includes their order,
    // so it also relies on Json keeping keys as they were added; sorted keys would begin with
    // count1, count10.
    const Json json = ToJson(wave);
    std::vector<std::string> written;
    for (const auto& [key, value] : json.items()) written.push_back(key);
    EXPECT_EQ(written, expected);

    // The spawner refers to objects 2 and 3, which are listed after it, so references have to work
    // whatever the order of the objects.
    const Json doc = Json::parse(R"({
      "format": "busdefense-scene/1",
      "objects": [
        { "id": 1, "name": "Spawner", "components": [
          { "type": "WaveSpawner2", "timeBetweenWaves": 5, "countdown": 1.5, "spawnPoint7": { "ref": 2 },
            "canvasWin": { "ref": 3 },
            "waves": [ { "enemy7": { "asset": "templates/test/waves_timed.prefab.json" }, "count7": 4, "rate7": 0.5 } ] } ] },
        { "id": 2, "name": "Point7", "position": [1, 2, 3] },
        { "id": 3, "name": "Win", "active": false }
      ]
    })");
    Scene* scene = SceneManager::CreateScene("Authored");
    SceneFile::Load(doc, "authored.scene.json", *scene);
    auto* spawner = GameObject::Find("Spawner")->GetComponent<WaveSpawner2>();
    ASSERT_NE(spawner, nullptr);
    ASSERT_EQ(spawner->waves.size(), 1u);
    const Wave& w = spawner->waves[0];
    ASSERT_NE(w.enemy7.Get(), nullptr);
    EXPECT_EQ(w.enemy7->name, "WavesTimed");
    EXPECT_EQ(w.count7, 4);
    EXPECT_EQ(w.rate7, 0.5f);
    // Fields the file leaves out keep their defaults, so the other nine groups stay empty.
    EXPECT_EQ(w.count1, 0);
    EXPECT_EQ(spawner->timeBetweenWaves, 5.0f);
    // No frame has run since loading, so this is still the authored value; 5, 1.5 and 0.5 are
    // exact as floats and can be compared directly.
    EXPECT_EQ(spawner->countdown, 1.5f);
    EXPECT_TRUE(Approximately(spawner->spawnPoint7->position(), Vector3(1, 2, 3)));
    EXPECT_FALSE(spawner->canvasWin->activeSelf());
}
