// Tests of CameraMovement with scripted fingers and mouse over a 20 x 20 terrain: the rig looks
// straight down from 50 units, so the middle of the screen sees the rig's own spot.
#include "game/camera_movement.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/transform.h"
#include "engine/physics/primitive_colliders.h"
#include "tests/game/services_fixture.h"

namespace {

using namespace services_test;
using engine::Vector2;
using engine::Vector3;

constexpr int TERRAIN_LAYER = 8;
constexpr Vector2 CENTRE{960, 540};

// A signed angle in (-180, 180].
float Signed(float degrees) {
    while (degrees > 180) degrees -= 360;
    while (degrees <= -180) degrees += 360;
    return degrees;
}

class CameraMovementTest : public ServicesTest {
protected:
    CameraMovementTest() {
        auto* terrain = engine::GameObject::Create("Terrain");
        terrain->layer = TERRAIN_LAYER;
        terrain->transform()->SetPosition({0, -0.5f, 0});
        terrain->AddComponent<engine::BoxCollider>()->size = {20, 1, 20};

        rig = engine::GameObject::Create("Rig");
        rotor = engine::GameObject::Create("Rotor");
        rotor->transform()->SetParent(rig->transform(), false);
        tilter = engine::GameObject::Create("Tilter");
        tilter->transform()->SetParent(rotor->transform(), false);
        tilter->transform()->SetLocalEulerAngles({90, 0, 0});
        auto* camObject = engine::GameObject::Create("Camera");
        camObject->transform()->SetParent(tilter->transform(), false);
        camObject->transform()->SetLocalPosition({0, 0, -50});
        camera = camObject->AddComponent<engine::Camera>();

        movement = rig->AddComponent<CameraMovement>();
        movement->cam = camera;
        movement->rotor = rotor;
        movement->tilter = tilter;
        movement->terrainLayer = 1 << TERRAIN_LAYER;
        movement->minXpos = movement->minYpos = -100;
        movement->maxXpos = movement->maxYpos = 100;
        Step();
    }

    float CamZ() const { return camera->transform()->localPosition().z; }
    float Pitch() const { return Signed(tilter->transform()->localEulerAngles().x); }
    float Yaw() const { return Signed(rotor->transform()->localEulerAngles().y); }

    // Both fingers down, then each moved by its own step for `frames` frames.
    void TwoFingers(Vector2 a, Vector2 b, Vector2 stepA, Vector2 stepB, int frames) {
        input.BeginTouch(0, a);
        input.BeginTouch(1, b);
        Step();
        for (int i = 1; i <= frames; ++i) {
            input.MoveTouch(0, a + stepA * static_cast<float>(i));
            input.MoveTouch(1, b + stepB * static_cast<float>(i));
            Step();
        }
    }

    engine::GameObject* rig = nullptr;
    engine::GameObject* rotor = nullptr;
    engine::GameObject* tilter = nullptr;
    engine::Camera* camera = nullptr;
    CameraMovement* movement = nullptr;
};

TEST_F(CameraMovementTest, TheTiltStartsFromTheTilter) { EXPECT_NEAR(movement->rotX, -90, 1e-3); }

TEST_F(CameraMovementTest, OneFingerPansTheRigAgainstTheFingerFromWhereThePanBegan) {
    input.BeginTouch(0, CENTRE);
    Step();
    EXPECT_FALSE(movement->scanOldRay);
    EXPECT_NEAR(movement->oldRayPos.x, 0, 1e-3);
    EXPECT_NEAR(movement->oldRayPos.z, 0, 1e-3);
    EXPECT_EQ(rig->transform()->position(), Vector3::zero);

    input.MoveTouch(0, CENTRE + Vector2{100, 0});
    Step();
    const Vector3 after = rig->transform()->position();
    EXPECT_LT(after.x, -0.1f);
    EXPECT_NEAR(after.z, 0, 1e-3);
    EXPECT_EQ(after.y, 0);
    EXPECT_NEAR(movement->oldRayPos.x, 0, 1e-3);  // the anchor stays where the pan began

    input.EndTouch(0);
    Step(2);
    EXPECT_TRUE(movement->scanOldRay);
    EXPECT_EQ(movement->oldRayPos, Vector3::zero);
}

TEST_F(CameraMovementTest, OneFingerOverNoTerrainKeepsTheCameraAndItsAnchor) {
    input.BeginTouch(0, CENTRE + Vector2{20, 0});
    Step();
    const Vector3 anchor = movement->oldRayPos;
    input.MoveTouch(0, CENTRE + Vector2{40, 0});
    Step();
    const Vector3 rigBefore = rig->transform()->position();
    ASSERT_NE(rigBefore, Vector3::zero);

    input.MoveTouch(0, {5, 540});  // far off the terrain's edge
    Step(3);
    EXPECT_EQ(rig->transform()->position(), rigBefore);
    EXPECT_EQ(movement->oldRayPos, anchor);
    EXPECT_FALSE(movement->scanOldRay);
}

TEST_F(CameraMovementTest, APinchCountsOnlyAboveMinMovement) {
    struct Case {
        float minMovement;
        bool zooms;
    };
    for (const Case& c : {Case{10, false}, Case{9.5f, true}}) {
        SCOPED_TRACE(c.minMovement);
        camera->transform()->SetLocalPosition({0, 0, -50});
        movement->minMovement = c.minMovement;
        // The fingers close by exactly 10 pixels.
        TwoFingers({800, 540}, {1100, 540}, {10, 0}, {0, 0}, 1);
        if (c.zooms) EXPECT_NEAR(CamZ(), -50 - 10 * 0.04f * 1.3f, 1e-4);  // closing moves the camera back
        else EXPECT_EQ(CamZ(), -50);
        input.ReleaseAll();
        Step();
    }
}

TEST_F(CameraMovementTest, APinchZoomsWithinTheLimits) {
    // Opening wide brings the camera in, but never nearer than minZoom.
    TwoFingers({900, 540}, {1000, 540}, {-200, 0}, {200, 0}, 3);
    EXPECT_EQ(CamZ(), -30);
    input.ReleaseAll();
    Step(2);

    // Closing by 200 px moves it back by 10.4, unless both fingers also move vertically by
    // maxMovementY or more.
    for (const float maxMovementY : {60.0f, 61.0f}) {
        SCOPED_TRACE(maxMovementY);
        camera->transform()->SetLocalPosition({0, 0, -50});
        movement->maxMovementY = maxMovementY;
        TwoFingers({800, 300}, {1100, 300}, {100, 60}, {-100, 60}, 1);
        EXPECT_NEAR(CamZ(), maxMovementY > 60 ? -60.4f : -50.0f, 1e-3);
        input.ReleaseAll();
        Step(2);
    }
}

TEST_F(CameraMovementTest, TiltNeedsBothFingersMovingTheSameWay) {
    tilter->transform()->SetLocalEulerAngles({60, 0, 0});
    movement->rotX = -60;
    // One up and one down: nothing.
    TwoFingers({800, 400}, {1100, 400}, {0, 20}, {0, -20}, 3);
    EXPECT_NEAR(Pitch(), 60, 1e-3);
    EXPECT_NEAR(movement->rotX, -60, 1e-4);
    input.ReleaseAll();
    Step(2);
    EXPECT_TRUE(movement->scanOld);

    // Both up: the first frame takes the anchor, the second tilts by 20 px x 0.04 x 4.
    TwoFingers({800, 400}, {1100, 400}, {0, 20}, {0, 20}, 2);
    EXPECT_NEAR(movement->rotX, -60 + 3.2f, 1e-3);
    EXPECT_NEAR(Pitch(), 60 - 3.2f, 1e-3);
    // ...and never past minRot.
    for (int i = 3; i < 40; ++i) {
        input.MoveTouch(0, Vector2{800, 400 + 20.0f * static_cast<float>(i)});
        input.MoveTouch(1, Vector2{1100, 400 + 20.0f * static_cast<float>(i)});
        Step();
    }
    EXPECT_NEAR(movement->rotX, -30, 1e-4);
    EXPECT_NEAR(Pitch(), 30, 1e-3);
}

TEST_F(CameraMovementTest, RotateNeedsTheFingersMovingOppositeWays) {
    // 20 + 20 pixels x 0.04 x 2.4 per frame.
    constexpr float STEP = 40 * 0.04f * 2.4f;
    struct Case {
        const char* name;
        Vector2 left, right;  // vertical steps of the left and the right finger
        float yaw;
    };
    for (const Case& c : {Case{"both up", {0, 20}, {0, 20}, 0}, Case{"both down", {0, -20}, {0, -20}, 0},
                          Case{"left up, right down", {0, 20}, {0, -20}, -STEP},
                          Case{"left down, right up", {0, -20}, {0, 20}, STEP}}) {
        SCOPED_TRACE(c.name);
        rotor->transform()->SetLocalRotation(engine::Quaternion::identity);
        // The right finger touched first: left and right come from x, not from the order.
        TwoFingers({1100, 400}, {800, 400}, c.right, c.left, 1);
        EXPECT_NEAR(Yaw(), c.yaw, 1e-3);
        input.ReleaseAll();
        Step();
    }
}

TEST_F(CameraMovementTest, TheMousePansZoomsTiltsAndRotates) {
    // Pan with the left button.
    input.SetMousePosition(CENTRE);
    Step();
    input.SetMouseButton(0, true);
    Step();
    EXPECT_FALSE(movement->editorScanOldRay);
    input.SetMousePosition(CENTRE + Vector2{0, 100});
    Step();
    EXPECT_LT(rig->transform()->position().z, -0.1f);
    input.SetMouseButton(0, false);
    Step();
    EXPECT_TRUE(movement->editorScanOldRay);
    EXPECT_EQ(movement->editorOldRayPos, Vector3::zero);

    // Zoom: a notch back, a notch in, and nothing past maxZoom.
    input.SetScroll({0, -1});
    Step();
    EXPECT_NEAR(CamZ(), -54, 1e-4);
    input.SetScroll({0, 1});
    Step();
    EXPECT_NEAR(CamZ(), -50, 1e-4);
    camera->transform()->SetLocalPosition({0, 0, -100});
    input.SetScroll({0, -1});
    Step();
    EXPECT_EQ(CamZ(), -100);

    // Tilt and rotate with the right button: 10 px is an axis of 1.
    input.SetMousePosition(CENTRE);
    Step();
    input.SetMouseButton(1, true);
    input.SetMousePosition(CENTRE + Vector2{10, 10});
    Step();
    EXPECT_NEAR(movement->mRotY, -30, 1e-4);  // 0 + 4, held within [-90, -30]
    EXPECT_NEAR(Pitch(), 30, 1e-3);
    EXPECT_NEAR(movement->mRotX, 1, 1e-4);
    EXPECT_NEAR(Yaw(), 16, 1e-3);
    input.SetMousePosition(CENTRE + Vector2{20, 0});
    Step();
    EXPECT_NEAR(movement->mRotY, -34, 1e-4);
    EXPECT_NEAR(Pitch(), 34, 1e-3);
    EXPECT_NEAR(Yaw(), 16 + 32, 1e-3);
    Step();  // held still: the accumulated rotation goes on
    EXPECT_NEAR(Yaw(), 16 + 32 + 32, 1e-3);

    // While a finger is down the mouse does nothing.
    input.BeginTouch(0, {5, 5});
    input.SetMousePosition(CENTRE + Vector2{60, 0});
    Step();
    EXPECT_NEAR(Yaw(), 80, 1e-3);
    EXPECT_NEAR(movement->mRotX, 2, 1e-4);
}

}  // namespace
