// 4x4 float matrix for transforms and projections. Field mRC is row R, column C; fields are
// stored column by column (m00, m10, m20, m30, m01, ...) so the memory is column-major as
// OpenGL expects. Matrices act on column vectors: M * v, and (A * B) applies B first.
#pragma once

#include <iosfwd>
#include <stdexcept>

#include "engine/core/math/quaternion.h"
#include "engine/core/math/vector3.h"
#include "engine/core/math/vector4.h"

namespace engine {

struct Matrix4x4 {
    float m00 = 0, m10 = 0, m20 = 0, m30 = 0;
    float m01 = 0, m11 = 0, m21 = 0, m31 = 0;
    float m02 = 0, m12 = 0, m22 = 0, m32 = 0;
    float m03 = 0, m13 = 0, m23 = 0, m33 = 0;

    static const Matrix4x4 zero;
    static const Matrix4x4 identity;

    // All zero, like zero; use identity for a neutral transform.
    constexpr Matrix4x4() = default;
    constexpr Matrix4x4(Vector4 c0, Vector4 c1, Vector4 c2, Vector4 c3)
        : m00(c0.x),
          m10(c0.y),
          m20(c0.z),
          m30(c0.w),
          m01(c1.x),
          m11(c1.y),
          m21(c1.z),
          m31(c1.w),
          m02(c2.x),
          m12(c2.y),
          m22(c2.z),
          m32(c2.w),
          m03(c3.x),
          m13(c3.y),
          m23(c3.z),
          m33(c3.w) {}

    // Element at row, column (each 0..3).
    constexpr float operator()(int row, int column) const { return (*this)[Index(row, column)]; }
    constexpr float& operator()(int row, int column) { return (*this)[Index(row, column)]; }
    // Column-major index: row + column * 4.
    // Reads through the writable form below: it never writes, so the cast is safe for a const matrix.
    constexpr float operator[](int index) const { return const_cast<Matrix4x4&>(*this)[index]; }
    constexpr float& operator[](int index) {
        switch (index) {
            case 0: return m00;
            case 1: return m10;
            case 2: return m20;
            case 3: return m30;
            case 4: return m01;
            case 5: return m11;
            case 6: return m21;
            case 7: return m31;
            case 8: return m02;
            case 9: return m12;
            case 10: return m22;
            case 11: return m32;
            case 12: return m03;
            case 13: return m13;
            case 14: return m23;
            case 15: return m33;
            default: throw std::out_of_range("Matrix4x4 index must be 0..15");
        }
    }

    constexpr Vector4 GetColumn(int i) const { return {(*this)(0, i), (*this)(1, i), (*this)(2, i), (*this)(3, i)}; }
    constexpr Vector4 GetRow(int i) const { return {(*this)(i, 0), (*this)(i, 1), (*this)(i, 2), (*this)(i, 3)}; }
    constexpr void SetColumn(int i, Vector4 c) {
        (*this)(0, i) = c.x;
        (*this)(1, i) = c.y;
        (*this)(2, i) = c.z;
        (*this)(3, i) = c.w;
    }
    constexpr void SetRow(int i, Vector4 r) {
        (*this)(i, 0) = r.x;
        (*this)(i, 1) = r.y;
        (*this)(i, 2) = r.z;
        (*this)(i, 3) = r.w;
    }

    Matrix4x4 operator*(const Matrix4x4& b) const;
    constexpr Vector4 operator*(Vector4 v) const {
        return {m00 * v.x + m01 * v.y + m02 * v.z + m03 * v.w, m10 * v.x + m11 * v.y + m12 * v.z + m13 * v.w,
                m20 * v.x + m21 * v.y + m22 * v.z + m23 * v.w, m30 * v.x + m31 * v.y + m32 * v.z + m33 * v.w};
    }
    // Exact comparison; use Approximately for a tolerance.
    constexpr bool operator==(const Matrix4x4&) const = default;

    // Full projective transform of a point. When the resulting w is 0 (a point on the eye
    // plane of a projection) there is nothing to divide by and x, y, z are returned as they are.
    Vector3 MultiplyPoint(Vector3 p) const {
        Vector4 r = *this * Vector4(p, 1.0f);
        if (r.w == 0.0f) return r.xyz();
        return r.xyz() / r.w;
    }
    // Affine transform of a point: the bottom row is ignored. Faster; use for TRS matrices.
    constexpr Vector3 MultiplyPoint3x4(Vector3 p) const {
        return {m00 * p.x + m01 * p.y + m02 * p.z + m03, m10 * p.x + m11 * p.y + m12 * p.z + m13,
                m20 * p.x + m21 * p.y + m22 * p.z + m23};
    }
    // Directions: no translation.
    constexpr Vector3 MultiplyVector(Vector3 v) const {
        return {m00 * v.x + m01 * v.y + m02 * v.z, m10 * v.x + m11 * v.y + m12 * v.z,
                m20 * v.x + m21 * v.y + m22 * v.z};
    }

    float determinant() const;
    // Zero for a singular matrix, which has no inverse.
    Matrix4x4 inverse() const;
    constexpr Matrix4x4 transpose() const {
        Matrix4x4 t;
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c) t(r, c) = (*this)(c, r);
        return t;
    }
    bool isIdentity() const { return *this == identity; }
    // Translation part of an affine matrix.
    constexpr Vector3 GetPosition() const { return {m03, m13, m23}; }
    // Rotation part of a TRS matrix (scale removed from the columns; a negative determinant
    // flips the X column). Identity when a column is zero.
    Quaternion rotation() const;
    // Lengths of the first three columns: the scale of a TRS matrix, up to sign.
    Vector3 lossyScale() const;

    static Matrix4x4 Translate(Vector3 v);
    static Matrix4x4 Rotate(Quaternion q);
    static Matrix4x4 Scale(Vector3 v);
    // Translation * Rotation * Scale: scales, then rotates, then moves.
    static Matrix4x4 TRS(Vector3 position, Quaternion rotation, Vector3 scale);
    static Matrix4x4 Inverse(const Matrix4x4& m) { return m.inverse(); }
    static Matrix4x4 Transpose(const Matrix4x4& m) { return m.transpose(); }
    static float Determinant(const Matrix4x4& m) { return m.determinant(); }

    // Perspective projection from a view space that looks down +Z (left-handed, +Y up) to
    // OpenGL clip space: near maps to z = -1, far to z = +1 after the divide, and clip w is the
    // view-space z. fov is the vertical field of view in degrees. Degenerate arguments (zero
    // aspect, fov or depth range) give identity.
    static Matrix4x4 Perspective(float fov, float aspect, float zNear, float zFar);
    // Orthographic projection with the same conventions: x in [left, right] -> [-1, 1], y in
    // [bottom, top] -> [-1, 1], view z in [zNear, zFar] -> [-1, 1]. Zero extents give identity.
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);
    // Object-to-world matrix of something at from facing to (its +Z towards to, +Y towards up).
    // This is a camera's transform; its inverse is the view matrix. from == to faces +Z.
    static Matrix4x4 LookAt(Vector3 from, Vector3 to, Vector3 up);

private:
    static constexpr int Index(int row, int column) {
        if (row < 0 || row > 3 || column < 0 || column > 3)
            throw std::out_of_range("Matrix4x4 row and column must be 0..3");
        return row + column * 4;
    }
};

inline constexpr Matrix4x4 Matrix4x4::zero{};
inline constexpr Matrix4x4 Matrix4x4::identity{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

// Every element within tolerance.
bool Approximately(const Matrix4x4& a, const Matrix4x4& b, float tolerance = 1e-5f);

std::ostream& operator<<(std::ostream& os, const Matrix4x4& m);

}  // namespace engine
