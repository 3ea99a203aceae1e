// The transform actions: eased routines on the game clock, the duration-0 snap, stopping where
// the object stands, instant placement and looking at a point with frozen axes.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/math/mathf.h"
#include "engine/core/time.h"
#include "framework/catalogue/transform_actions.h"
#include "tests/framework/catalogue/catalogue_fixtures.h"

using namespace Orvane::Core;
using engine::Quaternion;
using engine::Vector3;

namespace {

// Mover and MoveTo only prepare an object and an action. Nothing moves until a test passes the
// action to Run, and a timed move then advances only as the test steps the engine, so positions
// can be checked at chosen moments.
class TransformActionsTest : public catalogue_fixtures::CatalogueActionsTest {
protected:
    // The tests rely on a new object standing at the origin with no rotation; those that need
    // another pose set it themselves.
    engine::GameObject* Mover() {
        engine::GameObject* go = engine::GameObject::Create("Mover");
        return go;
    }
    // Sets each target's kind together with the matching field. Space and rotate keep their
    // defaults, so a test that needs others changes them on the returned action before Run.
    ActionTransformMove* MoveTo(engine::GameObject* go, Vector3 to, float duration, Easing::EaseType easing) {
        auto* move = NewAction<ActionTransformMove>();
        move->target = TargetGameObject(TargetGameObject::Target::GameObject);
        move->target.gameObject = go;
        move->moveTo.target = TargetPosition::Target::Position;
        move->moveTo.targetPosition = to;
        move->duration.value = duration;
        move->easing = easing;
        return move;
    }
};

// The tolerance applies to each component separately and absorbs rounding from rotation maths;
// positions that must be exact are compared with EXPECT_EQ instead.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Same rotation (q and -q are one rotation).
void ExpectSameRotation(Quaternion actual, Quaternion expected) {
    // The absolute dot product is the cosine of half the angle between the rotations, so a
    // tolerance of 1e-4 accepts a difference of up to about 1.6 degrees.
    EXPECT_NEAR(std::abs(Quaternion::Dot(actual, expected)), 1.0f, 1e-4f);
}

// A 1 s move from the origin to (10, 0, 0), looked at after 0.5 s (25 frames of 0.02 s), then
// at its end, where the position is exact and the list has gone on.
TEST_F(TransformActionsTest, MoveFollowsItsEasingOnTheGameClockAndEndsExactly) {
    struct Case {
        Easing::EaseType easing;
        float atHalf;  // expected x after 0.5 s
    };
    // At half time QuadIn gives 0.5 * 0.5 = 0.25 of the way, hence 2.5, and CubicOut gives 1 -
    // 0.5^3 = 0.875, hence 8.75. QuadInOut is symmetric, so it meets Linear at 5.
    const std::vector<Case> cases = {
        {Easing::EaseType::Linear, 5.0f},
        {Easing::EaseType::QuadIn, 2.5f},
        {Easing::EaseType::QuadInOut, 5.0f},
        {Easing::EaseType::CubicOut, 8.75f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.easing));
        engine::GameObject* go = Mover();
        Actions* list = Run(MoveTo(go, {10, 0, 0}, 1.0f, c.easing));
        EXPECT_TRUE(Running(list));
        StepSeconds(0.5);
        // The tolerance is smaller than one frame of travel (a linear move covers 0.2 in 0.02 s),
        // so being a frame early or late fails.
        EXPECT_NEAR(go->transform()->position().x, c.atHalf, 0.05f);
        StepUntilDone(list);
        EXPECT_FALSE(Running(list));
        EXPECT_EQ(go->transform()->position(), Vector3(10, 0, 0));
    }
}

// The halfway point also shows the rotation routines turn on the same curve.
TEST_F(TransformActionsTest, RotateAndRotateTowardsReachTheirEndRotation) {
    engine::GameObject* go = Mover();
    // Starting from a yaw of 90 makes the two spaces give different results; from no rotation they
    // would agree.
    go->transform()->SetRotation(Quaternion::Euler(0, 90, 0));

    auto* selfRotate = NewAction<ActionTransformRotate>();
    selfRotate->target = TargetGameObject(TargetGameObject::Target::GameObject);
    selfRotate->target.gameObject = go;
    selfRotate->space = engine::Space::Self;
    selfRotate->rotation = {90, 0, 0};
    selfRotate->duration.value = 0.4f;
    Actions* list = Run(selfRotate);
    StepUntilDone(list);
    // In Self space the rotation is added to the starting one, as the right-hand factor.
    ExpectSameRotation(go->transform()->rotation(), Quaternion::Euler(0, 90, 0) * Quaternion::Euler(90, 0, 0));

    auto* worldRotate = NewAction<ActionTransformRotate>();
    // The same object is used again, so each rotation starts where the previous one ended.
    worldRotate->target = selfRotate->target;
    worldRotate->space = engine::Space::World;
    worldRotate->rotation = {0, 45, 0};
    worldRotate->duration.value = 0.4f;
    list = Run(worldRotate);
    StepUntilDone(list);
    // In World space the given rotation is the end itself: the yaw is 45, with nothing left of the
    // earlier turns.
    ExpectSameRotation(go->transform()->rotation(), Quaternion::Euler(0, 45, 0));

    engine::GameObject* mark = engine::GameObject::Create("Mark");
    mark->transform()->SetPosition({-5, 0, 0});
    auto* towards = NewAction<ActionTransformRotateTowards>();
    towards->target = selfRotate->target;
    towards->lookAt.target = TargetPosition::Target::Transform;
    towards->lookAt.targetTransform = mark->transform();
    towards->duration.value = 0.4f;
    towards->easing = Easing::EaseType::Linear;
    list = Run(towards);
    // The short way from 45 to 270 degrees is -135, so half of it gives 45 - 67.5 = -22.5, read as
    // 337.5. The long way round would show 157.5 here.
    StepSeconds(0.2);
    // Halfway from 45 to 270 degrees of yaw the short way round (through 0).
    EXPECT_NEAR(go->transform()->eulerAngles().y, 337.5f, 0.5f);
    StepUntilDone(list);
    ExpectNear(go->transform()->forward(), {-1, 0, 0});
}

// Duration 0: the move ends inside the call, with the end rotation too when `rotate` is set.
TEST_F(TransformActionsTest, DurationZeroSnapsPositionAndRotationAtOnce) {
    for (bool rotate : {false, true}) {
        SCOPED_TRACE(rotate);
        engine::GameObject* go = Mover();
        auto* move = MoveTo(go, {0, 0, -4}, 0.0f, Easing::EaseType::QuadInOut);
        move->rotate = rotate;
        // Set in both passes; when rotate is false, the identity check below shows that it is
        // ignored.
        move->lookAt.target = TargetPosition::Target::Invoker;  // look toward the end position
        Actions* list = Run(move);
        // Checked before any engine step, so the move has to be complete when Run returns. The
        // list itself is given one frame to end.
        EXPECT_EQ(go->transform()->position(), Vector3(0, 0, -4));
        if (rotate) ExpectNear(go->transform()->forward(), {0, 0, -1});
        else ExpectSameRotation(go->transform()->rotation(), Quaternion::identity);
        engine.Step(0.02);
        EXPECT_FALSE(Running(list));
    }
}

// A yaw of 90 turns the local point (0, 0, 2) into the world offset (2, 0, 0), which added to the
// start (1, 0, 0) gives (3, 0, 0). Read as a world point it would end at (0, 0, 2).
TEST_F(TransformActionsTest, SelfSpaceMoveTakesThePointInTheTargetsSpace) {
    engine::GameObject* go = Mover();
    go->transform()->SetPosition({1, 0, 0});
    go->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
    auto* move = MoveTo(go, {0, 0, 2}, 0.0f, Easing::EaseType::Linear);
    move->space = engine::Space::Self;
    Run(move);
    ExpectNear(go->transform()->position(), {3, 0, 0});
}

// After 0.3 s the object is near x = 3, well short of its end, so a stop that jumped to the
// destination would show.
TEST_F(TransformActionsTest, StoppedMoveStaysWhereItWasAndTheListEnds) {
    engine::GameObject* go = Mover();
    Actions* list = Run(MoveTo(go, {10, 0, 0}, 1.0f, Easing::EaseType::Linear));
    StepSeconds(0.3);
    list->Stop();
    const Vector3 stoppedAt = go->transform()->position();
    EXPECT_GT(stoppedAt.x, 1.0f);
    StepUntilDone(list, 5);
    EXPECT_FALSE(Running(list));
    // Longer than the 0.7 s the move had left, so a routine that was still running would have
    // reached the end by now.
    StepSeconds(1.0);
    EXPECT_EQ(go->transform()->position(), stoppedAt);
}

TEST_F(TransformActionsTest, UnknownEasingFromDataMovesLinearlyWithAWarning) {
    engine::GameObject* go = Mover();
    Actions* list = Run(MoveTo(go, {10, 0, 0}, 1.0f, static_cast<Easing::EaseType>(99)));
    StepSeconds(0.5);
    EXPECT_NEAR(go->transform()->position().x, 5.0f, 0.05f);
    StepUntilDone(list);
    EXPECT_EQ(go->transform()->position(), Vector3(10, 0, 0));
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "unknown easing 99"));
}

TEST_F(TransformActionsTest, MissingTargetEndsTheRoutineAtOnce) {
    auto* move = NewAction<ActionTransformMove>();
    move->target = TargetGameObject(TargetGameObject::Target::Player);  // no player hook
    // A duration above 0 asks for the timed move, not the snap, and the list must still end
    // without a target.
    move->duration.value = 1;
    Actions* list = Run(move);
    StepUntilDone(list, 3);
    EXPECT_FALSE(Running(list));
}

// The parent has to change before the position is applied, because the Local position is measured
// from the new parent: (10, 0, 0) + (1, 2, 3) = (11, 2, 3).
TEST_F(TransformActionsTest, TransformAppliesParentPositionRotationAndScaleInOrder) {
    engine::GameObject* parent = engine::GameObject::Create("Parent");
    parent->transform()->SetPosition({10, 0, 0});
    engine::GameObject* go = Mover();

    auto* action = NewAction<ActionTransform>();
    // The object to change comes from the second argument of Run.
    action->target = TargetGameObject(TargetGameObject::Target::Invoker);
    action->changeParent = ActionTransform::PARENT::ChangeParent;
    action->newParent.gameObject = parent;
    action->changePosition = true;
    action->positionRelativity = ActionTransform::RELATIVE::Local;
    action->position.target = TargetPosition::Target::Position;
    action->position.targetPosition = {1, 2, 3};
    action->changeRotation = true;
    action->rotation = {0, 90, 0};
    action->changeScale = true;
    action->scale = {2, 2, 2};
    Run(action, go);
    EXPECT_EQ(go->transform()->parent(), parent->transform());
    ExpectNear(go->transform()->position(), {11, 2, 3});
    ExpectSameRotation(go->transform()->rotation(), Quaternion::Euler(0, 90, 0));
    EXPECT_EQ(go->transform()->localScale(), Vector3(2, 2, 2));

    action->changeParent = ActionTransform::PARENT::ClearParent;
    // The same action runs again, so its other changes are switched off; left on, they would be
    // applied once more, now without a parent.
    action->changePosition = action->changeRotation = action->changeScale = false;
    Run(action, go);
    EXPECT_EQ(go->transform()->parent(), nullptr);
    ExpectNear(go->transform()->position(), {11, 2, 3});  // the world position stays
}

TEST_F(TransformActionsTest, LookAtKeepsOnlyTheUnfrozenAxes) {
    engine::GameObject* go = Mover();
    engine::GameObject* mark = engine::GameObject::Create("Mark");
    // Seen from the origin this point needs a yaw of 90 and an upward pitch of 45 degrees; the
    // frozen x axis drops the pitch and leaves (0, 90, 0).
    mark->transform()->SetPosition({5, 5, 0});  // up and to the right: pitch and yaw
    auto* look = NewAction<ActionLookAt>();
    look->target.gameObject = go;
    look->lookAtPosition.target = TargetPosition::Target::Transform;
    look->lookAtPosition.targetTransform = mark->transform();
    Run(look);  // freeze (1, 0, 1): yaw only
    ExpectNear(go->transform()->localEulerAngles(), {0, 90, 0}, 0.01f);
}

}  // namespace
