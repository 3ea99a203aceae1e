// ActionCharacterJump: its own force or the action's, and nothing without a character.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/primitive_colliders.h"
#include "framework/characters/character.h"
#include "framework/characters/character_actions.h"
#include "tests/support/engine_fixture.h"

namespace {

using engine::GameObject;
using engine::Vector3;
using Orvane::Characters::ActionCharacterJump;
using Orvane::Characters::Character;
using Orvane::Core::TargetCharacter;

// Runs the jump action by hand on a character standing on a floor and reads the vertical speed it
// leaves. The fixture builds the scene and waits until a jump is allowed. The test then calls
// InstantExecute directly and checks the speed before another frame runs, so gravity has not yet
// changed it. The return value is true both after a jump and when the selector finds no character.
class CharacterActionsTest : public testing_support::EngineTest {
protected:
    Character* Standing() {
        auto* floor = GameObject::Create("Floor");
        // The box is 1 thick, so a centre at -0.5 puts its top at y = 0, where the character's
        // feet are.
        floor->transform()->SetPosition({0, -0.5f, 0});
        floor->AddComponent<engine::BoxCollider>()->size = Vector3(40, 1, 40);
        auto* go = GameObject::Create("Npc");
        go->AddComponent<engine::CharacterController>()->center = Vector3(0, 1, 0);
        auto* c = go->AddComponent<Character>();
        c->save = false;
        Step(50);  // grounded, past the delay between jumps
        return c;
    }
};

TEST_F(CharacterActionsTest, JumpsWithItsOwnForceOrTheActionsAndSkipsWithoutACharacter) {
    Character* c = Standing();
    ASSERT_TRUE(c->IsGrounded());
    auto* action = GameObject::Create("Action")->AddComponent<ActionCharacterJump>();
    action->target = TargetCharacter(TargetCharacter::Target::Character);
    action->target.character = c;
    action->overrideJumpForce = true;
    action->jumpForce = Orvane::Variables::NumberProperty(3.0f);
    EXPECT_TRUE(action->InstantExecute(nullptr, {}, 0));
    EXPECT_FLOAT_EQ(c->characterLocomotion.verticalSpeed, 3.0f);
    // A jump at 3 m/s is back on the floor after about 2 * 3 / 9.81 = 0.61 s, well within these 2
    // s.
    Step(100);  // down again and past the delay
    ASSERT_TRUE(c->IsGrounded());
    action->overrideJumpForce = false;
    EXPECT_TRUE(action->InstantExecute(nullptr, {}, 0));
    EXPECT_GT(c->characterLocomotion.verticalSpeed, 3.0f);  // its own, stronger jump
    // A selector that finds nothing: the list goes on.
    auto* none = GameObject::Create("Other")->AddComponent<ActionCharacterJump>();
    none->target = TargetCharacter(TargetCharacter::Target::Invoker);
    EXPECT_TRUE(none->InstantExecute(GameObject::Create("Nobody"), {}, 0));
}

}  // namespace
