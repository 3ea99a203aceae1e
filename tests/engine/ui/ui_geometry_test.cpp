// UI geometry without a GPU: filled shapes cover the fraction asked for, masks bracket their
// subtree with stencil steps, group alpha reaches the vertices, canvases sort.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_geometry.h"

namespace {

using namespace engine;
using render_detail::BuildUiGeometry;
using render_detail::FillPolygon;
using render_detail::StencilStep;

// Sums triangle areas from a flat list of x, y pairs, six floats per triangle, as half the
// absolute cross product of two edges. {0,0, 1,0, 0,1} gives |1 * 1 - 0 * 0| * 0.5 = 0.5. Because
// of fabs the winding does not matter, and triangles that overlap are counted twice, so an overlap
// shows up as too much area. An empty list gives 0.
float Area(const std::vector<float>& tri) {
    float a = 0;
    for (size_t i = 0; i + 5 < tri.size(); i += 6)
        a += std::fabs((tri[i + 2] - tri[i]) * (tri[i + 5] - tri[i + 1]) -
                       (tri[i + 4] - tri[i]) * (tri[i + 3] - tri[i + 1])) *
             0.5f;
    return a;
}

TEST(FillPolygon, CoversTheFilledFractionOfTheSquare) {
    // Radial areas equal the amount only where the sweep is linear in area: a quarter turn of a
    // square about its centre is a quarter of it, and the whole is all of it.
    struct Case {
        int method, origin;
        float amount;
        bool clockwise;
        float area;
    };
    const Case cases[] = {
        {0, 0, 0.3f, true, 0.3f},  {0, 1, 0.3f, true, 0.3f}, {1, 0, 0.6f, true, 0.6f},   {2, 0, 0.5f, true, 0.5f},
        {2, 3, 1.0f, false, 1.0f}, {3, 1, 0.5f, true, 0.5f}, {4, 0, 0.25f, true, 0.25f}, {4, 2, 0.75f, false, 0.75f},
        {4, 1, 1.0f, true, 1.0f},  {4, 0, 0.0f, true, 0.0f},
    };
    for (const Case& c : cases) {
        std::vector<float> tri = FillPolygon(c.method, c.origin, c.amount, c.clockwise);
        EXPECT_NEAR(Area(tri), c.area, 1e-4f)
            << "method " << c.method << " origin " << c.origin << " amount " << c.amount;
        // Area alone would accept a shape of the right size in the wrong place, so every x and y
        // must also lie in the unit square, give or take rounding.
        for (float v : tri) {
            EXPECT_GE(v, -1e-5f);
            EXPECT_LE(v, 1 + 1e-5f);
        }
    }
}

TEST(FillPolygon, ClockwiseAndCounterClockwiseFillOppositeSides) {
    // A quarter from the bottom of a radial 360: clockwise goes left, counter-clockwise right.
    auto cx = [](const std::vector<float>& tri) {
        // Averages the x of the vertices, which sit at the even indices. Corners shared by several
        // triangles count more than once, so this tells left from right but is no true centroid.
        // An empty list gives 0 / 0, a NaN, which fails both comparisons below.
        float sum = 0;
        for (size_t i = 0; i < tri.size(); i += 2) sum += tri[i];
        return sum / static_cast<float>(tri.size() / 2);
    };
    // The gap between 0.45 and 0.55 makes a fill that is symmetric about the middle fail both
    // checks.
    EXPECT_LT(cx(FillPolygon(4, 0, 0.25f, true)), 0.45f);
    EXPECT_GT(cx(FillPolygon(4, 0, 0.25f, false)), 0.55f);
}

// The engine is a member, so each test gets a new one before SetUp runs. The screen resolution is
// static state: SetUp fixes it at 400x300, which the pixel positions below depend on, and TearDown
// resets it for later tests.
class UiGeometry : public ::testing::Test {
protected:
    void SetUp() override { Screen::SetResolution(400, 300); }
    void TearDown() override { Screen::Reset(); }

    // Sets only the size and leaves the anchors and position at their defaults, which centre the
    // element in its parent. A null parent leaves the object at the root.
    GameObject* Element(const char* name, GameObject* parent, Vector2 size) {
        GameObject* go = GameObject::Create(name);
        if (parent) go->transform()->SetParent(parent->transform(), false);
        RectTransform* rt = RequireRectTransform(go);
        rt->sizeDelta = size;
        return go;
    }
    GameObject* MakeCanvas(const char* name) {
        GameObject* go = GameObject::Create(name);
        RequireRectTransform(go);
        go->AddComponent<Canvas>();
        return go;
    }
    Engine engine;
};

TEST_F(UiGeometry, MaskBracketsItsSubtreeWithStencilSteps) {
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* mask = Element("Mask", canvas, {100, 100});
    mask->AddComponent<Image>();
    mask->AddComponent<Mask>();
    Element("Child", mask, {200, 50})->AddComponent<Image>();
    auto* free = Element("Unmasked", mask, {10, 10})->AddComponent<Image>();
    // It stays inside the mask's subtree, so it is still drawn between the two stencil steps, only
    // without the test.
    free->maskable = false;
    Element("After", canvas, {10, 10})->AddComponent<Image>();
    engine.Step(0.02);
    Canvas::ForceUpdateCanvases();
    auto draws = BuildUiGeometry();
    ASSERT_EQ(draws.size(), 1u);
    const auto& b = draws[0].batches;
    // Five batches in hierarchy order: the mask's own image, the child, the unmasked image, the
    // closing step and the image after the mask. The ASSERT stops the test before b[4] could be
    // read out of range.
    ASSERT_EQ(b.size(), 5u);
    // The mask's image opens the bracket at reference 0 and is visible itself. What it clips tests
    // against 1, one level deeper. The closing step starts from that 1 and writes no colour, so
    // the mask's image is not painted a second time over its children.
    EXPECT_EQ(b[0].step, StencilStep::Increment);
    EXPECT_EQ(b[0].stencilRef, 0);
    EXPECT_TRUE(b[0].colorWrite);
    EXPECT_TRUE(b[1].stencilTest);
    EXPECT_EQ(b[1].stencilRef, 1);
    EXPECT_FALSE(b[2].stencilTest) << "a graphic that is not maskable ignores the mask";
    EXPECT_EQ(b[3].step, StencilStep::Decrement);
    EXPECT_EQ(b[3].stencilRef, 1);
    EXPECT_FALSE(b[3].colorWrite);
    EXPECT_FALSE(b[4].stencilTest) << "after the mask, nothing is clipped";
}

TEST_F(UiGeometry, GroupAlphaAndColourReachTheVertices) {
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* group = Element("Group", canvas, {100, 100});
    group->AddComponent<CanvasGroup>()->alpha = 0.5f;
    Element("Image", group, {100, 100})->AddComponent<Image>()->color = Color(1, 0, 0, 0.8f);
    engine.Step(0.02);
    auto draws = BuildUiGeometry();
    ASSERT_EQ(draws.size(), 1u);
    // Two triangles for the one image. The group object has no graphic, so it adds no vertices of
    // its own.
    ASSERT_EQ(draws[0].vertices.size(), 6u);
    const auto& v = draws[0].vertices[0];
    EXPECT_EQ(v.r, 255);
    EXPECT_EQ(v.g, 0);
    // The group's alpha multiplies the image's: 0.5 * 0.8 = 0.4, and 0.4 * 255 = 102.
    EXPECT_EQ(v.a, 102);
    // An overlay's vertices are screen pixels: the centred 100x100 rect of a 400x300 screen.
    float minX = 1e9f, maxX = -1e9f;
    for (const auto& p : draws[0].vertices) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
    }
    // (400 - 100) / 2 = 150 on the left, and 150 + 100 = 250 on the right.
    EXPECT_FLOAT_EQ(minX, 150);
    EXPECT_FLOAT_EQ(maxX, 250);
}

TEST_F(UiGeometry, CanvasesSortByOrderAndNestedOverridesDrawApart) {
    GameObject* a = MakeCanvas("A");
    // A is created first but sorts higher, so a list in creation order would fail the checks
    // below.
    a->GetComponent<Canvas>()->sortingOrder = 3;
    Element("ImageA", a, {10, 10})->AddComponent<Image>();
    GameObject* b = MakeCanvas("B");
    Element("ImageB", b, {10, 10})->AddComponent<Image>();
    GameObject* nested = Element("Nested", b, {10, 10});
    auto* nc = nested->AddComponent<Canvas>();
    // With its own sorting, the nested canvas becomes a separate draw that is placed by its order
    // of 10 and not next to its parent B.
    nc->overrideSorting = true;
    nc->sortingOrder = 10;
    Element("ImageN", nested, {10, 10})->AddComponent<Image>();
    GameObject* inactive = MakeCanvas("Off");
    Element("ImageOff", inactive, {10, 10})->AddComponent<Image>();
    inactive->SetActive(false);
    engine.Step(0.02);
    auto draws = BuildUiGeometry();
    // Four canvases exist, but the inactive one yields no draw at all.
    ASSERT_EQ(draws.size(), 3u);
    EXPECT_EQ(draws[0].canvas->gameObject()->name, "B");
    EXPECT_EQ(draws[0].vertices.size(), 6u) << "the nested canvas's image is not B's";
    EXPECT_EQ(draws[1].canvas->gameObject()->name, "A");
    EXPECT_EQ(draws[2].canvas->gameObject()->name, "Nested");
}

}  // namespace
