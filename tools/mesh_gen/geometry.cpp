#include "mesh_gen/geometry.h"

namespace meshgen {
namespace {
double Rad(double degrees) {
  return degrees * kPi / 180.0;
}
}  // namespace

M3 RotX(double degrees) {
  const double c = std::cos(Rad(degrees)), s = std::sin(Rad(degrees));
  return {{1, 0, 0}, {0, c, s}, {0, -s, c}};
}

M3 RotY(double degrees) {
  const double c = std::cos(Rad(degrees)), s = std::sin(Rad(degrees));
  return {{c, 0, -s}, {0, 1, 0}, {s, 0, c}};
}

M3 RotZ(double degrees) {
  const double c = std::cos(Rad(degrees)), s = std::sin(Rad(degrees));
  return {{c, s, 0}, {-s, c, 0}, {0, 0, 1}};
}

M3 AlignY(const V3& dir) {
  const V3 y = Normalize(dir);
  // Any x perpendicular to y, preferring the world's x so aligned parts do not twist.
  V3 x = Cross(y, V3{0, 0, 1});
  if (Length(x) < 1e-6) x = Cross(V3{1, 0, 0}, y);
  x = Normalize(x);
  const V3 z = Cross(x, y);
  return {x, y, z};
}

}  // namespace meshgen
