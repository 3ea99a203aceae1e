// The camera controller: motor changes and transitions, smoothing, projection, and shakes.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/math/mathf.h"
#include "framework/camera/camera_motor_adventure.h"
#include "framework/camera/camera_motor_types.h"
#include "framework/camera/camera_shake.h"
#include "tests/framework/camera/camera_fixture.h"

namespace {

using engine::Quaternion;
using engine::Vector3;
using Orvane::Camera::CameraController;
using Orvane::Camera::CameraMotorTypeAdventure;
using Orvane::Camera::CameraMotorTypeFixed;
using Orvane::Camera::CameraShake;
using Orvane::Core::TargetDirection;

// A motor fed bad numbers: its position is not a number.
class LostMotor : public Orvane::Camera::ICameraMotorType {
    ENGINE_OBJECT(LostMotor, Orvane::Camera::ICameraMotorType)
public:
    // A NaN in x alone spoils the whole position, so whatever uses this motor has to check the
    // result before moving the camera to it.
    Vector3 GetPosition(CameraController*) override { return Vector3(std::nanf(""), 0, 0); }
};
ENGINE_DEFINE_TYPE(LostMotor, "Tests.Camera.LostMotor") {}

// Builds on the shared fixture, whose Frames steps the engine by 0.02 s at a time, so durations in
// these tests turn into frame counts: 25 frames are half a second.
class CameraControllerTest : public camera_fixtures::CameraTest {
protected:
    // A fixed motor at `at` that looks toward `lookAt`.
    CameraMotorTypeFixed* Fixed(Vector3 at, Vector3 lookAt, const std::string& name = "Fixed") {
        // MakeMotor has already activated the object here, so the look target is set after the
        // motor woke but before another frame runs.
        auto* fixed = MakeMotor<CameraMotorTypeFixed>(at, name);
        fixed->lookAt = TargetDirection(TargetDirection::Target::Point);
        fixed->lookAt.targetPoint = lookAt;
        return fixed;
    }
};

TEST_F(CameraControllerTest, AChangeOfZeroJumpsAndOneOfASecondIsHalfwayAfterHalfASecond) {
    auto* a = Fixed({0, 0, 0}, {0, 0, 10}, "A");
    auto* b = Fixed({10, 0, 0}, {10, 0, -10}, "B");  // looks the other way
    CameraController* camera = MakeCamera({}, MotorOf(a));
    Frames(5);

    // No frame is stepped between this call and the two checks, so the call itself has to place
    // and turn the camera when the duration is zero.
    camera->ChangeCameraMotor(MotorOf(b), 0);
    ExpectNear(camera->transform()->position(), {10, 0, 0});  // in the same frame
    ExpectNear(camera->transform()->forward(), {0, 0, -1});

    camera->ChangeCameraMotor(MotorOf(a), 1);
    // The two views are exactly opposite, so the half turn between them has no single natural
    // axis. The expected direction is therefore computed by Slerp from the direction held at the
    // start, not written down as a literal.
    const Vector3 fromDirection = camera->transform()->forward();
    Frames(25);  // 0.5 s
    ExpectNear(camera->transform()->position(), {5, 0, 0});
    const Vector3 half = Vector3::Slerp(fromDirection, {0, 0, 1}, 0.5f);
    ExpectNear(camera->transform()->forward(), half.normalized());
    // With the 25 frames before, 1.7 s have passed, well beyond the one second transition.
    Frames(60);
    ExpectNear(camera->transform()->position(), {0, 0, 0}, 0.01f);
}

TEST_F(CameraControllerTest, ChangingToTheActiveMotorDoesNotRestartTheTransition) {
    auto* a = Fixed({0, 0, 0}, {0, 0, 10}, "A");
    auto* b = Fixed({10, 0, 0}, {10, 0, 10}, "B");
    CameraController* camera = MakeCamera({}, MotorOf(a));
    Frames(2);
    camera->ChangeCameraMotor(MotorOf(b), 1);
    // The start time is the evidence: a restarted transition would move it half a second on and
    // bring the fraction back to 0.
    const float began = camera->transitionTime;
    Frames(25);
    camera->ChangeCameraMotor(MotorOf(b), 1);
    EXPECT_FLOAT_EQ(camera->transitionTime, began);
    // 25 frames of 0.02 s over a duration of 1 s give 0.5.
    EXPECT_NEAR(camera->TransitionFraction(), 0.5f, 1e-4f);
}

TEST_F(CameraControllerTest, ANoneMotorOnlyDisablesAndAControllerWithoutMotorStaysPut) {
    CameraController* bare = MakeCamera({1, 2, 3});
    Frames(10);
    ExpectNear(bare->transform()->position(), {1, 2, 3});
    // Both cameras carry a HookCamera, so the first is switched off before the second is made.
    bare->gameObject()->SetActive(false);

    MakePlayerObject({0, 0, 0});
    auto* adventure = MakeMotor<CameraMotorTypeAdventure>({}, "Orbit");
    CameraController* camera = MakeCamera({0, 5, -5}, MotorOf(adventure));
    Frames(5);
    EXPECT_TRUE(adventure->motorEnabled);
    // Taken while the orbit still drives the camera; once the motor is gone, this place must be
    // held with nothing left to refresh it.
    const Vector3 at = camera->transform()->position();
    camera->ChangeCameraMotor(nullptr, 0);
    EXPECT_FALSE(adventure->motorEnabled);
    EXPECT_EQ(camera->currentCameraMotor.Get(), nullptr);
    Frames(10);
    ExpectNear(camera->transform()->position(), at);
}

TEST_F(CameraControllerTest, AZeroLookDirectionKeepsTheRotation) {
    // Target minus position is the zero vector, which cannot be normalized or turned into a
    // rotation.
    auto* still = Fixed({0, 0, 0}, {0, 0, 0});  // the point it looks at is its own position
    CameraController* camera = MakeCamera({}, nullptr);
    // A yaw of 90 degrees turns +Z into +X, hence the forward of (1, 0, 0) expected below. The
    // camera has no motor yet, so nothing overwrites this rotation in the next frame.
    camera->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
    Frames(1);
    camera->ChangeCameraMotor(MotorOf(still), 0);
    Frames(5);
    ExpectNear(camera->transform()->forward(), {1, 0, 0});
    for (float v : {camera->transform()->rotation().x, camera->transform()->rotation().w}) EXPECT_TRUE(std::isfinite(v));
}

TEST_F(CameraControllerTest, AMotorWithoutAPlaceLeavesTheCameraWhereItIs) {
    auto* lost = MakeMotor<LostMotor>({}, "Lost");
    CameraController* camera = MakeCamera({1, 2, 3}, MotorOf(lost));
    Frames(3);
    // Changing to the motor that is already active does not start it again, so the motor is
    // cleared first. That makes the next call a real change with a zero duration, and the bad
    // position is met on the immediate jump as well as in the frame updates.
    camera->ChangeCameraMotor(nullptr, 0);
    camera->ChangeCameraMotor(MotorOf(lost), 0);
    Frames(3);
    ExpectNear(camera->transform()->position(), {1, 2, 3});
}

TEST_F(CameraControllerTest, SmoothingNeverLetsANaNIntoTheVelocities) {
    CameraController::CameraSmoothTime smooth;
    // A zero duration adds the risk of a division by zero to that of the bad target.
    smooth.positionDuration = 0;
    // One frame moves the engine clock on before the smoothing is called directly, without a
    // controller.
    Frames(1);
    const float nan = std::nanf("");
    Vector3 next = smooth.GetNextPosition({0, 0, 0}, {nan, 1, 1});
    EXPECT_TRUE(std::isfinite(next.x) && std::isfinite(smooth.positionVelocity.x));
    // Here the bad number is already in the stored velocity. It must be cleared, because the
    // velocity is carried from call to call and would spoil every later result.
    smooth.rotationVelocity = Vector3(nan, 0, 0);
    next = smooth.GetNextDirection({0, 0, 1}, {1, 0, 0});
    EXPECT_TRUE(std::isfinite(next.x) && std::isfinite(smooth.rotationVelocity.x));
    // Each component is finite, but its square, 1e60, is beyond the range of a float, so a length
    // computed from it overflows to infinity.
    next = smooth.GetNextPosition({0, 0, 0}, {1e30f, 1e30f, 1e30f});
    EXPECT_TRUE(std::isfinite(smooth.positionVelocity.x) && std::isfinite(next.x));
}

TEST_F(CameraControllerTest, TheMotorsFieldOfViewIsBlendedOverTheTransition) {
    auto* a = Fixed({0, 0, 0}, {0, 0, 10}, "A");
    auto* b = Fixed({0, 0, 0}, {0, 0, 10}, "B");
    // Only b sets the camera's properties; a leaves the field of view as it is on the camera.
    b->setCameraProperties = true;
    b->fieldOfView = 30;
    CameraController* camera = MakeCamera({}, MotorOf(a));
    Frames(1);
    camera->ChangeCameraMotor(MotorOf(b), 1);
    // This is 0.2 s into a change of 1 s. The checks ask only for a value strictly between the two
    // ends and leave the blending curve open.
    Frames(10);
    const float fov = camera->GetCamera()->fieldOfView;
    EXPECT_LT(fov, 60);
    EXPECT_GT(fov, 30);
    Frames(45);
    EXPECT_FLOAT_EQ(camera->GetCamera()->fieldOfView, 30);
    // The motor is altered while it is active and its transition is over, so its properties have
    // to be applied in ordinary frames too, not just during a change.
    b->projection = Orvane::Camera::ICameraMotorType::Projection::Orthographic;
    b->cameraSize = 8;
    Frames(1);
    EXPECT_TRUE(camera->GetCamera()->orthographic);
    EXPECT_FLOAT_EQ(camera->GetCamera()->orthographicSize, 8);
}

// ---- shakes -----------------------------------------------------------------------------------

TEST_F(CameraControllerTest, ABurstFadesOutOverItsDurationAndIsThenRemoved) {
    CameraController* camera = MakeCamera();
    Frames(1);
    // The first argument is the duration and the third the magnitude; the two flags ask for
    // movement and for rotation, and the last two are the origin and its radius.
    camera->AddShake(CameraShake(1, 10, 0.5f, true, true, nullptr, 10));
    EXPECT_FLOAT_EQ(camera->shakes[0].GetEasing(), 1);
    Frames(25);
    EXPECT_NEAR(camera->shakes[0].GetEasing(), 0.5f, 0.01f);
    // 49 frames are 0.98 s, so the burst must still be listed; two more make 1.02 s.
    Frames(24);
    ASSERT_EQ(camera->shakes.size(), 1u);
    Frames(2);  // 1 s after it began (and a frame, for the clock's rounding)
    EXPECT_TRUE(camera->shakes.empty());
}

TEST_F(CameraControllerTest, DurationsOfZeroOrLessAreCompleteAtOnce) {
    Frames(1);
    // NaN compares false with everything, so a test for zero or less would not catch it; it needs
    // to be handled apart from the other two.
    for (float duration : {0.0f, -1.0f, std::nanf("")}) {
        CameraShake shake(duration, 10, 0.5f, true, true, nullptr, 10);
        EXPECT_FLOAT_EQ(shake.GetNormalizedProgress(), 1) << duration;
        EXPECT_TRUE(shake.IsComplete()) << duration;
        EXPECT_FLOAT_EQ(shake.GetEasing(), 0) << duration;
    }
    CameraController* camera = MakeCamera();
    camera->AddShake(CameraShake(0, 10, 0.5f, true, true, nullptr, 10));
    // AddShake may list a shake that is already complete; the next frame clears it out.
    Frames(1);
    EXPECT_TRUE(camera->shakes.empty());
}

TEST_F(CameraControllerTest, OverlappingBurstsAddUp) {
    // Without a motor only the shakes move the cameras: one burst against two of the same noise.
    CameraController* single = MakeCamera();
    CameraController* twice = MakeCamera();
    Frames(1);
    const CameraShake burst(1, 10, 0.5f, true, false, nullptr, 10);
    // All three copies are added in the same frame, so they share their progress and their noise
    // and the offsets can be compared directly.
    single->AddShake(burst);
    twice->AddShake(burst);
    twice->AddShake(burst);
    Frames(3);
    const Vector3 one = single->transform()->position();
    const Vector3 two = twice->transform()->position();
    // Without this the comparison would also hold for two cameras that never moved, since twice
    // zero is zero.
    ASSERT_GT(one.magnitude(), 1e-4f);
    ExpectNear(two, one * 2, 1e-4f);
    EXPECT_FLOAT_EQ(single->transform()->eulerAngles().x, 0);  // rotation was not asked for
}

TEST_F(CameraControllerTest, ASecondSustainedShakeReplacesTheFirstAndStoppingFadesIt) {
    CameraController* camera = MakeCamera();
    Frames(1);
    // A duration of 0 would end a burst at once, but a sustained shake runs until it is stopped or
    // replaced.
    camera->SetSustainShake(CameraShake(0, 5, 0.2f, true, true, nullptr, 10));
    camera->SetSustainShake(CameraShake(0, 5, 0.7f, true, true, nullptr, 10));
    ASSERT_TRUE(camera->sustainShake);
    EXPECT_FLOAT_EQ(camera->sustainShake->magnitude, 0.7f);
    Frames(10);  // a sustained shake has no end
    EXPECT_TRUE(camera->sustainShake);

    // Stopping turns the sustained shake into an entry of the burst list that keeps its magnitude
    // and fades over the given time: after 24 frames (0.48 s) it is still there, after 26 (0.52 s)
    // it is gone.
    camera->StopSustainShake(0.5f);
    EXPECT_FALSE(camera->sustainShake);
    ASSERT_EQ(camera->shakes.size(), 1u);
    EXPECT_FLOAT_EQ(camera->shakes[0].magnitude, 0.7f);
    Frames(24);
    EXPECT_EQ(camera->shakes.size(), 1u);
    Frames(2);
    EXPECT_TRUE(camera->shakes.empty());
    camera->StopSustainShake(0.5f);  // none runs: nothing
    EXPECT_TRUE(camera->shakes.empty());

    // A fade of no time at all is over at once: the shake is gone in the next frame.
    camera->SetSustainShake(CameraShake(0, 5, 0.7f, true, true, nullptr, 10));
    camera->StopSustainShake(0);
    // The finished shake stays in the list until a frame removes it.
    ASSERT_EQ(camera->shakes.size(), 1u);
    EXPECT_TRUE(camera->shakes[0].IsComplete());
    Frames(1);
    EXPECT_TRUE(camera->shakes.empty());
}

TEST_F(CameraControllerTest, AShakeWithBadNumbersMovesNothing) {
    CameraController* camera = MakeCamera({1, 2, 3});
    Frames(1);
    // One bad number goes through the burst list and one through the sustained shake, so both
    // paths have to keep it out of the transform.
    camera->AddShake(CameraShake(1, 10, std::nanf(""), true, true, nullptr, 10));
    camera->SetSustainShake(CameraShake(0, INFINITY, 1, true, true, nullptr, 10));
    Frames(5);
    ExpectNear(camera->transform()->position(), {1, 2, 3});
    EXPECT_TRUE(std::isfinite(camera->transform()->rotation().w));
}

TEST_F(CameraControllerTest, TheDistanceFromTheOriginAttenuatesTheShake) {
    auto* cameraObject = engine::GameObject::Create("Cam");
    auto* origin = engine::GameObject::Create("Origin");
    struct Case {
        float distance, radius, attenuation;
    };
    // Within the radius the weight is 1 - distance / radius: 10 of 20 gives 0.5. Beyond the radius
    // it stays at 0 instead of turning negative, and a radius of zero or less gives 0 without
    // dividing by it.
    for (const Case& c : {Case{10, 20, 0.5f}, Case{20, 20, 0}, Case{30, 20, 0}, Case{0, 20, 1}, Case{5, 0, 0},
                          Case{5, -1, 0}}) {
        origin->transform()->SetPosition({c.distance, 0, 0});
        CameraShake shake(1, 10, 1, true, true, origin->transform(), c.radius);
        EXPECT_FLOAT_EQ(shake.Attenuation(cameraObject->transform()), c.attenuation) << c.distance << " " << c.radius;
    }
    // Without an origin there is no distance to measure, so the shake has its full weight even
    // with a radius of 0.
    CameraShake unbound(1, 10, 1, true, true, nullptr, 0);
    EXPECT_FLOAT_EQ(unbound.Attenuation(cameraObject->transform()), 1);
}

TEST_F(CameraControllerTest, TheNoiseIsSmoothAndWithinItsRange) {
    float last = Orvane::Camera::PerlinNoise(0, 123.4f);
    // The samples run to x = 19.99 in steps of 0.01 and so cross many whole numbers, where
    // gradient noise would show a jump if its cells did not join.
    for (int i = 1; i < 2000; ++i) {
        const float x = i * 0.01f;
        const float v = Orvane::Camera::PerlinNoise(x, 123.4f);
        ASSERT_GE(v, 0);
        ASSERT_LE(v, 1);
        EXPECT_LT(std::abs(v - last), 0.05f) << x;
        last = v;
    }
    EXPECT_FLOAT_EQ(CameraShake::EASING(0), 1);
    EXPECT_FLOAT_EQ(CameraShake::EASING(1), 0);
    EXPECT_FLOAT_EQ(CameraShake::EASING(0.5f), 0.5f);
}

}  // namespace
