// Tests of the geometry and colour types: Bounds and its ray test, Ray, Plane, Rect, and the
// Color <-> Color32 rounding.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/math/math.h"

namespace engine {
namespace {

// Printing both values on failure is the gain over a bare EXPECT_TRUE on Approximately, which
// would report only false.
template <class T>::testing::AssertionResult Near(const T& a, const T& b, float tolerance = 1e-5f) {
    if (Approximately(a, b, tolerance)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << a << " vs " << b;
}

TEST(BoundsTest, ShapeContainmentAndGrowth) {
    // The arguments are centre and full size, so the extents are half of the second one.
    Bounds b({1, 2, 3}, {2, 4, 6});
    EXPECT_EQ(b.extents, Vector3(1, 2, 3));
    EXPECT_EQ(b.min(), Vector3(0, 0, 0));
    EXPECT_EQ(b.max(), Vector3(2, 4, 6));
    EXPECT_TRUE(b.Contains({2, 4, 6}));  // faces are inside
    EXPECT_FALSE(b.Contains({2.01f, 4, 6}));

    // The point lies outside on x only, so just the x minimum moves.
    b.Encapsulate(Vector3(-1, 1, 1));
    EXPECT_EQ(b.min(), Vector3(-1, 0, 0));
    EXPECT_EQ(b.max(), Vector3(2, 4, 6));
    // This box spans (-1, 9, -1) to (1, 11, 1), so it raises the y maximum to 11 and lowers the z
    // minimum to -1.
    b.Encapsulate(Bounds({0, 10, 0}, {2, 2, 2}));
    EXPECT_EQ(b.max(), Vector3(2, 11, 6));
    EXPECT_EQ(b.min(), Vector3(-1, 0, -1));
    // The amount is added to the full size, so each face moves by 1 and the size goes from (3, 11,
    // 7) to (5, 13, 9).
    b.Expand(2);
    EXPECT_EQ(b.min(), Vector3(-2, -1, -2));
    EXPECT_EQ(b.size(), Vector3(5, 13, 9));

    Bounds unit(Vector3::zero, Vector3::one);
    EXPECT_TRUE(unit.Intersects(Bounds({1, 0, 0}, Vector3::one)));  // touching
    EXPECT_FALSE(unit.Intersects(Bounds({1.01f, 0, 0}, Vector3::one)));
    // Each axis is clamped to -0.5..0.5 on its own, and a point inside comes back unchanged.
    EXPECT_EQ(unit.ClosestPoint({3, 0.2f, -4}), Vector3(0.5f, 0.2f, -0.5f));
    EXPECT_EQ(unit.ClosestPoint({0.1f, 0.2f, 0.3f}), Vector3(0.1f, 0.2f, 0.3f));
    // The point is 3 beyond the face on x and 4 on z, hence 9 + 16.
    EXPECT_FLOAT_EQ(unit.SqrDistance({3.5f, 0, 4.5f}), 9 + 16);
    EXPECT_EQ(unit.SqrDistance(Vector3::zero), 0);
}

TEST(BoundsTest, IntersectRay) {
    const Bounds box(Vector3::zero, {2, 2, 2});
    struct Case {
        Vector3 origin, direction;
        bool hit;
        float distance;
    };
    // The box spans -1 to 1, so a ray from z = -5 enters after 4. The diagonal covers 4 on both x
    // and y, hence 4 * sqrt(2). The corner case leaves the y slab after 3.5 along each axis but
    // reaches the x slab only after 4, so it misses.
    const std::vector<Case> cases = {
        {{0, 0, -5}, Vector3::forward, true, 4},
        {{0, 0, -5}, Vector3::forward * 10, true, 4},  // direction is normalised
        {{0, 0, -5}, Vector3::back, false, 0},  // box behind the ray
        {{0, 0, 0}, Vector3::right, true, 0},  // starts inside
        {{0, 2, -5}, Vector3::forward, false, 0},  // parallel, outside the y slab
        {{0, 1, -5}, Vector3::forward, true, 4},  // grazing the top face
        {{-5, -5, 0}, Vector3(1, 1, 0), true, 4 * std::sqrt(2.0f)},
        {{-5, -2.5f, 0}, Vector3(1, 1, 0), false, 0},  // passes the corner
        {{0, 0, -5}, Vector3::zero, false, 0},  // no direction, outside
        {{0.5f, 0, 0}, Vector3::zero, true, 0},  // no direction, inside
    };
    for (const auto& c : cases) {
        Ray ray(c.origin, c.direction);
        // Starting at -1 proves that a miss also writes the output, as 0.
        float distance = -1;
        EXPECT_EQ(box.IntersectRay(ray, distance), c.hit) << ray;
        EXPECT_NEAR(distance, c.distance, 1e-4f) << ray;
        if (c.hit) {
            // Rounding can leave the entry point just outside a face, so a point slightly further
            // along the ray is accepted too.
            EXPECT_TRUE(box.Contains(ray.GetPoint(distance + 1e-4f)) || box.Contains(ray.GetPoint(distance)));
        }
    }
}

TEST(RayPlaneTest, RayIsNormalisedAndPlaneRaycasts) {
    // Because the direction is normalised, GetPoint takes a true distance: 2 moves z from 3 to 5,
    // not to 13.
    Ray ray({1, 2, 3}, {0, 0, 5});
    EXPECT_EQ(ray.direction, Vector3::forward);
    EXPECT_EQ(ray.GetPoint(2), Vector3(1, 2, 5));

    const Plane ground(Vector3::up * 3, Vector3(0, 1, 0));  // y = 1
    EXPECT_EQ(ground.normal, Vector3::up);
    // The distance is signed: y = 4 lies 3 above the plane and y = -1 lies 2 below it. Flipping
    // the plane negates the result.
    EXPECT_FLOAT_EQ(ground.GetDistanceToPoint({5, 4, 5}), 3);
    EXPECT_FLOAT_EQ(ground.GetDistanceToPoint({5, -1, 5}), -2);
    EXPECT_TRUE(ground.GetSide({0, 2, 0}));
    EXPECT_FALSE(ground.GetSide({0, 0, 0}));
    EXPECT_EQ(ground.ClosestPointOnPlane({3, 7, 4}), Vector3(3, 1, 4));
    EXPECT_FLOAT_EQ(ground.flipped().GetDistanceToPoint({5, 4, 5}), -3);

    struct Case {
        Vector3 origin, direction;
        bool hit;
        float enter;
    };
    // A plane behind the ray returns false but still reports the negative distance, so callers
    // must test the return value before using enter. The slanted ray drops 4 while moving 4 along
    // z, hence 4 * sqrt(2).
    const std::vector<Case> cases = {
        {{0, 5, 0}, Vector3::down, true, 4},   {{0, 5, 0}, Vector3(0, -1, 1), true, 4 * std::sqrt(2.0f)},
        {{0, 5, 0}, Vector3::up, false, -4},  // plane behind
        {{0, 5, 0}, Vector3::right, false, 0},  // parallel
        {{0, -3, 0}, Vector3::up, true, 4},  // from below
    };
    for (const auto& c : cases) {
        // The odd starting value shows that the parallel case really writes 0.
        float enter = 99;
        EXPECT_EQ(ground.Raycast(Ray(c.origin, c.direction), enter), c.hit) << c.direction;
        EXPECT_NEAR(enter, c.enter, 1e-4f) << c.direction;
    }

    // The order of the points decides which way the normal faces; swapping the last two would turn
    // it down.
    Plane three({0, 0, 0}, {0, 0, 1}, {1, 0, 0});  // Cross(forward, right) = up
    EXPECT_TRUE(Near(three.normal, Vector3::up));
    EXPECT_FLOAT_EQ(three.distance, 0);
}

TEST(RectTest, EdgesContainsAndOverlaps) {
    Rect r(1, 2, 4, 3);
    EXPECT_EQ(r.xMax(), 5);
    EXPECT_EQ(r.yMax(), 5);
    EXPECT_EQ(r.center(), Vector2(3, 3.5f));
    EXPECT_EQ(Rect::MinMaxRect(1, 2, 5, 5), r);

    struct Case {
        Vector2 p;
        bool inside;
    };
    // The minimum edges are inside and the maximum edges are outside, unlike Bounds, whose faces
    // all count as inside. Rects that share an edge therefore never both contain a point on it.
    for (const auto& c :
         std::vector<Case>{{{1, 2}, true}, {{3, 3}, true}, {{5, 3}, false}, {{3, 5}, false}, {{0.9f, 3}, false}})
        EXPECT_EQ(r.Contains(c.p), c.inside) << c.p;

    EXPECT_TRUE(r.Overlaps(Rect(4, 4, 2, 2)));
    EXPECT_FALSE(r.Overlaps(Rect(5, 2, 2, 2)));  // shares an edge only
    EXPECT_TRUE(Rect(5, 5, -4, -3).Contains({3, 3}));  // negative size spans the same area

    Rect moved = r;
    // Moving the left edge keeps the right one in place, so the width grows from 4 to 5.
    moved.SetXMin(0);
    EXPECT_EQ(moved.xMax(), 5);
    EXPECT_EQ(moved.width, 5);
    EXPECT_EQ(r.PointToNormalized({3, 3.5f}), Vector2(0.5f, 0.5f));
    EXPECT_EQ(Rect(1, 1, 0, 0).PointToNormalized({3, 3}), Vector2(0, 0));  // zero size: no NaN
}

TEST(ColorTest, Color32RoundsClampedChannels) {
    struct Case {
        float f;
        int byte;
    };
    // Values are clamped, scaled by 255 and rounded to nearest: 0.5 gives 127.5 and so 128, and
    // 0.6 / 255 gives 1 where truncation would give 0. NaN needs a defined result because
    // converting it to an integer is undefined behaviour in C++.
    const std::vector<Case> cases = {
        {0, 0},
        {1, 255},
        {0.5f, 128},
        {-0.2f, 0},
        {1.7f, 255},
        {0.2f, 51},
        {0.1f / 255, 0},
        {0.6f / 255, 1},
        {std::numeric_limits<float>::quiet_NaN(), 0},
        {std::numeric_limits<float>::infinity(), 255},
    };
    for (const auto& c : cases) EXPECT_EQ(Color32::ToByte(c.f), c.byte) << c.f;
    EXPECT_EQ(Color32(Color(1, 0.5f, 0, 0.2f)), Color32(255, 128, 0, 51));

    for (int v : {0, 1, 127, 128, 254, 255}) {  // bytes survive the float round trip
        Color32 c(static_cast<std::uint8_t>(v), 0, 0, 255);
        EXPECT_EQ(Color32(Color(c)), c) << v;
    }
    EXPECT_TRUE(Near(Color(Color32(255, 0, 51, 255)), Color(1, 0, 0.2f, 1)));
    EXPECT_EQ(Color32::Lerp(Color32(0, 0, 0, 0), Color32(255, 255, 255, 255), 0.5f), Color32(128, 128, 128, 128));
}

TEST(ColorTest, LerpAndHsv) {
    // Both ends are opaque, so alpha stays 1 while the other channels reach a quarter.
    EXPECT_TRUE(Near(Color::Lerp(Color::black, Color::white, 0.25f), Color(0.25f, 0.25f, 0.25f, 1)));
    // The factor 4 is clamped to 1, so the result does not overshoot white.
    EXPECT_EQ(Color::Lerp(Color::black, Color::white, 4), Color::white);
    // Scaling affects alpha as well, so the two halves add up to an alpha of 1.
    EXPECT_TRUE(Near(Color::red * 0.5f + Color::blue * 0.5f, Color(0.5f, 0, 0.5f, 1)));
    EXPECT_EQ(Color::gray, Color::grey);

    // Gray has no saturation and so no meaningful hue, yet it must survive the round trip too.
    for (Color c : {Color::red, Color::cyan, Color(0.2f, 0.4f, 0.9f), Color(0.9f, 0.1f, 0.5f), Color::gray}) {
        float h, s, v;
        Color::RGBToHSV(c, h, s, v);
        EXPECT_TRUE(Near(Color::HSVToRGB(h, s, v), c)) << c;
    }
    // Hue is a fraction of a full turn, so a third of the way round from red is green.
    EXPECT_TRUE(Near(Color::HSVToRGB(1.0f / 3, 1, 1), Color::green));
}

}  // namespace
}  // namespace engine
