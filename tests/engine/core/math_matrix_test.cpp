// Tests of Matrix4x4: element layout, TRS order and inverse round trips, rotation and scale
// extraction, the projection conventions and LookAt.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/math/matrix4x4.h"

namespace engine {
namespace {

// Checks the matrix type by pushing known points and directions through it and comparing them with
// results worked out by hand or through Quaternion. The tests share no state: each builds its own
// matrices, and the table-driven ones run their rows through the same checks. Computed floats go
// through Near, which prints both operands when the tolerance is exceeded; stored elements and
// documented fallback results are compared exactly.
template <class T>::testing::AssertionResult Near(const T& a, const T& b, float tolerance = 1e-5f) {
    if (Approximately(a, b, tolerance)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << a << "\nvs\n" << b;
}

TEST(Matrix4x4Test, LayoutIsColumnMajorWithRowColumnNames) {
    Matrix4x4 m;
    m.SetColumn(1, Vector4(1, 2, 3, 4));
    EXPECT_EQ(m.m01, 1);
    EXPECT_EQ(m.m31, 4);
    EXPECT_EQ(m(2, 1), 3);
    EXPECT_EQ(m[5], 2);  // index = row + column * 4
    EXPECT_EQ(&m.m10 - &m.m00, 1);
    EXPECT_EQ(m.GetColumn(1), Vector4(1, 2, 3, 4));
    // Row 3 takes one element from each column, so only the 4 written into column 1 shows up among
    // the zeros of a default matrix.
    EXPECT_EQ(m.GetRow(3), Vector4(0, 4, 0, 0));
    m.SetRow(0, Vector4(5, 6, 7, 8));
    EXPECT_EQ(m.m03, 8);
    EXPECT_EQ(m.transpose().GetColumn(0), Vector4(5, 6, 7, 8));
    EXPECT_THROW(m(4, 0), std::out_of_range);
    EXPECT_EQ(Matrix4x4(), Matrix4x4::zero);
}

TEST(Matrix4x4Test, TrsScalesThenRotatesThenMoves) {
    // Unequal scale, a quarter turn and an offset on one axis make any swap of the three steps
    // visible: moving before the yaw would send the 10 to z.
    Matrix4x4 m = Matrix4x4::TRS({10, 0, 0}, Quaternion::Euler(0, 90, 0), {2, 1, 1});
    // (1,0,0) -> scaled (2,0,0) -> yawed onto back (0,0,-2) -> moved.
    EXPECT_TRUE(Near(m.MultiplyPoint3x4({1, 0, 0}), Vector3(10, 0, -2)));
    EXPECT_TRUE(Near(m.MultiplyPoint({1, 0, 0}), Vector3(10, 0, -2)));
    // A vector has no position, so the offset of 10 must not appear.
    EXPECT_TRUE(Near(m.MultiplyVector({1, 0, 0}), Vector3(0, 0, -2)));
    // The rightmost factor acts first, so Scale stands last in the product.
    EXPECT_TRUE(Near(
        Matrix4x4::Translate({10, 0, 0}) * Matrix4x4::Rotate(Quaternion::Euler(0, 90, 0)) * Matrix4x4::Scale({2, 1, 1}),
        m));
    // With w = 0 the translation column is multiplied away. Local +Z is untouched by the x scale
    // and yaws onto +X.
    EXPECT_TRUE(Near(m * Vector4(0, 0, 1, 0), Vector4(1, 0, 0, 0)));
}

TEST(Matrix4x4Test, TrsInverseRoundTrip) {
    struct Case {
        Vector3 position;
        Vector3 euler;
        Vector3 scale;
    };
    const std::vector<Case> cases = {
        {{0, 0, 0}, {0, 0, 0}, {1, 1, 1}},
        {{1, 2, 3}, {30, 45, 60}, {1, 1, 1}},
        {{-5, 100, 0.5f}, {-80, 200, 10}, {2, 3, 0.5f}},
        {{0, 0, 0}, {0, 90, 0}, {0.01f, 100, 1}},
        {{3, 3, 3}, {10, 20, 30}, {-1, 1, 1}},  // mirrored
    };
    const std::vector<Vector3> points = {{0, 0, 0}, {1, 0, 0}, {-2, 5, 7}, {0.25f, -0.5f, 9}};
    for (const auto& c : cases) {
        Quaternion rotation = Quaternion::Euler(c.euler);
        Matrix4x4 m = Matrix4x4::TRS(c.position, rotation, c.scale);
        Matrix4x4 inv = m.inverse();
        EXPECT_TRUE(Near(m * inv, Matrix4x4::identity, 1e-4f)) << c.euler;
        EXPECT_TRUE(Near(inv * m, Matrix4x4::identity, 1e-4f)) << c.euler;
        for (Vector3 p : points) {
            Vector3 world = m.MultiplyPoint3x4(p);
            // The expected point is computed without any matrix: scale, rotate, then add the
            // position.
            Vector3 expected = c.position + rotation * Vector3::Scale(p, c.scale);
            EXPECT_TRUE(Near(world, expected, 1e-4f)) << c.euler;
            EXPECT_TRUE(Near(inv.MultiplyPoint3x4(world), p, 1e-3f)) << c.euler << " " << p;
        }
        // A rotation has determinant 1 and the translation adds nothing, leaving the product of
        // the scales: 2 * 3 * 0.5 = 3 for the third row and -1 for the mirrored one.
        EXPECT_NEAR(m.determinant(), c.scale.x * c.scale.y * c.scale.z, 1e-3f);
        EXPECT_TRUE(Near(m.GetPosition(), c.position));
        // The sign of a mirrored axis is lost, so scale (-1, 1, 1) reads back as (1, 1, 1). Only x
        // needs fabs because no row has a negative y or z.
        EXPECT_TRUE(Near(m.lossyScale(), Vector3(std::fabs(c.scale.x), c.scale.y, c.scale.z), 1e-4f));
        // Rotation is compared only for unmirrored rows, since a reflection cannot be expressed by
        // a quaternion.
        if (c.scale.x > 0) {
            EXPECT_TRUE(Near(m.rotation(), rotation)) << c.euler;
        }
    }
}

TEST(Matrix4x4Test, SingularMatricesInvertToZero) {
    EXPECT_EQ(Matrix4x4::zero.inverse(), Matrix4x4::zero);
    // Flattening y makes the determinant 0, and the result is the zero matrix instead of
    // infinities.
    EXPECT_EQ(Matrix4x4::Scale({1, 0, 1}).inverse(), Matrix4x4::zero);
    EXPECT_EQ(Matrix4x4::identity.inverse(), Matrix4x4::identity);
    EXPECT_EQ(Matrix4x4::zero.rotation(), Quaternion::identity);
}

TEST(Matrix4x4Test, PerspectiveMapsNearToMinusOneAndFarToOne) {
    const float fov = 60, aspect = 2, zNear = 0.5f, zFar = 100;
    Matrix4x4 p = Matrix4x4::Perspective(fov, aspect, zNear, zFar);
    // The field of view is vertical, so half of 60 degrees gives the half height at depth 1, about
    // 0.577. The aspect of 2 doubles that to get the half width.
    const float halfHeight = std::tan(30 * Mathf::Deg2Rad);
    struct Case {
        Vector3 view, ndc;
    };
    // The last row takes its z from p itself on the view axis, so it checks x and y at depth 10
    // and that depth does not change across the screen.
    const std::vector<Case> cases = {
        {{0, 0, zNear}, {0, 0, -1}},
        {{0, 0, zFar}, {0, 0, 1}},
        {{halfHeight * aspect * zNear, 0, zNear}, {1, 0, -1}},  // right edge
        {{0, -halfHeight * zFar, zFar}, {0, -1, 1}},  // bottom edge
        {{halfHeight * aspect * 10, halfHeight * 10, 10}, {1, 1, p.MultiplyPoint({0, 0, 10}).z}},
    };
    for (const auto& c : cases) EXPECT_TRUE(Near(p.MultiplyPoint(c.view), c.ndc, 1e-4f)) << c.view;
    EXPECT_EQ((p * Vector4({0, 0, 7}, 1)).w, 7);  // clip w is view depth
    EXPECT_TRUE(Near(p.inverse() * p, Matrix4x4::identity, 1e-4f));
    // A point on the eye plane has w = 0: no divide, no NaN.
    Vector3 eye = p.MultiplyPoint({1, 1, 0});
    EXPECT_TRUE(std::isfinite(eye.x) && std::isfinite(eye.y) && std::isfinite(eye.z));

    // Zero aspect, equal clip planes and a zero field of view each have no usable projection and
    // yield identity.
    EXPECT_EQ(Matrix4x4::Perspective(60, 0, 1, 10), Matrix4x4::identity);
    EXPECT_EQ(Matrix4x4::Perspective(60, 1, 5, 5), Matrix4x4::identity);
    EXPECT_EQ(Matrix4x4::Perspective(0, 1, 1, 10), Matrix4x4::identity);
}

TEST(Matrix4x4Test, OrthoMapsTheBoxToTheCube) {
    Matrix4x4 o = Matrix4x4::Ortho(-4, 4, -2, 2, 1, 11);
    EXPECT_TRUE(Near(o.MultiplyPoint({-4, -2, 1}), Vector3(-1, -1, -1)));
    EXPECT_TRUE(Near(o.MultiplyPoint({4, 2, 11}), Vector3(1, 1, 1)));
    EXPECT_TRUE(Near(o.MultiplyPoint({0, 0, 6}), Vector3(0, 0, 0)));
    // Left equals right, so the box has no width to divide by.
    EXPECT_EQ(Matrix4x4::Ortho(1, 1, 0, 1, 0, 1), Matrix4x4::identity);
}

TEST(Matrix4x4Test, LookAtIsTheObjectToWorldMatrix) {
    // The target lies 3 units along +X, which is why local (0, 0, 3) must land on it.
    const Vector3 from{1, 2, 3}, to{4, 2, 3};
    Matrix4x4 m = Matrix4x4::LookAt(from, to, Vector3::up);
    EXPECT_TRUE(Near(m.MultiplyPoint3x4({0, 0, 3}), to));  // local +Z points at the target
    EXPECT_TRUE(Near(m.MultiplyPoint3x4(Vector3::zero), from));
    EXPECT_TRUE(Near(m.MultiplyVector(Vector3::up), Vector3::up));
    EXPECT_TRUE(Near(m.inverse().MultiplyPoint3x4(to), Vector3(0, 0, 3), 1e-4f));  // the view matrix
    // With no direction to look in, the rotation falls back to none but the position is kept.
    EXPECT_TRUE(Near(Matrix4x4::LookAt(from, from, Vector3::up), Matrix4x4::Translate(from)));
}

}  // namespace
}  // namespace engine
