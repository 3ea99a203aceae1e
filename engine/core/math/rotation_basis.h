// Conversions between quaternions and 3x3 rotation matrices (m[row][col]), shared by
// Quaternion and Matrix4x4. Internal to the math module.
#pragma once

#include "engine/core/math/quaternion.h"

namespace engine::math_detail {

// m must be orthonormal with determinant +1; the result is normalised.
Quaternion QuaternionFromRotation(const double m[3][3]);
// Works for non-unit quaternions (it divides by the norm).
void RotationFromQuaternion(Quaternion q, double m[3][3]);

}  // namespace engine::math_detail
