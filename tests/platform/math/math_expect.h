// Readable gtest output for the math types and an ApproxEqual check that prints both sides.
#pragma once

#include <gtest/gtest.h>

#include <ostream>

#include "math/math.h"

namespace math {

// gtest finds these overloads by argument-dependent lookup, so they have to stay in the namespace
// of the types they print.
inline void PrintTo(const Vector2& v, std::ostream* os) {
  *os << "(" << v.x << ", " << v.y << ")";
}
inline void PrintTo(const Vector3& v, std::ostream* os) {
  *os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}
inline void PrintTo(const Vector4& v, std::ostream* os) {
  *os << "(" << v.x << ", " << v.y << ", " << v.z << ", " << v.w << ")";
}
inline void PrintTo(const Quaternion& q, std::ostream* os) {
  *os << "q(" << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ")";
}
inline void PrintTo(const Color& c, std::ostream* os) {
  *os << "rgba(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}
// The channels are widened to int because a std::uint8_t streams as a character: 65 would print as
// A.
inline void PrintTo(const Color32& c, std::ostream* os) {
  *os << "rgba32(" << int{c.r} << ", " << int{c.g} << ", " << int{c.b} << ", " << int{c.a} << ")";
}
inline void PrintTo(const Rect& r, std::ostream* os) {
  *os << "rect(" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << ")";
}
// Goes through m(row, column), so the text reads row by row whatever the storage order: the
// identity starts "[1 0 0 0; 0 1 0 0".
inline void PrintTo(const Matrix4x4& m, std::ostream* os) {
  *os << "[";
  for (int row = 0; row < 4; ++row) {
    *os << (row ? "; " : "");
    for (int column = 0; column < 4; ++column) *os << (column ? " " : "") << m(row, column);
  }
  *os << "]";
}

}  // namespace math

// EXPECT_TRUE(Near(a, b)) reports both values when ApproxEqual(a, b, eps) fails.
template <typename T>
::testing::AssertionResult Near(const T& actual, const T& expected, float eps = 1e-5f) {
  // T can be deduced from one argument alone, so callers may pass the other as a braced list. The
  // failure text below uses the PrintTo overloads above.
  if (math::ApproxEqual(actual, expected, eps)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << ::testing::PrintToString(actual) << " is not within "
                                       << eps << " of " << ::testing::PrintToString(expected);
}
