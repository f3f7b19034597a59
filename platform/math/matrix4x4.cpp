/*
 * Builds, combines, inverts and applies 4x4 transforms. Entry (row, column) lies at m[column * 4 +
 * row], vectors are columns multiplied from the right, and translation sits in the fourth column.
 * In a product a * b, b therefore acts first. The projections map depth to -1..1 for a camera
 * looking along +z, which is the view space WorldToCamera is meant to feed.
 */
#include "math/matrix4x4.h"

#include <cmath>

namespace math {

Matrix4x4 Matrix4x4::Translate(Vector3 position) {
  Matrix4x4 result = Identity();
  result(0, 3) = position.x;
  result(1, 3) = position.y;
  result(2, 3) = position.z;
  return result;
}

Matrix4x4 Matrix4x4::Rotate(Quaternion q) {
  // s = 2 / |q|^2 keeps the result a pure rotation for quaternions a little off unit length.
  const float sqr_length = Quaternion::Dot(q, q);
  // A zero quaternion gets s = 0, which makes the result the identity instead of dividing by zero.
  // For a quarter turn about z, z = w = 0.7071 and s = 2, so zz and wz are both 1 and the x axis
  // turns onto +y.
  const float s = sqr_length > 0.0f ? 2.0f / sqr_length : 0.0f;
  const float xx = q.x * q.x * s, yy = q.y * q.y * s, zz = q.z * q.z * s;
  const float xy = q.x * q.y * s, xz = q.x * q.z * s, yz = q.y * q.z * s;
  const float wx = q.w * q.x * s, wy = q.w * q.y * s, wz = q.w * q.z * s;
  Matrix4x4 result = Identity();
  result(0, 0) = 1.0f - (yy + zz);
  result(0, 1) = xy - wz;
  result(0, 2) = xz + wy;
  result(1, 0) = xy + wz;
  result(1, 1) = 1.0f - (xx + zz);
  result(1, 2) = yz - wx;
  result(2, 0) = xz - wy;
  result(2, 1) = yz + wx;
  result(2, 2) = 1.0f - (xx + yy);
  return result;
}

Matrix4x4 Matrix4x4::Scale(Vector3 scale) {
  Matrix4x4 result = Identity();
  result(0, 0) = scale.x;
  result(1, 1) = scale.y;
  result(2, 2) = scale.z;
  return result;
}

// Multiplying each rotation column by its factor equals Rotate * Scale, so a point is scaled, then
// rotated, then moved, without two full matrix products.
Matrix4x4 Matrix4x4::TRS(Vector3 position, Quaternion rotation, Vector3 scale) {
  Matrix4x4 result = Rotate(rotation);
  const float factors[3] = {scale.x, scale.y, scale.z};
  for (int column = 0; column < 3; ++column) {
    for (int row = 0; row < 3; ++row) result(row, column) *= factors[column];
  }
  result(0, 3) = position.x;
  result(1, 3) = position.y;
  result(2, 3) = position.z;
  return result;
}

// Needs a nonzero aspect, near different from far, and an angle between 0 and 180 degrees. With
// near 1 and far 3, the depth row holds 2 and -3: z = 1 gives -1 / 1 = -1, and z = 3 gives 3 / 3 =
// 1.
Matrix4x4 Matrix4x4::Perspective(float fov_y_degrees, float aspect, float near, float far) {
  const float focal = 1.0f / std::tan(fov_y_degrees * 0.5f * kDeg2Rad);
  const float depth = far - near;
  // Not Identity(): entry (3, 3) has to be 0 for w to be z alone.
  Matrix4x4 result;
  result(0, 0) = focal / aspect;
  result(1, 1) = focal;
  result(2, 2) = (far + near) / depth;
  result(2, 3) = -2.0f * far * near / depth;
  result(3, 2) = 1.0f;  // w_clip = z_view: the camera looks along +z
  return result;
}

Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float near,
                           float far) {
  Matrix4x4 result = Identity();
  // Each axis is scaled and shifted onto -1..1: left 0 and right 10 give 0.2 and -1, so 0 maps to
  // -1 and 10 to 1. Opposite bounds must differ.
  result(0, 0) = 2.0f / (right - left);
  result(1, 1) = 2.0f / (top - bottom);
  result(2, 2) = 2.0f / (far - near);
  result(0, 3) = -(right + left) / (right - left);
  result(1, 3) = -(top + bottom) / (top - bottom);
  result(2, 3) = -(far + near) / (far - near);
  return result;
}

Matrix4x4 Matrix4x4::WorldToCamera(Vector3 eye, Vector3 target, Vector3 up) {
  // The inverse of a rotation is its transpose, so no general inverse is needed.
  const Matrix4x4 rotation = Rotate(Quaternion::LookRotation(target - eye, up));
  Matrix4x4 result = rotation.Transpose();
  // The eye is turned into camera axes and negated, so the eye itself lands on the origin. With an
  // identity rotation and eye (0, 0, -10), the offset is (0, 0, 10) and the world origin appears
  // at z = 10.
  const Vector3 moved = result.MultiplyVector(eye);
  result(0, 3) = -moved.x;
  result(1, 3) = -moved.y;
  result(2, 3) = -moved.z;
  return result;
}

Vector4 Matrix4x4::GetColumn(int column) const {
  return {m[column * 4], m[column * 4 + 1], m[column * 4 + 2], m[column * 4 + 3]};
}

Vector4 Matrix4x4::GetRow(int row) const {
  // A row is spread over the array, one entry from each column, hence the stride of 4.
  return {m[row], m[4 + row], m[8 + row], m[12 + row]};
}

void Matrix4x4::SetColumn(int column, Vector4 v) {
  m[column * 4] = v.x;
  m[column * 4 + 1] = v.y;
  m[column * 4 + 2] = v.z;
  m[column * 4 + 3] = v.w;
}

namespace {

// 2x2 minors of the top two rows (s) and bottom two rows (c) and the determinant they give,
// in double so projection matrices with large and small entries keep their precision.
struct Minors {
  double s0, s1, s2, s3, s4, s5;
  double c0, c1, c2, c3, c4, c5;
  double det;
};

Minors ComputeMinors(const Matrix4x4& matrix) {
  // Widens each entry before multiplying, so the products and differences are formed in double.
  const auto a = [&matrix](int row, int column) { return double{matrix(row, column)}; };
  Minors n;
  n.s0 = a(0, 0) * a(1, 1) - a(1, 0) * a(0, 1);
  n.s1 = a(0, 0) * a(1, 2) - a(1, 0) * a(0, 2);
  n.s2 = a(0, 0) * a(1, 3) - a(1, 0) * a(0, 3);
  n.s3 = a(0, 1) * a(1, 2) - a(1, 1) * a(0, 2);
  n.s4 = a(0, 1) * a(1, 3) - a(1, 1) * a(0, 3);
  n.s5 = a(0, 2) * a(1, 3) - a(1, 2) * a(0, 3);
  n.c5 = a(2, 2) * a(3, 3) - a(3, 2) * a(2, 3);
  n.c4 = a(2, 1) * a(3, 3) - a(3, 1) * a(2, 3);
  n.c3 = a(2, 1) * a(3, 2) - a(3, 1) * a(2, 2);
  n.c2 = a(2, 0) * a(3, 3) - a(3, 0) * a(2, 3);
  n.c1 = a(2, 0) * a(3, 2) - a(3, 0) * a(2, 2);
  n.c0 = a(2, 0) * a(3, 1) - a(3, 0) * a(2, 1);
  // Expansion along the top two rows: each s minor meets the c minor of the other two columns. s0
  // covers columns 0 and 1, so it pairs with c5, which covers columns 2 and 3.
  n.det = n.s0 * n.c5 - n.s1 * n.c4 + n.s2 * n.c3 + n.s3 * n.c2 - n.s4 * n.c1 + n.s5 * n.c0;
  return n;
}

}  // namespace

Matrix4x4 Matrix4x4::Inverse() const {
  const Minors n = ComputeMinors(*this);
  Matrix4x4 inv;
  // A matrix without a usable determinant returns the default-constructed matrix, so callers get
  // no separate failure signal. Only an exact zero counts as singular; a tiny determinant still
  // yields an inverse, with large entries.
  if (n.det == 0.0 || !std::isfinite(n.det)) return inv;
  const auto a = [this](int row, int column) { return double{(*this)(row, column)}; };
  const double k = 1.0 / n.det;
  // Each entry is a cofactor, already transposed, times 1 / det, narrowed to float only at the
  // end. For Scale(2, 4, 5) the determinant is 40 and entry (0, 0) is 4 * 5 / 40 = 0.5.
  const auto set = [&inv, k](int row, int column, double value) {
    inv(row, column) = static_cast<float>(value * k);
  };
  set(0, 0, a(1, 1) * n.c5 - a(1, 2) * n.c4 + a(1, 3) * n.c3);
  set(0, 1, -a(0, 1) * n.c5 + a(0, 2) * n.c4 - a(0, 3) * n.c3);
  set(0, 2, a(3, 1) * n.s5 - a(3, 2) * n.s4 + a(3, 3) * n.s3);
  set(0, 3, -a(2, 1) * n.s5 + a(2, 2) * n.s4 - a(2, 3) * n.s3);
  set(1, 0, -a(1, 0) * n.c5 + a(1, 2) * n.c2 - a(1, 3) * n.c1);
  set(1, 1, a(0, 0) * n.c5 - a(0, 2) * n.c2 + a(0, 3) * n.c1);
  set(1, 2, -a(3, 0) * n.s5 + a(3, 2) * n.s2 - a(3, 3) * n.s1);
  set(1, 3, a(2, 0) * n.s5 - a(2, 2) * n.s2 + a(2, 3) * n.s1);
  set(2, 0, a(1, 0) * n.c4 - a(1, 1) * n.c2 + a(1, 3) * n.c0);
  set(2, 1, -a(0, 0) * n.c4 + a(0, 1) * n.c2 - a(0, 3) * n.c0);
  set(2, 2, a(3, 0) * n.s4 - a(3, 1) * n.s2 + a(3, 3) * n.s0);
  set(2, 3, -a(2, 0) * n.s4 + a(2, 1) * n.s2 - a(2, 3) * n.s0);
  set(3, 0, -a(1, 0) * n.c3 + a(1, 1) * n.c1 - a(1, 2) * n.c0);
  set(3, 1, a(0, 0) * n.c3 - a(0, 1) * n.c1 + a(0, 2) * n.c0);
  set(3, 2, -a(3, 0) * n.s3 + a(3, 1) * n.s1 - a(3, 2) * n.s0);
  set(3, 3, a(2, 0) * n.s3 - a(2, 1) * n.s1 + a(2, 2) * n.s0);
  return inv;
}

Matrix4x4 Matrix4x4::Transpose() const {
  Matrix4x4 result;
  for (int row = 0; row < 4; ++row) {
    for (int column = 0; column < 4; ++column) result(column, row) = (*this)(row, column);
  }
  return result;
}

float Matrix4x4::Determinant() const {
  // Narrowing can turn a tiny determinant into 0, so a zero here does not prove that Inverse,
  // which tests the double, would refuse the matrix.
  return static_cast<float>(ComputeMinors(*this).det);
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
  const Vector4 r = *this * Vector4{p.x, p.y, p.z, 1.0f};
  // A point with w = 0 has no finite position, so its undivided coordinates are returned.
  if (r.w == 0.0f) return {r.x, r.y, r.z};
  return {r.x / r.w, r.y / r.w, r.z / r.w};
}

// Skips the bottom row and the division, so it agrees with MultiplyPoint only when that row is (0,
// 0, 0, 1), which excludes Perspective matrices.
Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 p) const {
  const Matrix4x4& a = *this;
  return {a(0, 0) * p.x + a(0, 1) * p.y + a(0, 2) * p.z + a(0, 3),
          a(1, 0) * p.x + a(1, 1) * p.y + a(1, 2) * p.z + a(1, 3),
          a(2, 0) * p.x + a(2, 1) * p.y + a(2, 2) * p.z + a(2, 3)};
}

// Leaves out the fourth column, so directions are rotated and scaled but not moved.
Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
  const Matrix4x4& a = *this;
  return {a(0, 0) * v.x + a(0, 1) * v.y + a(0, 2) * v.z,
          a(1, 0) * v.x + a(1, 1) * v.y + a(1, 2) * v.z,
          a(2, 0) * v.x + a(2, 1) * v.y + a(2, 2) * v.z};
}

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
  // Collected in a separate matrix, because the operands are references and are still read while
  // entries are written.
  Matrix4x4 result;
  for (int column = 0; column < 4; ++column) {
    for (int row = 0; row < 4; ++row) {
      result(row, column) = a(row, 0) * b(0, column) + a(row, 1) * b(1, column) +
                            a(row, 2) * b(2, column) + a(row, 3) * b(3, column);
    }
  }
  return result;
}

Vector4 operator*(const Matrix4x4& a, Vector4 v) {
  return {a(0, 0) * v.x + a(0, 1) * v.y + a(0, 2) * v.z + a(0, 3) * v.w,
          a(1, 0) * v.x + a(1, 1) * v.y + a(1, 2) * v.z + a(1, 3) * v.w,
          a(2, 0) * v.x + a(2, 1) * v.y + a(2, 2) * v.z + a(2, 3) * v.w,
          a(3, 0) * v.x + a(3, 1) * v.y + a(3, 2) * v.z + a(3, 3) * v.w};
}

bool operator==(const Matrix4x4& a, const Matrix4x4& b) {
  for (int i = 0; i < 16; ++i) {
    // Exact comparison: 0 equals -0, and a matrix holding NaN does not equal itself.
    if (a.m[i] != b.m[i]) return false;
  }
  return true;
}

bool ApproxEqual(const Matrix4x4& a, const Matrix4x4& b, float eps) {
  for (int i = 0; i < 16; ++i) {
    // The tolerance is absolute for each entry, so large translations may need a larger eps than
    // rotation entries.
    if (std::fabs(a.m[i] - b.m[i]) > eps) return false;
  }
  return true;
}

}  // namespace math
