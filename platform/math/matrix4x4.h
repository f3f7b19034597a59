// math/matrix4x4.h: 4x4 float matrices for object transforms and camera projections.
// Owned by platform/math; used by transforms, cameras and the renderer's uniform uploads.
// Storage is column-major (m[column * 4 + row]), the layout OpenGL expects, and matrices act
// on column vectors: M * v, so A * B applies B first.
#pragma once

#include "math/quaternion.h"
#include "math/vector3.h"
#include "math/vector4.h"

namespace math {

struct Matrix4x4 {
  float m[16] = {};  // column-major elements; a default matrix is all zeros

  // Ones on the diagonal.
  static constexpr Matrix4x4 Identity() {
    return {{1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f,
             0.0f, 1.0f}};
  }
  // Translation by position.
  static Matrix4x4 Translate(Vector3 position);
  // Rotation by rotation.
  static Matrix4x4 Rotate(Quaternion rotation);
  // Scale along the axes.
  static Matrix4x4 Scale(Vector3 scale);
  // Scales, then rotates, then translates: Translate * Rotate * Scale.
  static Matrix4x4 TRS(Vector3 position, Quaternion rotation, Vector3 scale);
  // Projection of a left-handed view space looking along +z into OpenGL clip space: the near
  // plane maps to depth -1 and the far plane to +1. fov_y_degrees is the full vertical angle.
  static Matrix4x4 Perspective(float fov_y_degrees, float aspect, float near, float far);
  // Orthographic projection of the box into OpenGL clip space, near to -1 and far to +1.
  static Matrix4x4 Ortho(float left, float right, float bottom, float top, float near, float far);
  // View matrix of a camera at eye looking at target: the target lands on +z in camera space.
  static Matrix4x4 WorldToCamera(Vector3 eye, Vector3 target, Vector3 up = Vector3::kUp);

  // Element at row, column.
  constexpr float operator()(int row, int column) const { return m[column * 4 + row]; }
  // Element at row, column, writable.
  constexpr float& operator()(int row, int column) { return m[column * 4 + row]; }
  // One column as a vector.
  Vector4 GetColumn(int column) const;
  // One row as a vector.
  Vector4 GetRow(int row) const;
  // Replaces one column.
  void SetColumn(int column, Vector4 v);

  // The general inverse; the zero matrix when this one is singular (Determinant() == 0).
  Matrix4x4 Inverse() const;
  // Rows and columns swapped.
  Matrix4x4 Transpose() const;
  // Determinant of the full 4x4 matrix.
  float Determinant() const;

  // Full transform of a point including the perspective divide; no divide when w is 0.
  Vector3 MultiplyPoint(Vector3 point) const;
  // Affine transform of a point: the bottom row is taken as (0, 0, 0, 1).
  Vector3 MultiplyPoint3x4(Vector3 point) const;
  // Transform of a direction by the upper 3x3 part, ignoring translation.
  Vector3 MultiplyVector(Vector3 vector) const;
};

// Product a * b: applies b, then a.
Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);
// Matrix times column vector.
Vector4 operator*(const Matrix4x4& a, Vector4 v);
// Exact element-wise comparison.
bool operator==(const Matrix4x4& a, const Matrix4x4& b);
inline bool operator!=(const Matrix4x4& a, const Matrix4x4& b) {
  return !(a == b);
}

// True when every element of a and b differs by at most eps.
bool ApproxEqual(const Matrix4x4& a, const Matrix4x4& b, float eps = 1e-5f);

}  // namespace math
