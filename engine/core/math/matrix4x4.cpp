// Matrix4x4 products, inverse and determinant (in double, so that a TRS round trip keeps
// float precision), and the transform and projection builders.
#include "engine/core/math/matrix4x4.h"

#include <cmath>

#include "engine/core/math/rotation_basis.h"

namespace engine {

namespace {

using Mat = double[4][4];

void ToDouble(const Matrix4x4& m, Mat out) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) out[r][c] = m(r, c);
}

// Cofactor expansion; returns the determinant and, when inv is given, the adjugate in it.
double Adjugate(const Mat a, Mat inv) {
    // 2x2 minors of the bottom two rows and of the top two rows.
    double s0 = a[0][0] * a[1][1] - a[1][0] * a[0][1];
    double s1 = a[0][0] * a[1][2] - a[1][0] * a[0][2];
    double s2 = a[0][0] * a[1][3] - a[1][0] * a[0][3];
    double s3 = a[0][1] * a[1][2] - a[1][1] * a[0][2];
    double s4 = a[0][1] * a[1][3] - a[1][1] * a[0][3];
    double s5 = a[0][2] * a[1][3] - a[1][2] * a[0][3];
    double c5 = a[2][2] * a[3][3] - a[3][2] * a[2][3];
    double c4 = a[2][1] * a[3][3] - a[3][1] * a[2][3];
    double c3 = a[2][1] * a[3][2] - a[3][1] * a[2][2];
    double c2 = a[2][0] * a[3][3] - a[3][0] * a[2][3];
    double c1 = a[2][0] * a[3][2] - a[3][0] * a[2][2];
    double c0 = a[2][0] * a[3][1] - a[3][0] * a[2][1];
    // Each top minor is multiplied by the bottom minor of the two remaining columns: s0 covers
    // columns 0 and 1, so it pairs with c5 of columns 2 and 3. For the identity only s0 and c5 are
    // 1, so det is 1.
    double det = s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
    if (!inv) return det;
    // The adjugate is the transposed cofactor matrix, so inv[r][c] leaves out row c and column r
    // of a. The first two columns reuse the bottom minors, the last two the top ones. inv must not
    // overlap a, which is still being read.
    inv[0][0] = a[1][1] * c5 - a[1][2] * c4 + a[1][3] * c3;
    inv[0][1] = -a[0][1] * c5 + a[0][2] * c4 - a[0][3] * c3;
    inv[0][2] = a[3][1] * s5 - a[3][2] * s4 + a[3][3] * s3;
    inv[0][3] = -a[2][1] * s5 + a[2][2] * s4 - a[2][3] * s3;
    inv[1][0] = -a[1][0] * c5 + a[1][2] * c2 - a[1][3] * c1;
    inv[1][1] = a[0][0] * c5 - a[0][2] * c2 + a[0][3] * c1;
    inv[1][2] = -a[3][0] * s5 + a[3][2] * s2 - a[3][3] * s1;
    inv[1][3] = a[2][0] * s5 - a[2][2] * s2 + a[2][3] * s1;
    inv[2][0] = a[1][0] * c4 - a[1][1] * c2 + a[1][3] * c0;
    inv[2][1] = -a[0][0] * c4 + a[0][1] * c2 - a[0][3] * c0;
    inv[2][2] = a[3][0] * s4 - a[3][1] * s2 + a[3][3] * s0;
    inv[2][3] = -a[2][0] * s4 + a[2][1] * s2 - a[2][3] * s0;
    inv[3][0] = -a[1][0] * c3 + a[1][1] * c1 - a[1][2] * c0;
    inv[3][1] = a[0][0] * c3 - a[0][1] * c1 + a[0][2] * c0;
    inv[3][2] = -a[3][0] * s3 + a[3][1] * s1 - a[3][2] * s0;
    inv[3][3] = a[2][0] * s3 - a[2][1] * s1 + a[2][2] * s0;
    return det;
}

}  // namespace

Matrix4x4 Matrix4x4::operator*(const Matrix4x4& b) const {
    Matrix4x4 r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            // Summing in double keeps the small remainder when large terms cancel; each element is
            // rounded to float once.
            double sum = 0;
            for (int k = 0; k < 4; ++k) sum += static_cast<double>((*this)(i, k)) * b(k, j);
            r(i, j) = static_cast<float>(sum);
        }
    return r;
}

float Matrix4x4::determinant() const {
    Mat a;
    ToDouble(*this, a);
    return static_cast<float>(Adjugate(a, nullptr));
}

Matrix4x4 Matrix4x4::inverse() const {
    Mat a, adj;
    ToDouble(*this, a);
    double det = Adjugate(a, adj);
    // Only an exact zero counts as singular, not a small value: a uniform scale of 1e-5 has a
    // determinant of about 1e-15 and still inverts. A NaN or infinite determinant also gives zero.
    if (det == 0.0 || !std::isfinite(det)) return zero;
    Matrix4x4 r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) r(i, j) = static_cast<float>(adj[i][j] / det);
    return r;
}

Quaternion Matrix4x4::rotation() const {
    // In a TRS matrix each of these columns is a rotated axis times one scale factor, so dividing
    // by the lengths leaves the rotation. The zero check must come first, because a flattened axis
    // has no direction to recover.
    Vector3 c0{m00, m10, m20}, c1{m01, m11, m21}, c2{m02, m12, m22};
    float l0 = c0.magnitude(), l1 = c1.magnitude(), l2 = c2.magnitude();
    if (l0 == 0.0f || l1 == 0.0f || l2 == 0.0f) return Quaternion::identity;
    c0 /= l0;
    c1 /= l1;
    c2 /= l2;
    // A mirrored matrix is a rotation times a reflection; take the reflection on X.
    if (Vector3::Dot(Vector3::Cross(c0, c1), c2) < 0) c0 = -c0;
    double m[3][3] = {{c0.x, c1.x, c2.x}, {c0.y, c1.y, c2.y}, {c0.z, c1.z, c2.z}};
    return math_detail::QuaternionFromRotation(m);
}

// Magnitudes drop the sign, so a scale of (-2, 1, 1) reads back as (2, 1, 1).
Vector3 Matrix4x4::lossyScale() const {
    return {Vector3{m00, m10, m20}.magnitude(), Vector3{m01, m11, m21}.magnitude(), Vector3{m02, m12, m22}.magnitude()};
}

Matrix4x4 Matrix4x4::Translate(Vector3 v) {
    Matrix4x4 m = identity;
    m.m03 = v.x;
    m.m13 = v.y;
    m.m23 = v.z;
    return m;
}

Matrix4x4 Matrix4x4::Rotate(Quaternion q) {
    double r[3][3];
    math_detail::RotationFromQuaternion(q, r);
    Matrix4x4 m = identity;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) m(i, j) = static_cast<float>(r[i][j]);
    return m;
}

Matrix4x4 Matrix4x4::Scale(Vector3 v) {
    Matrix4x4 m = identity;
    m.m00 = v.x;
    m.m11 = v.y;
    m.m22 = v.z;
    return m;
}

Matrix4x4 Matrix4x4::TRS(Vector3 position, Quaternion rotation, Vector3 scale) {
    double r[3][3];
    math_detail::RotationFromQuaternion(rotation, r);
    Matrix4x4 m = identity;
    const float s[3] = {scale.x, scale.y, scale.z};
    // Multiplying column j by s[j] equals Rotate * Scale, so the scale acts along the object's own
    // axes before the turn.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) m(i, j) = static_cast<float>(r[i][j] * s[j]);
    m.m03 = position.x;
    m.m13 = position.y;
    m.m23 = position.z;
    return m;
}

Matrix4x4 Matrix4x4::Perspective(float fov, float aspect, float zNear, float zFar) {
    // This is half the angle in radians, hence 360 and not 180: a fov of 90 gives tan(45 degrees)
    // = 1 and m11 = 1.
    double tanHalf = std::tan(static_cast<double>(fov) * (3.14159265358979323846 / 360.0));
    double depth = static_cast<double>(zFar) - zNear;
    if (tanHalf == 0.0 || aspect == 0.0f || depth == 0.0 || !std::isfinite(tanHalf)) return identity;
    double f = 1.0 / tanHalf;
    Matrix4x4 m;
    m.m00 = static_cast<float>(f / aspect);
    m.m11 = static_cast<float>(f);
    // With zNear = 1 and zFar = 3, m22 is 2 and m23 is -3: view z = 1 gives -1 / 1 and z = 3 gives
    // 3 / 3, the two ends of the clip range.
    m.m22 = static_cast<float>((static_cast<double>(zFar) + zNear) / depth);
    m.m23 = static_cast<float>(-2.0 * zFar * zNear / depth);
    // Copies view z into clip w. m33 must stay 0 for that, which is why m starts all zero and not
    // as identity.
    m.m32 = 1.0f;
    return m;
}

Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear, float zFar) {
    double w = static_cast<double>(right) - left;
    double h = static_cast<double>(top) - bottom;
    double d = static_cast<double>(zFar) - zNear;
    if (w == 0.0 || h == 0.0 || d == 0.0) return identity;
    Matrix4x4 m = identity;
    m.m00 = static_cast<float>(2.0 / w);
    m.m11 = static_cast<float>(2.0 / h);
    m.m22 = static_cast<float>(2.0 / d);
    // The offsets bring the centre of the box to 0 after scaling: left = 0 and right = 4 give m00
    // = 0.5 and m03 = -1, so x = 4 lands on 1.
    m.m03 = static_cast<float>(-(static_cast<double>(right) + left) / w);
    m.m13 = static_cast<float>(-(static_cast<double>(top) + bottom) / h);
    m.m23 = static_cast<float>(-(static_cast<double>(zFar) + zNear) / d);
    return m;
}

Matrix4x4 Matrix4x4::LookAt(Vector3 from, Vector3 to, Vector3 up) {
    return TRS(from, Quaternion::LookRotation(to - from, up), Vector3::one);
}

bool Approximately(const Matrix4x4& a, const Matrix4x4& b, float tolerance) {
    // The negated test makes a NaN element count as different.
    for (int i = 0; i < 16; ++i)
        if (!(Mathf::Abs(a[i] - b[i]) <= tolerance)) return false;
    return true;
}

}  // namespace engine
