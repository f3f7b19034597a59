// art_common/vec.h: the small vectors of the picture generators: 2D for shapes (pixels, y
// down) and 3D for shading (normals, lights).
#pragma once

#include <cmath>

namespace art {

struct Vec2 {
  float x = 0, y = 0;
  Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  Vec2 operator*(float s) const { return {x * s, y * s}; }
  Vec2 operator-() const { return {-x, -y}; }
};

inline float Dot(Vec2 a, Vec2 b) {
  return a.x * b.x + a.y * b.y;
}
inline float Cross(Vec2 a, Vec2 b) {
  return a.x * b.y - a.y * b.x;
}
inline float Length(Vec2 a) {
  return std::sqrt(Dot(a, a));
}
inline Vec2 Rotate(Vec2 v, float radians) {
  const float c = std::cos(radians), s = std::sin(radians);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

struct Vec3 {
  float x = 0, y = 0, z = 0;
};

inline float Dot(Vec3 a, Vec3 b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline Vec3 Normalize(Vec3 a) {
  const float l = std::sqrt(Dot(a, a));
  return l > 0 ? Vec3{a.x / l, a.y / l, a.z / l} : Vec3{0, 1, 0};
}

constexpr float kPi = 3.14159265358979323846f;

}  // namespace art
