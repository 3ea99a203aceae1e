// Camera math (conversions checked against each other and against the projection matrix),
// viewports, Camera::main and allCameras.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/debug.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/reflection.h"
#include "engine/core/transform.h"
#include "engine/core/type_info.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"

using namespace engine;

namespace {

// Checks how a camera converts between world, viewport and screen points, the rays it makes, its
// part of the screen, and which cameras are reported as main, current or enabled. The fixture
// holds an engine and resets the screen size around each test, and MakeCamera adds a camera to
// that engine. Two tests run over the same table of projections and compare vectors here, with a
// text that names the failing case. In these conversions screen y grows upward and z is the
// distance in front of the camera, not a value from the depth buffer.
void ExpectNear(Vector3 expected, Vector3 actual, float tolerance, const std::string& what) {
    EXPECT_NEAR(expected.x, actual.x, tolerance) << what;
    EXPECT_NEAR(expected.y, actual.y, tolerance) << what;
    EXPECT_NEAR(expected.z, actual.z, tolerance) << what;
}

class CameraTest : public ::testing::Test {
protected:
    // The screen size is set through static functions and some tests change it. Resetting it on
    // both sides gives each test the 1920x1080 that the expected numbers rest on.
    void SetUp() override { Screen::Reset(); }
    void TearDown() override { Screen::Reset(); }

    Camera* MakeCamera(const char* name, Vector3 position = {}, Vector3 euler = {}) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(position);
        go->transform()->SetEulerAngles(euler);
        return go->AddComponent<Camera>();
    }

    // GameObject::Create takes no engine, so one has to be running when a test makes its objects.
    // As a member it is built before SetUp and destroyed after TearDown.
    Engine engine;
};

// A row fills in both fieldOfView and orthographicSize, though the orthographic flag decides which
// one shapes the projection. The viewport is in fractions of the screen: {0.25, 0.5, 0.5, 0.5} on
// 1920x1080 is 960x540 pixels starting at (480, 540).
struct ProjectionCase {
    const char* name;
    bool orthographic;
    float fieldOfView;
    float orthographicSize;
    Rect viewport;
    Vector3 position;
    Vector3 euler;
};

const ProjectionCase PROJECTION_CASES[] = {
    {"perspective at origin", false, 60, 5, {0, 0, 1, 1}, {0, 0, 0}, {0, 0, 0}},
    {"perspective moved and turned", false, 75, 5, {0, 0, 1, 1}, {3, -2, 7}, {20, 130, 10}},
    {"wide perspective, left half", false, 110, 5, {0, 0, 0.5f, 1}, {0, 10, -5}, {45, 0, 0}},
    {"orthographic", true, 60, 5, {0, 0, 1, 1}, {1, 2, -10}, {0, 0, 0}},
    {"orthographic turned, corner viewport", true, 60, 12, {0.25f, 0.5f, 0.5f, 0.5f}, {-4, 8, 2}, {30, -60, 0}},
};

}  // namespace

// Screen -> world -> screen comes back, the world point lies on the screen ray, the ray starts
// on the near plane, and the viewport point agrees with projection * view.
TEST_F(CameraTest, ConversionsRoundTripAndAgreeWithTheMatrices) {
    // Pixels and a depth. Some lie outside the smaller viewports, such as x = 1919 for the left
    // half, so the conversions must carry on past the edges instead of clamping.
    const Vector3 screenPoints[] = {{960, 540, 1}, {0, 0, 5}, {1919, 1079, 20}, {300, 800, 250}, {1500, 100, 0.5f}};
    for (const ProjectionCase& pc : PROJECTION_CASES) {
        Camera* cam = MakeCamera(pc.name, pc.position, pc.euler);
        cam->orthographic = pc.orthographic;
        cam->fieldOfView = pc.fieldOfView;
        cam->orthographicSize = pc.orthographicSize;
        cam->rect = pc.viewport;
        // The view matrix is on the right so that it applies first: world to camera, then camera
        // to clip space.
        const Matrix4x4 clip = cam->projectionMatrix() * cam->worldToCameraMatrix();
        for (Vector3 s : screenPoints) {
            const std::string what = std::string(pc.name) + " at (" + std::to_string(s.x) + ", " + std::to_string(s.y) +
                                     ", " + std::to_string(s.z) + ")";
            Vector3 world = cam->ScreenToWorldPoint(s);
            // The tolerance grows with depth because float error does: 0.004 at a depth of 1,
            // about 0.5 at 250.
            ExpectNear(s, cam->WorldToScreenPoint(world), 2e-3f * (1 + s.z), what + " round trip");

            Ray ray = cam->ScreenPointToRay(s);
            Vector3 toWorld = world - ray.origin;
            // The cross product is zero when the point lies on the ray's line, whether ahead or
            // behind; the dot product below tells those two apart.
            ExpectNear(Vector3::zero, Vector3::Cross(toWorld, ray.direction), 1e-3f * (1 + s.z), what + " on the ray");
            EXPECT_GT(Vector3::Dot(toWorld, ray.direction), s.z > cam->nearClipPlane ? 0.0f : -1.0f) << what;
            Vector3 origin = cam->WorldToScreenPoint(ray.origin);
            ExpectNear({s.x, s.y, cam->nearClipPlane}, origin, 2e-3f, what + " ray origin on the near plane");

            // Dividing by w gives -1 to 1 across the viewport, and (v + 1) / 2 turns that into 0
            // to 1, so the middle, 0, becomes 0.5.
            Vector4 c = clip * Vector4(world, 1.0f);
            Vector3 viewport = cam->WorldToViewportPoint(world);
            EXPECT_NEAR((c.x / c.w + 1) * 0.5f, viewport.x, 1e-4f) << what << " against the matrices";
            EXPECT_NEAR((c.y / c.w + 1) * 0.5f, viewport.y, 1e-4f) << what << " against the matrices";
            EXPECT_NEAR(s.z, viewport.z, 1e-3f * (1 + s.z)) << what;
        }
        // Stops after the first failing projection, since the EXPECT checks above do not end the
        // test themselves.
        ASSERT_FALSE(HasFailure()) << pc.name;
    }
}

TEST_F(CameraTest, KnownPointsLandWhereTheProjectionSays) {
    // A square screen has an aspect of 1, so a 90 degree field of view reaches 45 degrees to each
    // side both across and up. At depth 5 the right edge is therefore 5 units from the centre.
    Screen::SetResolution(1000, 1000);
    Camera* persp = MakeCamera("Persp", {0, 0, 0}, {0, 90, 0});  // looks along +X, right is -Z
    persp->fieldOfView = 90;
    ExpectNear({500, 500, 5}, persp->WorldToScreenPoint({5, 0, 0}), 1e-3f, "straight ahead");
    ExpectNear({1000, 500, 5}, persp->WorldToScreenPoint({5, 0, -5}), 1e-2f, "right edge at 45 degrees");
    ExpectNear({500, 1000, 2}, persp->WorldToScreenPoint({2, 2, 0}), 1e-2f, "top edge");
    EXPECT_LT(persp->WorldToScreenPoint({-5, 0, 0}).z, 0) << "behind the camera";

    Screen::SetResolution(1920, 1080);
    Camera* ortho = MakeCamera("Ortho", {0, 0, -10});
    ortho->orthographic = true;
    ortho->orthographicSize = 5;
    // The size is half the visible height, so the top edge is at 5 and the right edge at 5 * 16 /
    // 9, about 8.89.
    ExpectNear({1, 1, 10}, ortho->WorldToViewportPoint({5.0f * 16 / 9, 5, 0}), 1e-5f, "ortho corner");
    ExpectNear({0.5f, 0.5f, 20}, ortho->WorldToViewportPoint({0, 0, 10}), 1e-5f, "ortho ignores depth");
    Ray r = ortho->ScreenPointToRay({0, 0, 0});
    // Pixel (0, 0) is the bottom left corner, and the ray starts on the near plane, 0.3 in front
    // of the camera.
    ExpectNear({-5.0f * 16 / 9, -5, -10 + 0.3f}, r.origin, 1e-4f, "ortho ray origin");
    ExpectNear(Vector3::forward, r.direction, 1e-6f, "ortho rays are parallel");
}

TEST_F(CameraTest, ScreenCentreRayIsTheCameraForward) {
    for (const ProjectionCase& pc : PROJECTION_CASES) {
        Camera* cam = MakeCamera(pc.name, pc.position, pc.euler);
        cam->orthographic = pc.orthographic;
        cam->rect = pc.viewport;
        Rect px = cam->pixelRect();
        // The centre of the camera's own rectangle, not of the whole screen: for the left half it
        // is (480, 540). The field of view is not copied from the table, as the centre ray does
        // not depend on it.
        Ray ray = cam->ScreenPointToRay(Vector3(px.center()));
        Vector3 forward = cam->transform()->forward();
        ExpectNear(forward, ray.direction, 1e-5f, pc.name);
        ExpectNear(pc.position + forward * cam->nearClipPlane, ray.origin, 1e-4f, pc.name);
    }
}

TEST_F(CameraTest, ViewportRectMapsToItsPartOfTheScreen) {
    Camera* cam = MakeCamera("Cam");
    cam->rect = Rect(0.5f, 0.0f, 0.5f, 0.5f);
    Rect px = cam->pixelRect();
    EXPECT_EQ(Rect(960, 0, 960, 540), px);
    EXPECT_EQ(960, cam->pixelWidth());
    EXPECT_FLOAT_EQ(16.0f / 9.0f, cam->aspect());
    // 960 + 0.5 * 960 = 1440 and 0.5 * 540 = 270; the depth passes through unchanged.
    ExpectNear({1440, 270, 3}, cam->ViewportToScreenPoint({0.5f, 0.5f, 3}), 1e-3f, "viewport centre");
    // (480 - 960) / 960 = -0.5: a point left of the rectangle gives a negative value and is not
    // clamped.
    ExpectNear({-0.5f, 1.0f, 0}, cam->ScreenToViewportPoint({480, 540, 0}), 1e-5f, "outside the rect");

    // A rect hanging off the screen is cut to it, and the aspect follows the visible part.
    cam->rect = Rect(0.75f, -0.5f, 0.5f, 1.0f);
    // Across, 0.75 to 1.25 is cut at 1, leaving 1440 to 1920. Upward, -540 to 540 is cut at 0,
    // leaving 540 rows.
    EXPECT_EQ(Rect(1440, 0, 480, 540), cam->pixelRect());
    EXPECT_FLOAT_EQ(480.0f / 540.0f, cam->aspect());

    cam->SetPixelRect(Rect(0, 0, 480, 1080));
    EXPECT_FLOAT_EQ(0.25f, cam->rect.width);
    // A set aspect holds, whatever the rectangle's shape, until ResetAspect goes back to following
    // it.
    cam->SetAspect(2.0f);
    EXPECT_FLOAT_EQ(2.0f, cam->aspect());
    cam->ResetAspect();
    EXPECT_FLOAT_EQ(480.0f / 1080.0f, cam->aspect());

    // An empty viewport gives finite numbers, not NaN.
    cam->rect = Rect(0.2f, 0.2f, 0, 0);
    // With zero width and height, a plain conversion from pixels to the viewport would divide by
    // zero.
    Vector3 v = cam->ScreenToWorldPoint({100, 100, 5});
    EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z));
    Ray ray = cam->ScreenPointToRay({100, 100, 0});
    EXPECT_TRUE(std::isfinite(ray.direction.x) && std::isfinite(ray.direction.y));
}

TEST_F(CameraTest, ScreenResolutionIsValidated) {
    EXPECT_EQ(1920, Screen::width());
    EXPECT_EQ(1080, Screen::height());
    EXPECT_FLOAT_EQ(96.0f, Screen::dpi());
    LogCapture log;
    Screen::SetResolution(0, 600);
    // The text is the refused size, width by height, not a hexadecimal number. The call is refused
    // as a whole, so the old width stays.
    EXPECT_TRUE(log.Contains(LogType::Error, "0x600"));
    EXPECT_EQ(1920, Screen::width());
    Screen::SetResolution(800, 600);
    EXPECT_EQ(800, Screen::width());
    EXPECT_EQ(600, Screen::height());
    Camera* cam = MakeCamera("Cam");
    EXPECT_FLOAT_EQ(800.0f / 600.0f, cam->aspect());
}

TEST_F(CameraTest, MainFollowsTheTagAndTheEnabledState) {
    EXPECT_EQ(nullptr, Camera::main());
    Camera* a = MakeCamera("A");
    EXPECT_EQ(nullptr, Camera::main()) << "untagged";
    a->gameObject()->SetTag("MainCamera");
    EXPECT_EQ(a, Camera::main());

    Camera* b = MakeCamera("B");
    b->gameObject()->SetTag("MainCamera");
    EXPECT_EQ(a, Camera::main()) << "the one enabled first wins";
    a->SetEnabled(false);
    EXPECT_EQ(b, Camera::main());
    a->SetEnabled(true);
    // Enabling again puts a camera behind those already enabled, so b stays the main one.
    EXPECT_EQ(b, Camera::main());
    // Deactivating the object counts like disabling the camera.
    b->gameObject()->SetActive(false);
    EXPECT_EQ(a, Camera::main());
    // A new tag takes effect at once, without the camera being enabled again.
    a->gameObject()->SetTag("Untagged");
    EXPECT_EQ(nullptr, Camera::main()) << "retagged away";
    a->gameObject()->SetTag("MainCamera");
    EXPECT_EQ(a, Camera::main()) << "retagged back";
    Object::DestroyImmediate(a->gameObject());
    // The camera b still has the tag, but its object is inactive.
    EXPECT_EQ(nullptr, Camera::main());
    b->gameObject()->SetActive(true);
    EXPECT_EQ(b, Camera::main());
}

TEST_F(CameraTest, AllCamerasAreTheEnabledOnesByDepth) {
    Camera* a = MakeCamera("A");
    Camera* b = MakeCamera("B");
    Camera* c = MakeCamera("C");
    a->depth = 5;
    b->depth = -1;
    c->depth = 5;
    // Lower depths come first. Cameras a and c tie at 5 and keep the order in which they were
    // enabled.
    EXPECT_EQ((std::vector<Camera*>{b, a, c}), Camera::allCameras());
    a->SetEnabled(false);
    EXPECT_EQ((std::vector<Camera*>{b, c}), Camera::allCameras());
    EXPECT_EQ(2, Camera::allCamerasCount());

    Camera::SetCurrent(c);
    EXPECT_EQ(c, Camera::current());
    c->SetEnabled(false);
    // Disabling the current camera must clear it, or callers would go on using a camera that is
    // off.
    EXPECT_EQ(nullptr, Camera::current());
}

// Scene files create cameras by name and set the fields users know.
TEST_F(CameraTest, TypeAndFieldsAreRegistered) {
    const TypeInfo* type = TypeRegistry::Find("Camera");
    ASSERT_NE(nullptr, type);
    EXPECT_TRUE(type->IsA(Behaviour::StaticType()));

    struct Names : FieldVisitor {
        std::vector<std::string> names;
        void Visit(const char* name, void* field, const FieldType& t) override {
            names.emplace_back(name);
            // Goes into nested records, so the parts of "rect" are listed straight after it.
            if (t.kind == FieldKind::Record) t.reflect(field, *this);
        }
    } visitor;
    Camera* cam = MakeCamera("Cam");
    type->reflect(*cam, visitor);
    // The comparison includes the order, so adding, renaming or moving a camera field means
    // changing this list too.
    std::vector<std::string> expected = {
        "clearFlags",  "backgroundColor", "cullingMask",  "orthographic", "orthographicSize",
        "fieldOfView", "nearClipPlane",   "farClipPlane", "rect",         "x",
        "y",           "width",           "height",       "depth",        "targetDisplay"};
    EXPECT_EQ(expected, visitor.names);
}
