// Tests of Vector2/3/4: zero and tiny vectors, angles and their signs, interpolation and
// rotation towards, projections, OrthoNormalize and the vector SmoothDamp.
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <vector>

#include "engine/core/math/quaternion.h"
#include "engine/core/math/vector2.h"
#include "engine/core/math/vector3.h"
#include "engine/core/math/vector4.h"

namespace engine {
namespace {

// Checks the vector types by feeding them ordinary values, where the result is known from
// geometry, and degenerate ones, where a length or angle of zero would otherwise turn into a
// division by zero. Near accepts small rounding errors, while exact comparison is used where a
// value must be returned unchanged or replaced by a fixed fallback. Where a direction is not
// determined, as between opposite vectors, only its length and angles are checked. SmoothDamp
// carries its state in a velocity reference, which the tests reset between scenarios, and
// OrthoNormalize rewrites its arguments in place.
template <class T>::testing::AssertionResult Near(const T& a, const T& b, float tolerance = 1e-5f) {
    if (Approximately(a, b, tolerance)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << a << " vs " << b;
}

bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

TEST(VectorTest, HandednessAndConversions) {
    // Left-handed: right x up = forward.
    EXPECT_EQ(Vector3::Cross(Vector3::right, Vector3::up), Vector3::forward);
    // Together with the line above this fixes the cyclic order; swapping the operands of a cross
    // product flips its sign.
    EXPECT_EQ(Vector3::Cross(Vector3::up, Vector3::forward), Vector3::right);
    EXPECT_EQ(Vector3(Vector2(1, 2)), Vector3(1, 2, 0));
    EXPECT_EQ(ToVector2(Vector3(1, 2, 3)), Vector2(1, 2));
    EXPECT_EQ(Vector4(Vector3(1, 2, 3), 1).xyz(), Vector3(1, 2, 3));
    EXPECT_EQ(Vector3(1, 2, 3) * Vector3(2, 3, 4), Vector3(2, 6, 12));
    EXPECT_EQ(Vector3(2, 4, 6) / 2, Vector3(1, 2, 3));
    // Equality tells 3.0001 from 3, while Approximately accepts a difference of about a millionth.
    EXPECT_NE(Vector3(1, 2, 3), Vector3(1, 2, 3.0001f));
    EXPECT_TRUE(Approximately(Vector3(1, 2, 3), Vector3(1, 2, 3.000001f)));
    Vector3 v{1, 2, 3};
    v[2] = 5;
    EXPECT_EQ(v.z, 5);
    EXPECT_THROW(v[3], std::out_of_range);
}

TEST(VectorTest, ZeroAndTinyVectorsNeverTurnNaN) {
    // This length counts as zero, while 1e-4 further down still normalizes to a full unit vector,
    // so the cutoff lies between the two.
    const Vector3 tiny{1e-6f, 0, 0};
    for (Vector3 v : {Vector3::zero, tiny}) {
        EXPECT_EQ(v.normalized(), Vector3::zero) << v;
        // The in-place form works on a copy and must agree with normalized().
        Vector3 n = v;
        n.Normalize();
        EXPECT_EQ(n, Vector3::zero);
    }
    EXPECT_EQ(Vector2(1e-6f, 0).normalized(), Vector2::zero);
    EXPECT_EQ(Vector4(0, 0, 0, 1e-6f).normalized(), Vector4::zero);
    EXPECT_EQ(Vector3(1e-4f, 0, 0).normalized(), Vector3::right);

    // A zero vector has no direction, so the angle is defined as 0 instead of coming from a
    // division by its length.
    EXPECT_EQ(Vector3::Angle(Vector3::zero, Vector3::right), 0);
    EXPECT_EQ(Vector3::Angle(Vector3::zero, Vector3::zero), 0);
    EXPECT_EQ(Vector2::Angle(Vector2::zero, Vector2::up), 0);
    // The distance left is zero, so scaling the step by it would divide by zero. The second call
    // allows no movement either.
    EXPECT_EQ(Vector3::MoveTowards(Vector3::one, Vector3::one, 1), Vector3::one);
    EXPECT_EQ(Vector3::MoveTowards(Vector3::one, Vector3::one, 0), Vector3::one);
    EXPECT_EQ(Vector2::MoveTowards(Vector2::one, Vector2::one, 0), Vector2::one);
    EXPECT_EQ(Vector3::Project(Vector3::one, Vector3::zero), Vector3::zero);
    // A zero normal removes nothing, so the vector comes back whole, whereas projecting onto a
    // zero vector leaves nothing.
    EXPECT_EQ(Vector3::ProjectOnPlane(Vector3::one, Vector3::zero), Vector3::one);
    EXPECT_EQ(Vector3::ClampMagnitude(Vector3::zero, 0), Vector3::zero);
    // Without a start direction there is no arc, so the result is the straight blend: halfway to
    // (2, 0, 0) is (1, 0, 0).
    EXPECT_TRUE(Near(Vector3::Slerp(Vector3::zero, Vector3::right * 2, 0.5f), Vector3::right));
    // From zero only the length limit matters, and 0.5 of growth gives a vector of length 0.5
    // along the target.
    EXPECT_TRUE(Near(Vector3::RotateTowards(Vector3::zero, Vector3::right, 1, 0.5f), Vector3::right * 0.5f));

    Vector3 velocity;
    Vector3 r = Vector3::SmoothDamp(Vector3::zero, Vector3::one, velocity, 0, Mathf::Infinity, 0.02f);
    EXPECT_TRUE(Finite(r) && Finite(velocity)) << r << " " << velocity;
    velocity = Vector3::zero;
    EXPECT_EQ(Vector3::SmoothDamp(Vector3::one, Vector3::one, velocity, 0.2f, Mathf::Infinity, 0), Vector3::one);
    EXPECT_EQ(velocity, Vector3::zero);
    Vector2 velocity2;
    // No time has passed, so the value stays where it is although the target is elsewhere.
    EXPECT_EQ(Vector2::SmoothDamp(Vector2::one, Vector2::zero, velocity2, 0.2f, Mathf::Infinity, 0), Vector2::one);
}

TEST(VectorTest, AngleAndSignedAngle) {
    struct Case {
        Vector3 from, to;
        float angle, signedAboutUp;
    };
    // The sign follows the cross product measured along the axis: forward x right is up, giving
    // +90, and forward x left is down, giving -90. For the opposite pair and for (0, 1, 1) that
    // measure is 0, which counts as positive. The scaled row shows that length plays no part.
    const std::vector<Case> cases = {
        {Vector3::forward, Vector3::right, 90, 90},
        {Vector3::forward, Vector3::left, 90, -90},
        {Vector3::forward, Vector3::back, 180, 180},  // no side: counts as positive
        {Vector3::forward * 3, Vector3(1, 0, 1) * 0.1f, 45, 45},
        {Vector3::forward, Vector3::forward, 0, 0},
        {Vector3::forward, Vector3(0, 1, 1), 45, 45},  // the turn lies in the up axis' plane
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(Vector3::Angle(c.from, c.to), c.angle, 1e-4f) << c.from << " -> " << c.to;
        EXPECT_NEAR(Vector3::SignedAngle(c.from, c.to, Vector3::up), c.signedAboutUp, 1e-4f)
            << c.from << " -> " << c.to;
    }
    // Small angles survive: acos of a float dot product would return 0 here.
    EXPECT_NEAR(Vector3::Angle(Vector3::right, Vector3(1, 1e-4f, 0)), 1e-4f * Mathf::Rad2Deg, 1e-6f);

    // The sign agrees with rotations: AngleAxis(SignedAngle(a, b, axis), axis) turns a onto b.
    const Vector3 axis = Vector3(1, 2, -1).normalized();
    for (Vector3 a : {Vector3(1, 0, 1), Vector3(0, 1, 2), Vector3(-1, 1, -1)}) {
        // Only a vector perpendicular to the axis sweeps the full rotation angle, so the part
        // along the axis is removed first. Otherwise the angle between a and b would be smaller
        // than 70.
        a = Vector3::ProjectOnPlane(a, axis).normalized();
        Vector3 b = (Quaternion::AngleAxis(-70, axis) * a);
        float signedAngle = Vector3::SignedAngle(a, b, axis);
        EXPECT_NEAR(signedAngle, -70, 1e-3f);
        EXPECT_TRUE(Near(Quaternion::AngleAxis(signedAngle, axis) * a, b, 1e-5f));
    }

    // In two dimensions the counterclockwise turn from right to up is positive.
    EXPECT_NEAR(Vector2::SignedAngle(Vector2::right, Vector2::up), 90, 1e-5f);
    EXPECT_NEAR(Vector2::SignedAngle(Vector2::up, Vector2::right), -90, 1e-5f);
    EXPECT_NEAR(Vector2::Angle(Vector2(1, 1), Vector2(-1, 1)), 90, 1e-5f);
}

TEST(VectorTest, MoveTowardsAndClampMagnitude) {
    EXPECT_TRUE(Near(Vector3::MoveTowards(Vector3::zero, Vector3(10, 0, 0), 3), Vector3(3, 0, 0)));
    // The step of 20 is longer than the way, so the target itself is returned exactly.
    EXPECT_EQ(Vector3::MoveTowards(Vector3::zero, Vector3(10, 0, 0), 20), Vector3(10, 0, 0));
    EXPECT_TRUE(Near(Vector2::MoveTowards(Vector2::zero, Vector2(0, -4), 1), Vector2(0, -1)));
    EXPECT_TRUE(Near(Vector4::MoveTowards(Vector4::zero, Vector4(0, 0, 0, 4), 1), Vector4(0, 0, 0, 1)));
    // The length is 5, so clamping to 1 divides each component by 5. The next case is below its
    // limit and must come back unchanged.
    EXPECT_TRUE(Near(Vector3::ClampMagnitude(Vector3(3, 4, 0), 1), Vector3(0.6f, 0.8f, 0)));
    EXPECT_EQ(Vector3::ClampMagnitude(Vector3(3, 4, 0), 10), Vector3(3, 4, 0));
}

TEST(VectorTest, SlerpInterpolatesDirectionAndLength) {
    struct Case {
        Vector3 a, b;
        float t;
        Vector3 expected;
    };
    // The sine and cosine of 45 degrees, which are the components of the halfway direction.
    const float h = std::sqrt(0.5f);
    // Direction and length are blended separately: halfway between lengths 2 and 4 is 3, pointing
    // midway. A straight blend would give (1, 0, 2), with a length of only about 2.24. The last
    // row has no angle to turn, so only the length changes.
    const std::vector<Case> cases = {
        {Vector3::right * 2, Vector3::forward * 4, 0.5f, Vector3(h, 0, h) * 3},
        {Vector3::right, Vector3::up, 0, Vector3::right},
        {Vector3::right, Vector3::up, 1, Vector3::up},
        {Vector3::right, Vector3::up, 2, Vector3::up},  // t clamped
        {Vector3::right, Vector3::right * 3, 0.5f, Vector3::right * 2},
    };
    for (const auto& c : cases) EXPECT_TRUE(Near(Vector3::Slerp(c.a, c.b, c.t), c.expected)) << c.t;
    // Doubling the quarter turn from right to up ends at left.
    EXPECT_TRUE(Near(Vector3::SlerpUnclamped(Vector3::right, Vector3::up, 2), Vector3::left));

    // Opposite vectors: some perpendicular half-way direction, still unit length.
    Vector3 mid = Vector3::Slerp(Vector3::right, Vector3::left, 0.5f);
    EXPECT_NEAR(mid.magnitude(), 1, 1e-5f);
    EXPECT_NEAR(Vector3::Dot(mid, Vector3::right), 0, 1e-5f);
}

TEST(VectorTest, RotateTowardsLimitsAngleAndLength) {
    // The turn limit is in radians and the last argument limits the change in length. With 0
    // there, the length stays 1 although the target is 3 long.
    Vector3 r = Vector3::RotateTowards(Vector3::forward, Vector3::right * 3, Mathf::PI / 4, 0);
    EXPECT_NEAR(Vector3::Angle(r, Vector3::forward), 45, 1e-3f);
    EXPECT_NEAR(r.magnitude(), 1, 1e-5f);
    EXPECT_NEAR(r.y, 0, 1e-6f);  // stays in the plane of the two

    // Ten radians is more than the quarter turn needed, so the direction arrives, but the length
    // may grow only from 1 to 2.
    r = Vector3::RotateTowards(Vector3::forward, Vector3::right * 3, 10, 1);
    EXPECT_TRUE(Near(r, Vector3::right * 2));
    // Opposite vectors do not fix a plane to turn in, so only the angle and the length are
    // checked.
    r = Vector3::RotateTowards(Vector3::forward, Vector3::back, Mathf::PI / 2, 0);
    EXPECT_NEAR(Vector3::Angle(r, Vector3::forward), 90, 1e-3f);
    EXPECT_NEAR(r.magnitude(), 1, 1e-5f);
}

TEST(VectorTest, ProjectReflectAndScale) {
    // The factor 7 shows that the length of the direction or normal does not matter. Here and in
    // the next case the two parts, (0, 4, 0) and (3, 0, 5), add up to the original vector.
    EXPECT_TRUE(Near(Vector3::Project(Vector3(3, 4, 5), Vector3::up * 7), Vector3(0, 4, 0)));
    EXPECT_TRUE(Near(Vector3::ProjectOnPlane(Vector3(3, 4, 5), Vector3::up * 7), Vector3(3, 0, 5)));
    // Only the part along the normal changes sign, so y goes from -1 to 1 and x is kept.
    EXPECT_TRUE(Near(Vector3::Reflect(Vector3(1, -1, 0), Vector3::up), Vector3(1, 1, 0)));
    EXPECT_TRUE(Near(Vector2::Reflect(Vector2(1, -1), Vector2::up), Vector2(1, 1)));
    EXPECT_EQ(Vector3::Scale(Vector3(1, 2, 3), Vector3(2, 2, -1)), Vector3(2, 4, -3));
    EXPECT_EQ(Vector3::Min(Vector3(1, 5, 3), Vector3(2, 2, 2)), Vector3(1, 2, 2));
    EXPECT_EQ(Vector3::Max(Vector3(1, 5, 3), Vector3(2, 2, 2)), Vector3(2, 5, 3));
    EXPECT_EQ(Vector2::Perpendicular(Vector2::right), Vector2::up);
}

TEST(VectorTest, OrthoNormalizeGivesAnOrthonormalBasis) {
    struct Case {
        Vector3 normal, tangent, binormal;
    };
    const std::vector<Case> cases = {
        {Vector3(0, 2, 0), Vector3(1, 1, 0), Vector3(0, 0, 3)},
        {Vector3::up, Vector3::up * 2, Vector3::up},  // parallel: invented axes
        {Vector3::zero, Vector3::zero, Vector3::zero},
        {Vector3(1, 2, 3), Vector3(-2, 0.5f, 1), Vector3(3, 3, 3)},
    };
    // Each row is copied because OrthoNormalize writes its results back into the three vectors.
    for (auto c : cases) {
        Vector3::OrthoNormalize(c.normal, c.tangent, c.binormal);
        for (Vector3 v : {c.normal, c.tangent, c.binormal}) EXPECT_NEAR(v.magnitude(), 1, 1e-5f) << v;
        EXPECT_NEAR(Vector3::Dot(c.normal, c.tangent), 0, 1e-5f);
        EXPECT_NEAR(Vector3::Dot(c.normal, c.binormal), 0, 1e-5f);
        EXPECT_NEAR(Vector3::Dot(c.tangent, c.binormal), 0, 1e-5f);
    }
    // The normal keeps its direction and becomes (0, 1, 0). The tangent then loses its part along
    // it, (0, 1, 0), which leaves (1, 0, 0).
    Vector3 n{0, 2, 0}, t{1, 1, 0};
    Vector3::OrthoNormalize(n, t);
    EXPECT_TRUE(Near(n, Vector3::up));
    EXPECT_TRUE(Near(t, Vector3::right));
}

TEST(VectorTest, SmoothDampApproachesTargetWithoutOvershoot) {
    const Vector3 target{4, -2, 1};
    Vector3 value = Vector3::zero, velocity;
    float last = (target - value).magnitude();
    for (int i = 0; i < 200; ++i) {
        value = Vector3::SmoothDamp(value, target, velocity, 0.3f, Mathf::Infinity, 0.02f);
        float distance = (target - value).magnitude();
        // The small slack absorbs rounding once the value has all but arrived.
        ASSERT_LE(distance, last + 1e-6f) << "step " << i;
        // The motion starts at zero, so target is also the direction of travel. A negative product
        // would mean the value had passed the plane through the target.
        ASSERT_GE(Vector3::Dot(target - value, target), -1e-5f) << "overshot at step " << i;
        last = distance;
    }
    EXPECT_TRUE(Near(value, target, 1e-3f));

    // 80 units per second for 0.02 seconds would cover 1.6, past the target 1 unit away, so the
    // step must end on it and clear the velocity.
    velocity = Vector3(0, 0, 80);
    EXPECT_EQ(Vector3::SmoothDamp(Vector3::zero, Vector3::forward, velocity, 0.3f, Mathf::Infinity, 0.02f),
              Vector3::forward);
    EXPECT_EQ(velocity, Vector3::zero);

    // The speed cap applies to the vector's length, not per component.
    value = Vector3::zero;
    velocity = Vector3::zero;
    // Fifty steps of 0.1 at speed 1 cover at most 5 units. Capping each component by itself would
    // allow a length of about 7.07.
    for (int i = 0; i < 50; ++i) value = Vector3::SmoothDamp(value, Vector3(100, 100, 0), velocity, 1, 1, 0.1f);
    EXPECT_LE(value.magnitude(), 5.0f);
    // The cap must shorten the motion without bending it off the diagonal.
    EXPECT_NEAR(value.x, value.y, 1e-4f);

    Vector2 v2 = Vector2::zero, vel2;
    for (int i = 0; i < 200; ++i) v2 = Vector2::SmoothDamp(v2, Vector2(1, 2), vel2, 0.3f, Mathf::Infinity, 0.02f);
    EXPECT_TRUE(Near(v2, Vector2(1, 2), 1e-3f));
}

}  // namespace
}  // namespace engine
