// The touch stick from scripted touches on the default template, and the service that shows it
// while the player is controllable and hands its direction to the player.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/physics/character_controller.h"
#include "engine/ui/rect_transform.h"
#include "framework/characters/character.h"
#include "framework/input/touch_stick_manager.h"
#include "tests/framework/catalogue/event_system/pointer_fixture.h"

using namespace Orvane::Core;
using engine::GameObject;
using engine::Vector2;
using Orvane::Characters::PlayerCharacter;

namespace {

// Puts scripted fingers on the default template's stick and follows the result from the stick,
// through TouchStickManager, to the player. The first tests check the geometry: direction, length
// and knob position, for several positions and pivots. The later ones check when the manager shows
// the stick, and whether the player obeys the stick or the keyboard. FORCE_USAGE is static and
// must be put back after each test.
class TouchStickTest : public event_system_test::PointerTest {
protected:
    // The default template's area: 320 by 320 pixels from (80, 80) on a 1920x1080 screen.
    static constexpr float LEFT = 80, BOTTOM = 80, SIZE = 320;
    // Works out to (240, 240): 80 + 320 / 2 on both axes.
    inline static const Vector2 MIDDLE{LEFT + SIZE / 2, BOTTOM + SIZE / 2};

    ~TouchStickTest() override { TouchStickManager::FORCE_USAGE = false; }

    // The manager can be absent, in which case the result is null; tests assert on it before they
    // use the stick.
    TouchStick* Stick() {
        TouchStickManager* manager = TouchStickManager::Instance();
        return manager ? manager->touchStick.Get() : nullptr;
    }
    Vector2 Knob(TouchStick* stick) { return stick->joystick->GetComponent<engine::RectTransform>()->anchoredPosition; }

    // With acceleration off, the tests can compare the player's direction with the exact input
    // value after two steps.
    PlayerCharacter* MakePlayer() {
        GameObject* go = GameObject::Create("Player");
        go->AddComponent<engine::CharacterController>()->center = {0, 1, 0};
        auto* player = go->AddComponent<PlayerCharacter>();
        player->save = false;
        player->useAcceleration = false;
        return player;
    }
};

TEST_F(TouchStickTest, ScriptedTouchesGiveDirectionAndMagnitude) {
    TouchStick* stick = Stick();
    ASSERT_NE(stick, nullptr) << "the default template has a stick";
    ASSERT_TRUE(stick->jsContainer && stick->joystick);
    Step();
    // About 0.7071, each component of a unit vector along a diagonal.
    const float d = std::sqrt(0.5f);
    struct Case {
        const char* where;
        Vector2 at;
        Vector2 direction;
    };
    // The expected direction is the offset from the middle divided by half the area, 160 pixels,
    // and cut to length 1. Half way down is 80 / 160 = 0.5. Past the top edge is 800 / 160 = 5,
    // cut to 1. The top-right corner is (1, 1), of length 1.414, which is scaled to (d, d).
    const std::vector<Case> cases = {
        {"centre", MIDDLE, {0, 0}},
        {"right edge", {LEFT + SIZE, MIDDLE.y}, {1, 0}},
        {"half way down", {MIDDLE.x, MIDDLE.y - SIZE / 4}, {0, -0.5f}},
        {"past the top edge", {MIDDLE.x, BOTTOM + 3 * SIZE}, {0, 1}},
        {"top-right corner", {LEFT + SIZE, BOTTOM + SIZE}, {d, d}},
        {"bottom-left corner", {LEFT, BOTTOM}, {-d, -d}},
        {"far past a corner", {LEFT + 4 * SIZE, BOTTOM + 4 * SIZE}, {d, d}},
    };
    // One finger goes down inside the area and stays down for all the cases, so the positions
    // outside the area still steer the stick.
    input.BeginTouch(0, MIDDLE);
    Step();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        input.MoveTouch(0, c.at);
        Step();
        const Vector2 got = stick->GetDirection();
        EXPECT_NEAR(got.x, c.direction.x, 1e-4f);
        EXPECT_NEAR(got.y, c.direction.y, 1e-4f);
        EXPECT_LE(got.magnitude(), 1 + 1e-5f);
        const Vector2 knob = Knob(stick);
        // The knob moves a third of the area's size at full deflection: about 106.7 pixels, or
        // 53.3 for the half way case.
        EXPECT_NEAR(knob.x, c.direction.x * SIZE / 3, 1e-3f);
        EXPECT_NEAR(knob.y, c.direction.y * SIZE / 3, 1e-3f);
    }
    input.EndTouch(0);
    Step();
    EXPECT_EQ(stick->GetDirection(), Vector2(0, 0)) << "released";
    EXPECT_EQ(Knob(stick), Vector2(0, 0));

    // A press alone sets the direction, before any drag.
    input.BeginTouch(1, {LEFT + SIZE, MIDDLE.y});
    // Finger 1 is never moved, so the direction can only come from the press.
    Step();
    EXPECT_NEAR(stick->GetDirection().x, 1, 1e-4f);
    input.EndTouch(1);
    Step();
}

// Calls DragTo() directly, without touches or steps, so only the conversion from a screen point to
// a direction is under test.
TEST_F(TouchStickTest, PivotsAtEitherCornerOrTheMiddleMeasureFromTheMiddle) {
    TouchStick* stick = Stick();
    ASSERT_NE(stick, nullptr);
    auto* rect = stick->jsContainer->GetComponent<engine::RectTransform>();
    const Vector2 middle = MIDDLE;
    for (Vector2 pivot : {Vector2(0, 0), Vector2(1, 1), Vector2(0.5f, 0.5f), Vector2(1, 0)}) {
        SCOPED_TRACE(testing::Message() << "pivot " << pivot.x << ", " << pivot.y);
        rect->pivot = pivot;
        // Keep the area where it was on screen.
        rect->anchoredPosition = {LEFT + pivot.x * SIZE, BOTTOM + pivot.y * SIZE};
        stick->DragTo(middle, nullptr);
        EXPECT_NEAR(stick->GetDirection().magnitude(), 0, 1e-4f);
        stick->DragTo({LEFT, BOTTOM}, nullptr);
        EXPECT_NEAR(stick->GetDirection().x, -std::sqrt(0.5f), 1e-4f);
        EXPECT_NEAR(stick->GetDirection().y, -std::sqrt(0.5f), 1e-4f);
        stick->DragTo({LEFT + SIZE, MIDDLE.y}, nullptr);
        EXPECT_NEAR(stick->GetDirection().x, 1, 1e-4f);
        EXPECT_NEAR(stick->GetDirection().y, 0, 1e-4f);
    }
}

TEST_F(TouchStickTest, ThePlayerWalksByTheStickAndAHeldPlayerHidesIt) {
    // Set before the player and the first step, since with a mouse present the stick is used only
    // when forced.
    TouchStickManager::FORCE_USAGE = true;
    PlayerCharacter* player = MakePlayer();
    Step();
    TouchStick* stick = Stick();
    ASSERT_NE(stick, nullptr);
    EXPECT_TRUE(stick->gameObject()->activeInHierarchy());

    input.BeginTouch(0, MIDDLE);
    input.MoveTouch(0, {LEFT + SIZE, MIDDLE.y});
    Step(2);
    EXPECT_NEAR(player->direction.x, 1, 1e-4f) << "the stick's x is the player's x";
    EXPECT_NEAR(player->direction.z, 0, 1e-4f);

    // There is no step between this call and the next check, so the stick has to be hidden from
    // within the event itself.
    player->characterLocomotion.SetIsControllable(false);
    EXPECT_FALSE(stick->gameObject()->activeSelf()) << "hidden by the controllability event";
    // The finger is still down at the right edge, yet the player must get no direction from it.
    EXPECT_EQ(TouchStickManager::Instance()->GetDirection(player), Vector2(0, 0));
    Step();
    EXPECT_FALSE(stick->gameObject()->activeSelf());
    EXPECT_EQ(stick->GetDirection(), Vector2(0, 0)) << "disabling resets the stick";
    input.EndTouch(0);
    Step();

    player->characterLocomotion.SetIsControllable(true);
    EXPECT_TRUE(stick->gameObject()->activeSelf());
    // Scene loads re-register the listener: still exactly one call per change.
    int calls = 0;
    player->onIsControllable.AddListener([&](bool) { ++calls; });
    // Raises the scene event by hand, without loading anything, to make the listener register
    // again.
    engine::SceneManager::sceneLoaded().Invoke(engine::SceneManager::GetActiveScene(), engine::LoadSceneMode::Additive);
    player->characterLocomotion.SetIsControllable(false);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(stick->gameObject()->activeSelf());
}

TEST_F(TouchStickTest, TheKeyboardDrivesThePlayerUnlessTheDeviceIsAPhoneOrTheStickIsForced) {
    struct Case {
        bool force, mouse;
        bool stick;
    };
    // In order: a mouse and no force leaves the keyboard in charge, force wins over a present
    // mouse, and no mouse selects the stick by itself.
    for (const Case& c : std::vector<Case>{{false, true, false}, {true, true, true}, {false, false, true}}) {
        SCOPED_TRACE(testing::Message() << "forced " << c.force << ", mouse " << c.mouse);
        TouchStickManager::FORCE_USAGE = c.force;
        input.SetMousePresent(c.mouse);
        engine::Input::SetBackend(&input);
        // Each case gets its own player, made after the flags are set and destroyed at the end so
        // that it cannot affect the next one.
        PlayerCharacter* player = MakePlayer();
        input.SetKey(engine::KeyCode::D, true);
        Step(2);
        EXPECT_EQ(TouchStickManager::UsesTouchStick(), c.stick);
        // D alone gives x = 1 from the keyboard. No finger touches the stick, so where the stick
        // is in charge the same key must give 0.
        EXPECT_NEAR(player->direction.x, c.stick ? 0 : 1, 1e-4f);
        input.SetKey(engine::KeyCode::D, false);
        engine::Object::DestroyImmediate(player->gameObject());
        Step();
    }
}

}  // namespace
