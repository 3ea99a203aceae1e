// Tests of Quaternion: the Z-X-Y Euler order, eulerAngles range and round trips, look and
// from-to rotations, axis-angle, interpolation along the short arc and degenerate inputs.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "engine/core/math/quaternion.h"

namespace engine {
namespace {

// Checks rotations mostly by what they do to basis vectors and by the angle between them, because
// two quaternions with opposite signs stand for the same rotation. Near compares values within a
// tolerance, SameAngles compares Euler triples by shortest difference, and InRange covers what
// SameAngles cannot see, a result left outside 0 to 360. Table rows hold cases worked out by hand,
// while one test runs seeded random angles through the conversion to Euler angles and back. Exact
// comparison is kept mainly for fallbacks such as the identity returned for a zero quaternion.
template <class T>::testing::AssertionResult Near(const T& a, const T& b, float tolerance = 1e-5f) {
    if (Approximately(a, b, tolerance)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << a << " vs " << b;
}

// Euler angles compared modulo 360.
::testing::AssertionResult SameAngles(Vector3 a, Vector3 b, float tolerance = 1e-3f) {
    // DeltaAngle gives the shortest signed difference, so 359.9999 and 0 count as close where a
    // plain subtraction would see almost a full turn.
    for (int i = 0; i < 3; ++i)
        if (std::fabs(Mathf::DeltaAngle(a[i], b[i])) > tolerance)
            return ::testing::AssertionFailure() << a << " vs " << b;
    return ::testing::AssertionSuccess();
}

bool InRange(Vector3 euler) {
    // The test is written as a negated range so that NaN, which fails both comparisons, is
    // rejected too. 360 itself is out of range.
    for (int i = 0; i < 3; ++i)
        if (!(euler[i] >= 0.0f && euler[i] < 360.0f)) return false;
    return true;
}

TEST(QuaternionTest, EulerAppliesZThenXThenY) {
    struct Case {
        Vector3 euler, input, expected;
    };
    // For {90, 90, 0}, pitch first sends forward to down and the yaw leaves it there; yaw first
    // would give right. For {90, 0, 90}, roll first sends right to up and the pitch takes that to
    // forward; pitch first would end at up.
    const std::vector<Case> cases = {
        {{0, 90, 0}, Vector3::forward, Vector3::right},
        {{0, 90, 0}, Vector3::right, Vector3::back},
        {{90, 0, 0}, Vector3::forward, Vector3::down},  // positive pitch looks down
        {{90, 0, 0}, Vector3::up, Vector3::forward},
        {{0, 0, 90}, Vector3::right, Vector3::up},
        {{0, 0, 90}, Vector3::up, Vector3::left},
        {{0, -90, 0}, Vector3::forward, Vector3::left},
        // The mixed rows tell the orders apart: each would give another answer in another order.
        {{90, 90, 0}, Vector3::forward, Vector3::down},  // X before Y
        {{0, 90, 90}, Vector3::right, Vector3::up},  // Z before Y
        {{90, 0, 90}, Vector3::right, Vector3::forward},  // Z before X
        {{90, 90, 90}, Vector3::up, Vector3::forward},
    };
    for (const auto& c : cases) {
        Quaternion q = Quaternion::Euler(c.euler);
        EXPECT_TRUE(Near(q * c.input, c.expected)) << "Euler" << c.euler << " * " << c.input;
        // Same as composing the three single-axis rotations by hand.
        Quaternion composed = Quaternion::AngleAxis(c.euler.y, Vector3::up) *
                              Quaternion::AngleAxis(c.euler.x, Vector3::right) *
                              Quaternion::AngleAxis(c.euler.z, Vector3::forward);
        // In a product the rightmost factor acts first, so the Z turn stands last in composed.
        EXPECT_TRUE(Near(q, composed)) << c.euler;
    }
}

TEST(QuaternionTest, EulerAnglesRoundTripIntoZeroTo360) {
    struct Case {
        Vector3 in, expected;
    };
    // Pitch is brought into -90..90 before wrapping, which is why 180 comes back as {0, 180, 180}
    // while -90 is reported as 270. Yaw and roll only lose whole turns: 370 becomes 10 and -20
    // becomes 340.
    const std::vector<Case> cases = {
        {{0, 0, 0}, {0, 0, 0}},
        {{30, 60, 10}, {30, 60, 10}},
        {{-90, 0, 0}, {270, 0, 0}},
        {{0, -45, 0}, {0, 315, 0}},
        {{0, 0, -1}, {0, 0, 359}},
        {{10, 370, -20}, {10, 10, 340}},
        {{-30, -60, -10}, {330, 300, 350}},
        {{89, 10, 20}, {89, 10, 20}},
        {{90, 30, 0}, {90, 30, 0}},  // straight down: z folds into y
        {{-90, 30, 0}, {270, 30, 0}},  // straight up
        {{180, 0, 0}, {0, 180, 180}},  // the same rotation with pitch in -90..90
        {{0, 0, 360}, {0, 0, 0}},
        {{0, 359.9999f, 0}, {0, 359.9999f, 0}},
    };
    for (const auto& c : cases) {
        Vector3 e = Quaternion::Euler(c.in).eulerAngles();
        // SameAngles would accept 360 in place of 0, so the range needs its own check.
        EXPECT_TRUE(InRange(e)) << c.in << " gave " << e;
        EXPECT_TRUE(SameAngles(e, c.expected)) << c.in << " gave " << e;
    }
    EXPECT_EQ(Quaternion::Euler(-90, 0, 0).eulerAngles(), Vector3(270, 0, 0));
    EXPECT_EQ(Quaternion::identity.eulerAngles(), Vector3::zero);
}

TEST(QuaternionTest, EulerAnglesRebuildTheSameRotation) {
    // The fixed seed makes a failing step repeatable.
    std::mt19937 rng(1234);
    std::uniform_real_distribution<float> angle(-720, 720);
    for (int i = 0; i < 500; ++i) {
        Vector3 in{angle(rng), angle(rng), angle(rng)};
        // Random pitches would hardly ever hit the poles, so every fifth row is forced there: 50
        // rows at +90 and 50 at -90.
        if (i % 5 == 0) in.x = (i % 10 == 0) ? 90.0f : -90.0f;  // gimbal lock rows
        Quaternion q = Quaternion::Euler(in);
        Vector3 e = q.eulerAngles();
        ASSERT_TRUE(InRange(e)) << in << " gave " << e;
        // Rotations are compared instead of angles, since several triples describe one rotation
        // and the input may lie several turns out of range. The limit is in degrees.
        ASSERT_LT(Quaternion::Angle(Quaternion::Euler(e), q), 0.05f) << in << " gave " << e;
    }
}

TEST(QuaternionTest, LookRotation) {
    Quaternion q = Quaternion::LookRotation(Vector3::right);
    EXPECT_TRUE(SameAngles(q.eulerAngles(), {0, 90, 0}));
    EXPECT_TRUE(Near(q * Vector3::forward, Vector3::right));
    EXPECT_TRUE(Near(q * Vector3::up, Vector3::up));
    EXPECT_TRUE(SameAngles(Quaternion::LookRotation(Vector3::back).eulerAngles(), {0, 180, 0}));
    // The direction falls 45 degrees below the horizon, and a downward look is a positive pitch.
    EXPECT_TRUE(SameAngles(Quaternion::LookRotation(Vector3(0, -1, 1)).eulerAngles(), {45, 0, 0}));

    // Forward is matched exactly; up only as far as it can be.
    q = Quaternion::LookRotation(Vector3(1, 1, 0) * 5, Vector3::up);
    EXPECT_TRUE(Near(q * Vector3::forward, Vector3(1, 1, 0).normalized()));
    // A horizontal right axis means the view is not tilted, even though up itself cannot be kept
    // once forward climbs.
    EXPECT_NEAR(Vector3::Dot(q * Vector3::right, Vector3::up), 0, 1e-5f);  // no roll
    // Here the requested up is already perpendicular to forward, so it can be matched exactly.
    q = Quaternion::LookRotation(Vector3::forward, Vector3::right);
    EXPECT_TRUE(Near(q * Vector3::up, Vector3::right));

    EXPECT_EQ(Quaternion::LookRotation(Vector3::zero), Quaternion::identity);
    // A direction this short is treated like zero, so its noise does not become a heading.
    EXPECT_EQ(Quaternion::LookRotation(Vector3(1e-7f, 0, 0)), Quaternion::identity);

    // Forward along up (or against it, or a zero up) still gives a valid rotation facing forward.
    for (Vector3 forward : {Vector3::up, Vector3::down * 3, Vector3(1, 2, 3)}) {
        // Six of the nine pairs are degenerate. (1, 2, 3) with (2, 4, 6) is the parallel pair that
        // lies on no axis, and the ordinary pairs run through the same checks.
        for (Vector3 up : {Vector3::up, Vector3::zero, Vector3(2, 4, 6)}) {
            Quaternion r = Quaternion::LookRotation(forward, up);
            // The dot product with itself is the squared length, so 1 means a unit quaternion.
            EXPECT_NEAR(Quaternion::Dot(r, r), 1, 1e-5f);
            EXPECT_TRUE(Near(r * Vector3::forward, forward.normalized())) << forward << " up " << up;
        }
    }
}

TEST(QuaternionTest, SlerpAndLerpTakeTheShortArc) {
    const Quaternion yaw90 = Quaternion::Euler(0, 90, 0);
    // Its dot product with identity is about -0.707. Without flipping one end, the halfway
    // rotation would lie 135 degrees from identity, on the long arc, instead of 45.
    const Quaternion flipped{-yaw90.x, -yaw90.y, -yaw90.z, -yaw90.w};  // the same rotation
    for (Quaternion target : {yaw90, flipped}) {
        Quaternion half = Quaternion::Slerp(Quaternion::identity, target, 0.5f);
        EXPECT_NEAR(Quaternion::Angle(Quaternion::identity, half), 45, 1e-3f);
        EXPECT_TRUE(SameAngles(half.eulerAngles(), {0, 45, 0}));
        EXPECT_TRUE(Near(half * Vector3::forward, Vector3(1, 0, 1).normalized()));
        Quaternion lerped = Quaternion::Lerp(Quaternion::identity, target, 0.5f);
        // Halfway, a normalized Lerp agrees with Slerp by symmetry, so the same 45 degrees is
        // expected.
        EXPECT_NEAR(Quaternion::Angle(Quaternion::identity, lerped), 45, 1e-3f);
        // The plain average of these two quaternions has length cos(22.5 degrees), about 0.924, so
        // a length of 1 shows the result was normalized.
        EXPECT_NEAR(Quaternion::Dot(lerped, lerped), 1, 1e-5f);
    }
    // Constant angular speed: a quarter of the way is a quarter of the angle.
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity,
                                  Quaternion::Slerp(Quaternion::identity, Quaternion::Euler(0, 160, 0), 0.25f)),
                40, 1e-3f);
    EXPECT_TRUE(Near(Quaternion::Slerp(Quaternion::identity, yaw90, 3), yaw90));  // t clamped
    // Twice the way to a 90 degree yaw goes on to 180.
    EXPECT_TRUE(SameAngles(Quaternion::SlerpUnclamped(Quaternion::identity, yaw90, 2).eulerAngles(), {0, 180, 0}));
    // Equal ends have no angle between them, and the usual slerp weights would divide by its zero
    // sine.
    EXPECT_TRUE(Near(Quaternion::Slerp(yaw90, yaw90, 0.3f), yaw90));
}

TEST(QuaternionTest, AngleAxisRoundTrip) {
    struct Case {
        float angle;
        Vector3 axis;
    };
    for (const auto& c : std::vector<Case>{
             {90, Vector3::up}, {30, Vector3(1, 1, 0)}, {179, Vector3(-1, 2, 3)}, {0.01f, Vector3::right}}) {
        // The axis is passed four times too long to show that its length does not change the
        // angle.
        Quaternion q = Quaternion::AngleAxis(c.angle, c.axis * 4);
        float angle;
        Vector3 axis;
        q.ToAngleAxis(angle, axis);
        // For the 0.01 degree row, w is cos(0.005 degrees), which rounds to 1 in a float. An angle
        // taken from w alone would be 0 and miss this tolerance.
        EXPECT_NEAR(angle, c.angle, 1e-3f);
        EXPECT_TRUE(Near(axis, c.axis.normalized(), 1e-4f)) << c.angle;
        EXPECT_NEAR(Quaternion::Angle(Quaternion::identity, q), c.angle, 1e-3f);
    }
    EXPECT_EQ(Quaternion::AngleAxis(45, Vector3::zero), Quaternion::identity);
    // Starting at -1 proves that ToAngleAxis writes the angle even for identity, where any axis
    // would fit and right is the agreed one.
    float angle = -1;
    Vector3 axis;
    Quaternion::identity.ToAngleAxis(angle, axis);
    EXPECT_EQ(angle, 0);
    EXPECT_EQ(axis, Vector3::right);
}

TEST(QuaternionTest, FromToRotation) {
    struct Case {
        Vector3 from, to;
    };
    const std::vector<Case> cases = {
        {Vector3::forward, Vector3::right},   {Vector3::up * 3, Vector3(1, 1, 1)},
        {Vector3::up, Vector3::down},  // opposite: any half turn will do
        {Vector3::right, Vector3::left},      {Vector3(1, 2, 3), Vector3(-1, -2, -3)},
        {Vector3::forward, Vector3::forward},
    };
    for (const auto& c : cases) {
        Quaternion q = Quaternion::FromToRotation(c.from, c.to);
        // Both sides are normalized because a rotation keeps length and the rows mix lengths.
        EXPECT_TRUE(Near(q * c.from.normalized(), c.to.normalized())) << c.from << " -> " << c.to;
        // The turn must be no larger than the angle between the vectors, which rules out an added
        // twist. Opposite vectors leave the axis open, but the angle is still 180.
        EXPECT_NEAR(Quaternion::Angle(Quaternion::identity, q), Vector3::Angle(c.from, c.to), 1e-3f);
    }
    EXPECT_EQ(Quaternion::FromToRotation(Vector3::zero, Vector3::up), Quaternion::identity);
}

TEST(QuaternionTest, RotateTowardsAngleAndInverse) {
    const Quaternion to = Quaternion::Euler(0, 90, 0);
    Quaternion step = Quaternion::RotateTowards(Quaternion::identity, to, 30);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity, step), 30, 1e-3f);
    EXPECT_NEAR(Quaternion::Angle(step, to), 60, 1e-3f);
    // The allowed 120 degrees exceed the 90 that remain, so the step ends exactly on the target
    // and does not pass it.
    EXPECT_EQ(Quaternion::RotateTowards(Quaternion::identity, to, 120), to);
    EXPECT_EQ(Quaternion::RotateTowards(to, to, 5), to);

    EXPECT_NEAR(Quaternion::Angle(to, Quaternion{-to.x, -to.y, -to.z, -to.w}), 0, 1e-3f);
    // As with a tiny AngleAxis, the cosine of such an angle rounds to 1, so an arc cosine of the
    // dot product would report 0.
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity, Quaternion::Euler(0, 0.01f, 0)), 0.01f, 1e-4f);

    const Quaternion q = Quaternion::Euler(20, -35, 70);
    EXPECT_TRUE(Near(q * Quaternion::Inverse(q), Quaternion::identity));
    EXPECT_TRUE(Near(Quaternion::Inverse(q) * (q * Vector3(1, 2, 3)), Vector3(1, 2, 3), 1e-4f));
    const Quaternion p = Quaternion::Euler(-5, 10, 15);
    // In q * p the rotation p acts first, which matches applying the two in turn.
    EXPECT_TRUE(Near((q * p) * Vector3(1, 2, 3), q * (p * Vector3(1, 2, 3)), 1e-4f));

    // All zeros is not a rotation and has no length to divide by; identity is the agreed answer
    // for the calls below.
    const Quaternion zero{0, 0, 0, 0};
    EXPECT_EQ(Quaternion::Inverse(zero), Quaternion::identity);
    EXPECT_EQ(Quaternion::Normalize(zero), Quaternion::identity);
    EXPECT_TRUE(Near(Quaternion(0, 0, 0, 2).normalized(), Quaternion::identity));
    EXPECT_EQ(Quaternion::Slerp(zero, zero, 0.5f), Quaternion::identity);
    EXPECT_EQ(Quaternion::Lerp(zero, zero, 0.5f), Quaternion::identity);
}

}  // namespace
}  // namespace engine
