// Rect layout from anchors under canvases of each render mode, re-layout on a new screen size,
// the edge and anchor helpers, and screen-point conversions.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/rect_transform_utility.h"
#include "tests/engine/ui/ui_fixture.h"

using namespace engine;
using ui_test::UITest;

namespace {

// Checks the lower-left corner (0) and the upper-right one (2), which fix the whole rect only if
// it is not rotated. Under an overlay canvas the world positions are screen pixels, so expected
// values can be written as pixels.
void ExpectCorners(RectTransform* rt, Vector2 min, Vector2 max, const std::string& what, float tolerance = 1e-2f) {
    auto c = rt->GetWorldCorners();
    EXPECT_NEAR(c[0].x, min.x, tolerance) << what;
    EXPECT_NEAR(c[0].y, min.y, tolerance) << what;
    EXPECT_NEAR(c[2].x, max.x, tolerance) << what;
    EXPECT_NEAR(c[2].y, max.y, tolerance) << what;
}

// One screen size and the boxes expected at it. The keys must match the names in
// RectTreeTest::rects, since a name not found there would yield a null pointer.
struct ScreenCase {
    int width, height;
    // Expected screen-pixel corners (min, max) per element.
    std::map<std::string, std::pair<Vector2, Vector2>> corners;
};

// Holds a small tree that mixes stretched and fixed anchors at two depths. Tests call Build
// themselves, before they change the screen or add a scaler, so what they check is a re-layout of
// existing rects.
class RectTreeTest : public UITest {
protected:
    void Build() {
        canvas = MakeCanvas();
        panel = MakeRect("Panel", canvas, {0, 0}, {1, 1}, {}, {});
        // The offsets are distances from the anchors to the rect's corners. With the anchors on
        // the canvas corners, these two calls leave a margin of 10 on all four sides.
        panel->SetOffsetMin({10, 10});
        panel->SetOffsetMax({-10, -10});
        auto* top = MakeRect("TopBar", panel, {0, 1}, {1, 1}, {}, {0, 100});
        // Moving the pivot to the top edge makes the bar hang below its anchor line: on a 1080
        // high screen it spans 1070 down to 970.
        top->pivot = {0.5f, 1};
        // Centred 100 right of and 50 below the panel's centre. At 1920 x 1080 that is (1060,
        // 490), so the 200 x 80 box runs from (960, 450) to (1160, 530).
        auto* button = MakeRect("Button", panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, -50}, {200, 80});
        auto* corner = MakeRect("Corner", panel, {1, 0}, {1, 0}, {-20, 20}, {50, 50});
        // The pivot matches the anchor corner, so the position is the gap between the two
        // lower-right corners: (1910, 10) + (-20, 20) = (1890, 30).
        corner->pivot = {1, 0};
        // On stretched anchors the size is added to the parent's, so -10 makes the icon 5 smaller
        // than the button on each side.
        auto* icon = MakeRect("Icon", button, {0, 0}, {1, 1}, {}, {-10, -10});
        rects = {{"Panel", panel}, {"TopBar", top}, {"Button", button}, {"Corner", corner}, {"Icon", icon}};
    }

    Canvas* canvas = nullptr;
    RectTransform* panel = nullptr;
    std::map<std::string, RectTransform*> rects;
};

TEST_F(RectTreeTest, StretchedAndFixedAnchorsFollowTheScreen) {
    Build();
    const ScreenCase cases[] = {
        {1920,
         1080,
         {{"Panel", {{10, 10}, {1910, 1070}}},
          {"TopBar", {{10, 970}, {1910, 1070}}},
          {"Button", {{960, 450}, {1160, 530}}},
          {"Corner", {{1840, 30}, {1890, 80}}},
          {"Icon", {{965, 455}, {1155, 525}}}}},
        // Stretched rects follow the new size; fixed ones keep theirs and their offset from the anchor.
        {1280,
         720,
         {{"Panel", {{10, 10}, {1270, 710}}},
          {"TopBar", {{10, 610}, {1270, 710}}},
          {"Button", {{640, 270}, {840, 350}}},
          {"Corner", {{1200, 30}, {1250, 80}}},
          {"Icon", {{645, 275}, {835, 345}}}}},
    };
    // Both sizes run on the same tree, so the second pass also shows that nothing is left over
    // from the first layout.
    for (const ScreenCase& c : cases) {
        Screen::SetResolution(c.width, c.height);
        Step();
        std::string what = std::to_string(c.width) + "x" + std::to_string(c.height);
        EXPECT_EQ(canvas->rectTransform()->rect().size(),
                  Vector2(static_cast<float>(c.width), static_cast<float>(c.height)));
        for (const auto& [name, box] : c.corners) {
            ExpectCorners(rects[name], box.first, box.second, what + " " + name);
            // The Transform was brought in line by the frame, not only by the corner query.
            Vector3 centre = rects[name]->transform()->TransformPoint(Vector3(rects[name]->rect().center()));
            EXPECT_NEAR(centre.x, (box.first.x + box.second.x) / 2, 1e-2f) << what << " " << name;
        }
    }
    // Still at the last case's size: 1280 less the panel's two margins of 10.
    EXPECT_EQ(rects["TopBar"]->rect().size(), Vector2(1260, 100));
}

TEST_F(RectTreeTest, ScaleWithScreenSizeKeepsTheReferenceLayout) {
    Build();
    auto* scaler = canvas->gameObject()->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    // Both axes give the same ratio, 1280 / 1920 = 720 / 1080 = 2/3, so the result does not depend
    // on how width and height are matched.
    scaler->referenceResolution = {1920, 1080};
    Screen::SetResolution(1280, 720);
    Step();
    EXPECT_NEAR(canvas->scaleFactor, 2.0f / 3.0f, 1e-5f);
    EXPECT_EQ(canvas->rectTransform()->rect().size(), Vector2(1920, 1080));
    // In canvas units nothing moved; on the screen everything shrank by two thirds.
    EXPECT_EQ(rects["Button"]->rect().size(), Vector2(200, 80));
    // From the canvas centre the button spans 0 to 200 in x and -90 to -10 in y. Scaled by 2/3
    // about the screen centre (640, 360), it runs from (640, 300) to about (773.3, 353.3).
    ExpectCorners(rects["Button"], {640 + 0 * 2.0f / 3, 360 - 90 * 2.0f / 3},
                  {640 + 200 * 2.0f / 3, 360 - 10 * 2.0f / 3}, "scaled button");
}

// Runs outside the fixture with its own Engine. Screen settings are static and outlive it, so they
// are reset before the first case and after the last.
TEST(CanvasScalerTest, ScaleFactorForEachMode) {
    Engine engine;
    Screen::Reset();
    struct Case {
        const char* name;
        CanvasScaler::ScaleMode mode;
        CanvasScaler::ScreenMatchMode match;
        float matchWidthOrHeight;
        int width, height;
        float expected;
    };
    using M = CanvasScaler::ScaleMode;
    using S = CanvasScaler::ScreenMatchMode;
    // Against the 800 x 600 reference used below, a 1600 x 600 screen is twice as wide and equally
    // high. The two ratios, 2 and 1, differ so that each matching rule gives a result of its own:
    // Expand takes the smaller and Shrink the larger.
    const Case cases[] = {
        {"constant pixel size", M::ConstantPixelSize, S::MatchWidthOrHeight, 0, 1280, 720, 1.5f},
        {"match width", M::ScaleWithScreenSize, S::MatchWidthOrHeight, 0, 1600, 600, 2.0f},
        {"match height", M::ScaleWithScreenSize, S::MatchWidthOrHeight, 1, 1600, 600, 1.0f},
        // Half-way between x2 and x1 on a log scale: sqrt(2).
        {"match both", M::ScaleWithScreenSize, S::MatchWidthOrHeight, 0.5f, 1600, 600, 1.41421356f},
        {"expand", M::ScaleWithScreenSize, S::Expand, 0, 1600, 600, 1.0f},
        {"shrink", M::ScaleWithScreenSize, S::Shrink, 0, 1600, 600, 2.0f},
        // 96 dpi over 72 points per inch.
        {"physical size", M::ConstantPhysicalSize, S::MatchWidthOrHeight, 0, 1600, 600, 96.0f / 72.0f},
    };
    for (const Case& c : cases) {
        GameObject* go = GameObject::Create(c.name);
        auto* canvas = go->AddComponent<Canvas>();
        auto* scaler = go->AddComponent<CanvasScaler>();
        scaler->uiScaleMode = c.mode;
        // Set in each case, though only the constant pixel size case expects it back; the others
        // must come out without it.
        scaler->scaleFactor = 1.5f;
        scaler->referenceResolution = {800, 600};
        scaler->screenMatchMode = c.match;
        scaler->matchWidthOrHeight = c.matchWidthOrHeight;
        Screen::SetResolution(c.width, c.height);
        engine.Step(0.02);
        EXPECT_NEAR(canvas->scaleFactor, c.expected, 1e-4f) << c.name;
        // Removed at once so that the next case starts without this canvas.
        Object::DestroyImmediate(go);
    }
    Screen::Reset();
}

// The parent is centred on a 1920 x 1080 screen and covers (760, 390) to (1160, 690). No Step runs
// between the changes, so each query has to reflect the new values by itself.
TEST_F(UITest, EdgeAndAnchorHelpers) {
    Canvas* canvas = MakeCanvas();
    auto* parent = MakeRect("Parent", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {400, 300});
    auto* child = MakeRect("Child", parent, {0.25f, 0}, {0.75f, 1}, {}, {0, 0});
    // Half the parent's width between the anchors; the size delta makes up the rest.
    child->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 300);
    // The anchors are 0.75 - 0.25 = half of 400 apart, which gives 200; the delta adds the missing
    // 100.
    EXPECT_FLOAT_EQ(child->sizeDelta.x, 100);
    EXPECT_FLOAT_EQ(child->rect().width, 300);
    child->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, 20, 50);
    EXPECT_EQ(child->rect().height, 50);
    // The top edge is 20 below the parent's 690, and the height of 50 takes the rect from 670 down
    // to 620. The horizontal span is not touched.
    ExpectCorners(child, {960 - 150, 540 + 150 - 20 - 50}, {960 + 150, 540 + 150 - 20}, "inset from top");
    child->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Left, 10, 60);
    // Now only x changes: 760 + 10 = 770 to 830. The vertical span set from the top edge has to
    // survive.
    ExpectCorners(child, {960 - 200 + 10, 540 + 150 - 70}, {960 - 200 + 70, 540 + 150 - 20}, "inset from left");
    // Offsets move one corner and keep the other.
    child->SetOffsetMax(child->offsetMax() + Vector2(5, 5));
    // Only the upper-right corner moves, from (830, 670) to (835, 675), so the rect grows by 5
    // each way.
    ExpectCorners(child, {960 - 200 + 10, 540 + 150 - 70}, {960 - 200 + 75, 540 + 150 - 15}, "offset max");
}

TEST_F(UITest, ScreenPointsIntoWorldSpaceAndCameraCanvases) {
    GameObject* camGo = GameObject::Create("Camera");
    camGo->transform()->SetPosition({0, 0, -10});
    auto* cam = camGo->AddComponent<Camera>();

    // A world-space canvas 4 x 2 units at the origin, turned a little about y.
    Canvas* world = MakeCanvas("World", RenderMode::WorldSpace);
    world->worldCamera = cam;
    world->rectTransform()->sizeDelta = {4, 2};
    // The turn takes the canvas out of line with the view, so a screen point converts correctly
    // only by finding where its ray meets the tilted plane.
    world->transform()->SetEulerAngles({0, 20, 0});
    auto* child = MakeRect("Child", world, {0.5f, 0.5f}, {0.5f, 0.5f}, {1, 0.5f}, {1, 0.5f});
    Step();
    // This reads the Transform directly, so it comes after the Step that brings it in line with
    // the anchors.
    Vector3 centreWorld = child->transform()->TransformPoint(Vector3::zero);
    Vector2 centreScreen = RectTransformUtility::WorldToScreenPoint(cam, centreWorld);
    Vector2 local;
    // A round trip: the child's centre goes to the screen and back, and must return as the local
    // origin.
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(child, centreScreen, cam, local));
    EXPECT_NEAR(local.x, 0, 1e-3f);
    EXPECT_NEAR(local.y, 0, 1e-3f);
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(child, centreScreen, cam));
    // The child is 1 wide, so its right edge is at local x 0.5 and 0.6 lies just past it.
    Vector2 outside = RectTransformUtility::WorldToScreenPoint(cam, child->transform()->TransformPoint({0.6f, 0, 0}));
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(child, outside, cam));

    // A screen-space camera canvas spans the camera's view at its plane distance.
    Canvas* camCanvas = MakeCanvas("CameraCanvas", RenderMode::ScreenSpaceCamera);
    camCanvas->worldCamera = cam;
    camCanvas->planeDistance = 5;
    // The camera and the distance are set after the canvas is made; the frame then moves and
    // scales the canvas to suit.
    Step();
    auto corners = camCanvas->rectTransform()->GetWorldCorners();
    // The camera is at z -10 and looks along +z, so a distance of 5 puts the plane at -5.
    EXPECT_NEAR(corners[0].z, -5, 1e-3f);
    Vector3 lowerLeft = cam->WorldToScreenPoint(corners[0]);
    Vector3 upperRight = cam->WorldToScreenPoint(corners[2]);
    EXPECT_NEAR(lowerLeft.x, 0, 0.05f);
    EXPECT_NEAR(lowerLeft.y, 0, 0.05f);
    EXPECT_NEAR(upperRight.x, 1920, 0.05f);
    EXPECT_NEAR(upperRight.y, 1080, 0.05f);
    // The rect is still measured in pixels, so fitting it to the view is left to the canvas's
    // scale.
    EXPECT_EQ(camCanvas->rectTransform()->rect().size(), Vector2(1920, 1080));

    // Overlays need no camera: world space is screen pixels.
    Canvas* overlay = MakeCanvas("Overlay");
    auto* box = MakeRect("Box", overlay, {0, 0}, {0, 0}, {100, 100}, {50, 50});
    // The box is centred on (100, 100) and reaches 25 each way, so 110 is inside and 130 is past
    // its right edge at 125.
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(box, {110, 90}));
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(box, {130, 90}));
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(box, {110, 90}, nullptr, local));
    // Local points are measured from the pivot, here the centre: (110, 90) - (100, 100) = (10,
    // -10).
    EXPECT_NEAR(local.x, 10, 1e-3f);
    EXPECT_NEAR(local.y, -10, 1e-3f);
}

}  // namespace
