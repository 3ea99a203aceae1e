// Turrets and bullets: the range edge, the fire countdown, the yaw-only aim, targets that die
// with bullets in flight, and the homing bullet.
#include <cmath>
#include <numbers>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/math/mathf.h"
#include "framework/audio/audio_manager.h"
#include "game/bullet.h"
#include "game/turret.h"
#include "game/turret_anim.h"
#include "tests/game/game_fixture.h"

using namespace engine;
using game_test::GameTest;

namespace {

// A turret object tagged "Turret" with a head that turns; the bullet turret also gets a bullet
// template, its fire point on the head and a hidden animation object.
class TurretTest : public GameTest {
protected:
    template <class T> T* MakeTurret(Vector3 at = {}) {
        GameObject* go = Object("Turret", at, "Turret");
        GameObject* head = Object("Head", at + Vector3(0, 1, 0));
        head->transform()->SetParent(go->transform());
        T* turret = go->AddComponent<T>();
        turret->PartToRotate = head->transform();
        if constexpr (std::is_same_v<T, TurretAnim>) {
            if (!shell) {
                shell = Template("Shell", "Untagged");
                shell->AddComponent<Bullet>();
            }
            GameObject* anim = Object("Anim");
            anim->transform()->SetParent(go->transform());
            anim->SetActive(false);
            turret->bulletPrefab = shell;
            turret->firePoint = head->transform();
            turret->anim = anim;
        } else {
            GameObject* fire = Object("Fire");
            fire->transform()->SetParent(go->transform());
            fire->SetActive(false);
            turret->FirePoint = fire;
            auto* sound = go->AddComponent<AudioSource>();
            sound->playOnAwake = false;
            sound->clip = clip.get();
        }
        return turret;
    }

    static std::vector<Bullet*> Bullets() {
        std::vector<Bullet*> out;
        for (GameObject* go : Copies("Shell")) out.push_back(go->GetComponent<Bullet>());
        return out;
    }

    static float Yaw(const Transform* t) { return t->eulerAngles().y; }

    GameObject* shell = nullptr;
    ObjectPtr<AudioClip> clip = AudioClip::Create("shot", 4410, 1, 44100);
};

constexpr int FIRST_SEARCH_FRAME = 2;  // started in frame 1, first run in the next frame's invokes

}  // namespace

TEST_F(TurretTest, AnEnemyExactlyAtRangeIsTargetedAndOneJustBeyondIsNot) {
    struct Case {
        float distance;
        bool targeted;
    };
    for (Case c : {Case{15, true}, Case{15.01f, false}}) {
        SCOPED_TRACE(c.distance);
        Object("Enemy", {0, 0, c.distance}, "Enemy");
        // Three of each kind search in the same frame: a scan, then the shared grid.
        std::vector<Turret*> turrets;
        std::vector<TurretAnim*> anims;
        for (int i = 0; i < 3; ++i) {
            turrets.push_back(MakeTurret<Turret>());
            anims.push_back(MakeTurret<TurretAnim>());
        }
        Step(FIRST_SEARCH_FRAME);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(turrets[i]->target.Get() != nullptr, c.targeted) << i;
            EXPECT_EQ(anims[i]->target.Get() != nullptr, c.targeted) << i;
        }
        // The enemy at 15 has to go before the case at 15.01, or the turrets there would target
        // it. Destroying a parent takes its children along, so later entries can already be gone
        // when the loop reaches them; a Ref then tests false, where a raw pointer would dangle.
        std::vector<Ref<GameObject>> all;
        for (GameObject* go : FindObjectsOfType<GameObject>(true)) all.emplace_back(go);
        for (const Ref<GameObject>& go : all)
            if (go) Object::DestroyImmediate(go.Get());
    }
}

TEST_F(TurretTest, AtFireRateTwoTheFirstShotComesWithTheTargetAndTheNextHalfASecondOfFrameTimeLater) {
    Object("Enemy", {0, 0, 10}, "Enemy");
    Turret* turret = MakeTurret<Turret>();
    turret->fireRate = 2;
    TurretAnim* anim = MakeTurret<TurretAnim>({1, 0, 0});
    anim->fireRate = 2;
    GameObject* fire = turret->FirePoint.Get();

    std::vector<int> turretShots, animShots;
    size_t bullets = 0;
    for (int frame = 1; frame <= 60; ++frame) {
        Step();
        if (frame < FIRST_SEARCH_FRAME) {
            EXPECT_FALSE(turret->target);
            EXPECT_FALSE(anim->target);
        }
        if (fire->activeSelf()) {
            turretShots.push_back(frame);
            // The shot plays on the audio manager's 3D ring, at the turret.
            auto* audio = Orvane::Core::AudioManager::Instance();
            const Orvane::Core::AudioBuffer& shot = audio->sound3DSources[static_cast<size_t>(audio->sound3DIndex)];
            EXPECT_EQ(shot.GetAudioClip(), clip.get());
            EXPECT_TRUE(shot.audio->isPlaying());
            EXPECT_EQ(shot.audio->time(), 0.0f) << "the sound starts with the shot";
            EXPECT_EQ(shot.audio->transform()->position(), turret->transform()->position());
            EXPECT_FALSE(turret->audioSource->isPlaying());
            fire->SetActive(false);
        }
        if (Bullets().size() > bullets) animShots.push_back(frame);
        bullets = Bullets().size();
    }
    const std::vector<int> expected = {FIRST_SEARCH_FRAME, FIRST_SEARCH_FRAME + 25, FIRST_SEARCH_FRAME + 50};
    EXPECT_EQ(turretShots, expected);
    EXPECT_EQ(animShots, expected);
    EXPECT_EQ(turret->audioSource.Get(), turret->GetComponent<AudioSource>());

    // Without a target the countdown holds.
    Object::Destroy(GameObject::Find("Enemy"));
    Step();
    const float held = turret->fireCountdown, animHeld = anim->fireCountdown;
    Step(20);
    EXPECT_EQ(turret->fireCountdown, held);
    EXPECT_EQ(anim->fireCountdown, animHeld);
}

TEST_F(TurretTest, ThePartToRotateTurnsOnlyAboutTheVerticalAxisAtFrameTimeTimesTurnSpeed) {
    // Between two yaw-only rotations a quaternion lerp by t stays yaw-only and turns by
    // 2 atan2(t sin(d/2), 1 - t + t cos(d/2)) toward the other.
    auto expectedStep = [](float yaw, float bearing, float t) {
        // DeltaAngle gives the signed shorter way round, so the sign of the turn comes out right.
        // Example: yaw 0, bearing 45 and t = 0.13 give atan2(0.0497, 0.9901); twice that is 0.1004
        // radians or about 5.75 degrees, a little less than the 5.85 of a plain 13 percent.
        const double d = Mathf::DeltaAngle(yaw, bearing) * std::numbers::pi / 180;
        const double turn = 2 * std::atan2(t * std::sin(d / 2), 1 - t + t * std::cos(d / 2));
        return yaw + static_cast<float>(turn * 180 / std::numbers::pi);
    };
    // With frames of 0.02 s these speeds give factors of 0.13, 0.26 and 2; the last is clamped to
    // 1, which turns the head all the way in a single frame.
    for (float turnSpeed : {6.5f, 13.0f, 100.0f}) {
        SCOPED_TRACE(turnSpeed);
        GameObject* enemy = Object("Enemy", {10, 0, 10}, "Enemy");  // bearing 45 degrees
        Turret* turret = MakeTurret<Turret>();
        turret->turnSpeed = turnSpeed;
        Transform* head = turret->PartToRotate.Get();
        Step(FIRST_SEARCH_FRAME - 1);
        EXPECT_EQ(Yaw(head), 0.0f);
        float yaw = 0;
        // The first Step here is the frame of the first search, and yaw already advances in it:
        // the target just found is used for turning in the same frame. The prediction builds on
        // its own last value, not on the measured one, so small errors would add up and show.
        for (int frame = 0; frame < 20; ++frame) {
            Step();
            yaw = expectedStep(yaw, 45, std::min(1.0f, static_cast<float>(game_test::DT) * turnSpeed));
            ASSERT_NEAR(Mathf::DeltaAngle(Yaw(head), yaw), 0, 1e-3f) << frame;
        }
        if (turnSpeed == 100.0f) {
            EXPECT_NEAR(Yaw(head), 45, 1e-3f) << "a factor of 1 or more looks straight at it";
        }
        Object::DestroyImmediate(turret->gameObject());
        Object::DestroyImmediate(enemy);
    }

    // A target above and behind: pitch and roll are dropped, the yaw settles on its bearing.
    Object("Enemy", {-5, 8, -5}, "Enemy");  // bearing -135 degrees
    TurretAnim* turret = MakeTurret<TurretAnim>();
    Transform* head = turret->PartToRotate.Get();
    // The enemy is sqrt(25 + 64 + 25), about 10.7, away and so in range. Pitch and roll are
    // checked in every frame, since a tilt during the turn might no longer show once the head has
    // settled.
    for (int frame = 0; frame < 150; ++frame) {
        Step();
        const Vector3 euler = head->eulerAngles();
        ASSERT_NEAR(Mathf::DeltaAngle(euler.x, 0), 0, 1e-3f) << frame;
        ASSERT_NEAR(Mathf::DeltaAngle(euler.z, 0), 0, 1e-3f) << frame;
    }
    EXPECT_NEAR(Mathf::DeltaAngle(Yaw(head), -135), 0, 0.01f);
}

TEST_F(TurretTest, ABulletTurretsTargetThatDiesIsDroppedAtTheNextSearchAndItsBulletsVanish) {
    GameObject* enemy = Object("Enemy", {0, 0, 12}, "Enemy");
    TurretAnim* turret = MakeTurret<TurretAnim>();
    turret->fireRate = 20;
    shell->GetComponent<Bullet>()->speed = 5;  // slow enough to have several in flight
    Step(FIRST_SEARCH_FRAME);
    GameObject* anim = turret->anim.Get();
    EXPECT_TRUE(anim->activeSelf());
    Step(10);
    const std::vector<Bullet*> flying = Bullets();
    // A rate of 20 means 0.05 s, or 2.5 frames, between shots. Even with 3 whole frames each,
    // shots in frames 2, 5, 8 and 11 make four by frame 12.
    ASSERT_GE(flying.size(), 4u);
    for (Bullet* b : flying) EXPECT_EQ(b->target.Get(), enemy->transform());

    Object::Destroy(enemy);
    Step();  // destroyed at the end of this frame
    EXPECT_FALSE(Bullets().empty());
    // IsSet tells that a reference is stored, even when its object is gone; a plain truth test
    // also asks whether the object still exists. That is why the wait below uses IsSet and the one
    // for the next enemy does not.
    EXPECT_TRUE(turret->target.IsSet()) << "kept until the next search";
    Step();  // the bullets see their target gone
    EXPECT_TRUE(Bullets().empty());
    EXPECT_FALSE(anim->activeSelf());
    int frames = 2;
    while (turret->target.IsSet() && frames < 40) {
        Step();
        ++frames;
    }
    EXPECT_FALSE(turret->target.IsSet());
    EXPECT_LE(frames, 25) << "within one search period";

    // The next enemy to come into range is picked by the search after it arrives.
    GameObject* next = Object("Next", {0, 0, 8}, "Enemy");
    // The wait above ended in a frame with a search, so this one lasts about a full period of 25
    // frames; the bound of 26 allows one more.
    frames = 0;
    while (!turret->target && frames < 40) {
        Step();
        ++frames;
    }
    EXPECT_EQ(turret->target.Get(), next->transform());
    EXPECT_LE(frames, 26);
    EXPECT_TRUE(anim->activeSelf());
}

TEST_F(TurretTest, TheNearestEnemyWithTheTurretsTagIsTheTarget) {
    Object("Far", {0, 0, 9}, "Enemy");
    GameObject* near = Object("Near", {0, 0, -4}, "Enemy");
    // At 2 units it is closer than Near at 4, so a turret that ignored its tag would pick it. The
    // bullet turret, whose enemyTag is changed before its first search, has to pick it.
    GameObject* zombie = Object("Zombie", {0, 0, 2}, "Zombie");
    Object("Closest but untagged", {0, 0, 1});
    Turret* turret = MakeTurret<Turret>();
    TurretAnim* anim = MakeTurret<TurretAnim>();
    anim->enemyTag = "Zombie";
    Step(FIRST_SEARCH_FRAME);
    EXPECT_EQ(turret->target.Get(), near->transform());
    EXPECT_EQ(anim->target.Get(), zombie->transform());

    // Searches are run by name: cancelling them by name stops them.
    turret->CancelInvoke("UpdateTarget");
    near->transform()->SetPosition({0, 0, -40});
    Step(10);
    EXPECT_EQ(turret->target.Get(), near->transform());
}

TEST_F(TurretTest, TurretDieLowersTheCountOfLivingEnemies) {
    Turret* turret = MakeTurret<Turret>();
    WaveSpawner2::EnemiesAlive = 2;
    turret->gameObject()->SendMessage("Die");
    turret->Die();
    EXPECT_EQ(WaveSpawner2::EnemiesAlive, 0);
}

TEST_F(TurretTest, ABulletHomesAtItsSpeedAndLandsOnATargetWithinAStep) {
    GameObject* target = Object("Target", {0, 0, 10});
    GameObject* go = Object("Bullet");
    auto* bullet = go->AddComponent<Bullet>();
    go->SendMessage("Seek", Value(target->transform()));  // as templates call it
    Step();
    EXPECT_TRUE(Approximately(go->transform()->position(), {0, 0, 0.8f}, 1e-5f));  // 40 x 0.02
    target->transform()->SetPosition({3, 0, 0.8f});  // it follows
    Step();
    EXPECT_TRUE(Approximately(go->transform()->position(), {0.8f, 0, 0.8f}, 1e-5f));
    EXPECT_EQ(go->transform()->rotation(), Quaternion::identity) << "it never turns";

    target->transform()->SetPosition({1.5f, 0, 0.8f});  // 0.7 away: within a step of 0.8
    Step();
    EXPECT_TRUE(Approximately(go->transform()->position(), {1.5f, 0, 0.8f}, 1e-5f)) << "on the target, to touch it";
    // The same at a low frame rate, where a step is 2 units: it never parks short of a target.
    target->transform()->SetPosition({1.5f, 0, 2.5f});
    engine.Step(0.05);
    EXPECT_TRUE(Approximately(go->transform()->position(), {1.5f, 0, 2.5f}, 1e-5f));

    Ref<GameObject> alive(go);
    bullet->HitTarget();
    EXPECT_TRUE(alive) << "gone at the end of the frame";
    Step();
    EXPECT_FALSE(alive);

    // Never given a target: it ends in its first frame.
    Ref<GameObject> stray(Object("Stray")->AddComponent<Bullet>()->gameObject());
    Step();
    EXPECT_FALSE(stray);
}

TEST_F(TurretTest, TurretsWithMissingPartsStillWorkAndSayWhatIsMissing) {
    LogCapture log;
    Object("Enemy", {0, 0, 5}, "Enemy");
    Turret* turret = MakeTurret<Turret>();
    turret->PartToRotate = nullptr;
    turret->FirePoint = nullptr;
    Object::DestroyImmediate(turret->GetComponent<AudioSource>());
    TurretAnim* anim = MakeTurret<TurretAnim>();
    anim->firePoint = nullptr;
    anim->bulletPrefab = nullptr;
    Step(5);
    EXPECT_TRUE(turret->target);
    EXPECT_GT(turret->fireCountdown, 0) << "it fired";
    EXPECT_TRUE(log.Contains(LogType::Warning, "Turret on 'Turret' has no PartToRotate: it fires without turning"));
    EXPECT_TRUE(log.Contains(LogType::Warning, "its bullets start from the turret itself"));
    EXPECT_EQ(log.Messages(LogType::Error),
              std::vector<std::string>{"TurretAnim on 'Turret' has no bulletPrefab to fire"});

    // The bullets of a turret without a fire point start at the turret.
    anim->bulletPrefab = shell;
    anim->fireCountdown = 0;
    Step();
    ASSERT_EQ(Bullets().size(), 1u);
    EXPECT_EQ(Bullets()[0]->transform()->position(), Vector3(0, 0, 0));
}
