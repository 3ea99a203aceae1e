// Tests of Mathf: wrapping and angle helpers, rounding, powers of two, Approximately and the
// SmoothDamp spring (convergence, no overshoot, no NaN from zero times).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/math/mathf.h"

namespace engine {
namespace {

// Checks the scalar helpers with tables of inputs and hand-worked results, then runs SmoothDamp as
// a small simulation. Rows of this type hold two arguments and the expected value; wider tables
// declare their own local type. SmoothDamp keeps its state in the velocity passed by reference, so
// a loop must hand the same variable back at each step and a new scenario must reset it. The
// stepping tests check conditions along the way as well as the end value, since a spring can
// settle correctly after overshooting.
struct Binary {
    float a, b, expected;
};

TEST(MathfTest, RepeatAndPingPongWrapIntoRange) {
    // The range includes 0 but not the length, so 3 over 3 wraps to 0. Negative input counts back
    // from the top: -0.5 gives 2.5, where a plain remainder would stay at -0.5.
    const std::vector<Binary> repeat = {
        {0, 3, 0},     {3, 3, 0},       {4.5f, 3, 1.5f}, {-0.5f, 3, 2.5f}, {-3, 3, 0}, {7, 0, 0},  // zero length: 0
        {725, 360, 5}, {-10, 360, 350},
    };
    for (const auto& c : repeat) EXPECT_FLOAT_EQ(Mathf::Repeat(c.a, c.b), c.expected) << c.a << ", " << c.b;

    // The value climbs to the length and comes back, repeating after twice the length: with length
    // 2, 3 gives 1 on the way down and 5 gives 1 on the next climb.
    const std::vector<Binary> pingPong = {
        {0, 2, 0}, {1, 2, 1}, {2, 2, 2}, {3, 2, 1}, {4, 2, 0}, {5, 2, 1}, {-1, 2, 1}, {3, 0, 0},
    };
    for (const auto& c : pingPong) EXPECT_FLOAT_EQ(Mathf::PingPong(c.a, c.b), c.expected) << c.a << ", " << c.b;
}

TEST(MathfTest, AnglesTakeTheShortWayRound) {
    // The result lies above -180 and up to 180, so a half turn stays +180 while 181 becomes -179.
    const std::vector<Binary> delta = {
        {0, 90, 90}, {10, 350, -20}, {350, 10, 20}, {0, 180, 180}, {0, 181, -179}, {720, 45, 45}, {-45, 45, 90},
    };
    for (const auto& c : delta) EXPECT_FLOAT_EQ(Mathf::DeltaAngle(c.a, c.b), c.expected) << c.a << " -> " << c.b;

    // The result is not wrapped: the short way from 350 to 10 is +20, and half of it gives 360
    // instead of 0. The reverse case goes 10 - 10 = 0.
    EXPECT_FLOAT_EQ(Mathf::LerpAngle(350, 10, 0.5f), 360);
    EXPECT_FLOAT_EQ(Mathf::LerpAngle(10, 350, 0.5f), 0);
    EXPECT_FLOAT_EQ(Mathf::LerpAngle(0, 90, 2), 90);  // t is clamped
    EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350, 10, 5), 355);
    // Only 20 degrees remain, so the step ends on the target as given, 10, not on the equivalent
    // 370.
    EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350, 10, 50), 10);
}

TEST(MathfTest, InterpolationClampsAndGuardsEqualEnds) {
    EXPECT_FLOAT_EQ(Mathf::Lerp(2, 4, 1.5f), 4);
    EXPECT_FLOAT_EQ(Mathf::LerpUnclamped(2, 4, 1.5f), 5);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(2, 4, 3), 0.5f);
    // Descending ends work too: (3.5 - 4) / (2 - 4) = 0.25.
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(4, 2, 3.5f), 0.25f);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(5, 5, 5), 0);  // a == b has no fraction
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(5, 5, 9), 0);
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(0, 10, 0.5f), 5);
    // The curve is t * t * (3 - 2t): 0.0625 * 2.5 = 0.15625, times 10.
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(0, 10, 0.25f), 1.5625f);
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(0, 10, 3), 3);
    // The step is a size without direction, so 3 moves downwards when the target is below.
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(0, -10, 3), -3);
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(0, 2, 3), 2);
    // Zero counts as positive; the sign is never 0 here.
    EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-0.5f), -1.0f);
}

TEST(MathfTest, RoundingGoesToEvenAndSaturatesInts) {
    struct Case {
        float v, round;
        int roundInt, floorInt, ceilInt;
    };
    // Ties go to the even neighbour: 0.5 gives 0 and 2.5 gives 2, where rounding away from zero
    // would give 1 and 3.
    const std::vector<Case> cases = {
        {0.5f, 0, 0, 0, 1},      {1.5f, 2, 2, 1, 2}, {2.5f, 2, 2, 2, 3}, {-0.5f, 0, 0, -1, 0},
        {-1.5f, -2, -2, -2, -1}, {2.4f, 2, 2, 2, 3}, {2.6f, 3, 3, 2, 3}, {-2.6f, -3, -3, -3, -2},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Mathf::Round(c.v), c.round) << c.v;
        EXPECT_EQ(Mathf::RoundToInt(c.v), c.roundInt) << c.v;
        EXPECT_EQ(Mathf::FloorToInt(c.v), c.floorInt) << c.v;
        EXPECT_EQ(Mathf::CeilToInt(c.v), c.ceilInt) << c.v;
    }
    // Converting a float outside the int range is undefined in C++, so the helpers must clamp
    // before the cast. NaN has no nearest end and becomes 0.
    EXPECT_EQ(Mathf::RoundToInt(1e20f), std::numeric_limits<int>::max());
    EXPECT_EQ(Mathf::FloorToInt(-1e20f), std::numeric_limits<int>::min());
    EXPECT_EQ(Mathf::CeilToInt(std::numeric_limits<float>::quiet_NaN()), 0);
}

TEST(MathfTest, PowersOfTwo) {
    struct Case {
        int v;
        bool isPower;
        int next, closest;
    };
    // Ties go up, so 6, equally far from 4 and 8, gives 8, while 5 gives 4. Values below 1 give 1.
    // Above 1 << 30 the next power does not fit an int, so the result stays there.
    const std::vector<Case> cases = {
        {-4, false, 1, 1},
        {0, false, 1, 1},
        {1, true, 1, 1},
        {2, true, 2, 2},
        {3, false, 4, 4},
        {5, false, 8, 4},
        {6, false, 8, 8},
        {7, false, 8, 8},
        {1000, false, 1024, 1024},
        {1 << 30, true, 1 << 30, 1 << 30},
        {(1 << 30) + 1, false, 1 << 30, 1 << 30},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Mathf::IsPowerOfTwo(c.v), c.isPower) << c.v;
        EXPECT_EQ(Mathf::NextPowerOfTwo(c.v), c.next) << c.v;
        EXPECT_EQ(Mathf::ClosestPowerOfTwo(c.v), c.closest) << c.v;
    }
}

TEST(MathfTest, ApproximatelyIsRelativeForLargeAndTightNearZero) {
    struct Case {
        float a, b;
        bool expected;
    };
    // Near 1e6 a gap of 0.5 passes and 2 fails, while near zero even 1e-30 is a real difference;
    // only values as small as the denormal 1e-44 merge with 0.
    const std::vector<Case> cases = {
        {1, 1, true},
        {1, 1.0000001f, true},
        {1, 1.00001f, false},
        {1e6f, 1e6f + 0.5f, true},
        {1e6f, 1e6f + 2, false},
        {0, 1e-44f, true},
        {0, 1e-30f, false},
        {0, -0.0f, true},
        {-1, 1, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Mathf::Approximately(c.a, c.b), c.expected) << c.a << " vs " << c.b;
        // Swapping the arguments must not change the answer.
        EXPECT_EQ(Mathf::Approximately(c.b, c.a), c.expected) << c.b << " vs " << c.a;
    }
}

TEST(MathfTest, SmoothDampConvergesWithoutOvershoot) {
    struct Case {
        float from, to, smoothTime;
    };
    // The rows cover a rise, a fall, a start already about a thousandth from the target, and a
    // smooth time no longer than the 0.02 step.
    for (const Case& c : std::vector<Case>{{0, 10, 0.3f}, {10, -5, 0.5f}, {3, 3.001f, 0.1f}, {0, 1, 0.02f}}) {
        float value = c.from;
        float velocity = 0;
        float lastDistance = std::fabs(c.to - c.from);
        for (int i = 0; i < 200; ++i) {
            value = Mathf::SmoothDamp(value, c.to, velocity, c.smoothTime, Mathf::Infinity, 0.02f);
            float distance = std::fabs(c.to - value);
            ASSERT_LE(distance, lastDistance) << "moved away at step " << i;
            // Never on the far side of the target.
            ASSERT_GE((c.to - value) * (c.to - c.from), 0.0f) << "overshot at step " << i << ": " << value;
            lastDistance = distance;
        }
        EXPECT_NEAR(value, c.to, 1e-3f) << c.from << " -> " << c.to;
    }
}

TEST(MathfTest, SmoothDampStopsOnTheTargetWhenArrivingFast) {
    // Rushing at the target, the spring alone would carry the value past it.
    float velocity = 80;
    // At speed 80 a step of 0.02 would cover 1.6, more than the distance of 1. The value is held
    // at the target and the velocity cleared, or the next step would carry it away again.
    float value = Mathf::SmoothDamp(0, 1, velocity, 0.3f, Mathf::Infinity, 0.02f);
    EXPECT_EQ(value, 1);
    EXPECT_EQ(velocity, 0);
    velocity = -80;
    EXPECT_EQ(Mathf::SmoothDamp(0, -1, velocity, 0.3f, Mathf::Infinity, 0.02f), -1);
}

TEST(MathfTest, SmoothDampMaxSpeedCapsTheSpeed) {
    float value = 0, velocity = 0;
    for (int i = 0; i < 100; ++i) value = Mathf::SmoothDamp(value, 100, velocity, 1, 2, 0.1f);
    // 10 seconds at no more than 2 units per second.
    EXPECT_LE(value, 20.0f);
    // The lower bound makes sure the value really travels near the cap; a spring that barely moved
    // would pass the upper bound alone.
    EXPECT_GT(value, 15.0f);
    EXPECT_LE(velocity, 2.0f * 1.001f);
}

TEST(MathfTest, SmoothDampZeroTimesStayFinite) {
    float velocity = 3;
    // No time passed: nothing moves, the velocity is kept.
    EXPECT_EQ(Mathf::SmoothDamp(1, 5, velocity, 0.3f, Mathf::Infinity, 0), 1);
    EXPECT_EQ(velocity, 3);
    velocity = 0;
    // Distance and time are both zero here, so a velocity computed as their quotient would be NaN.
    EXPECT_EQ(Mathf::SmoothDamp(5, 5, velocity, 0.3f, Mathf::Infinity, 0), 5);
    EXPECT_EQ(velocity, 0);

    // A zero smooth time is a near-instant snap, not a division by zero.
    velocity = 0;
    float v = Mathf::SmoothDamp(0, 10, velocity, 0, Mathf::Infinity, 0.02f);
    EXPECT_TRUE(std::isfinite(v));
    EXPECT_TRUE(std::isfinite(velocity));
    EXPECT_NEAR(v, 10, 1e-3f);

    // Already on target, at rest.
    velocity = 0;
    EXPECT_EQ(Mathf::SmoothDamp(2, 2, velocity, 0.3f, Mathf::Infinity, 0.02f), 2);
    EXPECT_EQ(velocity, 0);
    velocity = 0;
    EXPECT_TRUE(std::isfinite(Mathf::SmoothDamp(2, 2, velocity, 0, 0, 0.02f)));
    EXPECT_TRUE(std::isfinite(velocity));
}

TEST(MathfTest, SmoothDampAngleCrossesZeroTheShortWay) {
    // The target is 10 but the angle climbs through 360 towards 370, because the result is not
    // wrapped. That is why next may not fall below angle, and why the end is compared through
    // DeltaAngle.
    float angle = 350, velocity = 0;
    for (int i = 0; i < 200; ++i) {
        float next = Mathf::SmoothDampAngle(angle, 10, velocity, 0.3f, Mathf::Infinity, 0.02f);
        ASSERT_GE(next, angle) << "turned the long way at step " << i;
        angle = next;
    }
    EXPECT_NEAR(Mathf::DeltaAngle(angle, 10), 0, 1e-2f);
    EXPECT_LE(angle, 370.0f + 1e-3f);
}

}  // namespace
}  // namespace engine
