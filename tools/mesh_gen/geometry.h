// mesh_gen/geometry.h: the 3D vectors, rotations and rigid placements the mesh generator
// builds its models with. Metres; right-handed, +y up, a model's front facing +z (the file
// convention of OBJ: the engine's loader mirrors x on the way in).
#pragma once

#include <cmath>

namespace meshgen {

constexpr double kPi = 3.14159265358979323846;

struct V3 {
  double x = 0, y = 0, z = 0;
  V3 operator+(const V3& o) const { return {x + o.x, y + o.y, z + o.z}; }
  V3 operator-(const V3& o) const { return {x - o.x, y - o.y, z - o.z}; }
  V3 operator*(double s) const { return {x * s, y * s, z * s}; }
  V3 operator/(double s) const { return {x / s, y / s, z / s}; }
  V3 operator-() const { return {-x, -y, -z}; }
  V3& operator+=(const V3& o) { return x += o.x, y += o.y, z += o.z, *this; }
};

inline double Dot(const V3& a, const V3& b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline V3 Cross(const V3& a, const V3& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline double Length(const V3& a) {
  return std::sqrt(Dot(a, a));
}
inline V3 Normalize(const V3& a) {
  const double l = Length(a);
  return l > 1e-12 ? a / l : V3{0, 1, 0};
}
inline V3 Lerp(const V3& a, const V3& b, double t) {
  return a + (b - a) * t;
}
inline V3 Mul(const V3& a, const V3& b) {
  return {a.x * b.x, a.y * b.y, a.z * b.z};
}

// A rotation as three columns: the images of x, y and z.
struct M3 {
  V3 cx{1, 0, 0}, cy{0, 1, 0}, cz{0, 0, 1};
  V3 operator*(const V3& v) const { return cx * v.x + cy * v.y + cz * v.z; }
  M3 operator*(const M3& o) const { return {*this * o.cx, *this * o.cy, *this * o.cz}; }
  M3 Transposed() const { return {{cx.x, cy.x, cz.x}, {cx.y, cy.y, cz.y}, {cx.z, cy.z, cz.z}}; }
};

// Rotations by degrees about the axes, counter-clockwise looking down the axis.
M3 RotX(double degrees);
M3 RotY(double degrees);
M3 RotZ(double degrees);
// The rotation taking +y onto `dir` by the shortest turn.
M3 AlignY(const V3& dir);

// A rigid placement: rotate, then move.
struct Xform {
  M3 r;
  V3 t;
  V3 Point(const V3& p) const { return r * p + t; }
  V3 Dir(const V3& d) const { return r * d; }
  V3 InversePoint(const V3& p) const { return r.Transposed() * (p - t); }
  Xform operator*(const Xform& o) const { return {r * o.r, r * o.t + t}; }
};

inline Xform At(V3 t) {
  return {M3{}, t};
}
inline Xform At(V3 t, M3 r) {
  return {r, t};
}

}  // namespace meshgen
