// common/vector_extensions.h: small operations on 2-D and 3-D vectors used by movement,
// shooting and the camera: tolerant equality, random values in a range, and flattening to
// the horizontal plane.
#pragma once

#include "math/vector2.h"
#include "math/vector3.h"

namespace Quenby::Common::Extensions {

namespace Vector2Extension {

// A random float between range.x and range.y, both ends included (shared generator).
float RandomInRange(math::Vector2 range);

// True when both coordinate differences are at most sigma.
bool ApproxEq(math::Vector2 a, math::Vector2 b, float sigma);

}  // namespace Vector2Extension

namespace Vector3Extension {

// True when all three coordinate differences are at most sigma.
bool ApproxEq(math::Vector3 a, math::Vector3 b, float sigma = 0.001f);

// (x, z) as a 2-D vector: the position on the ground plane.
constexpr math::Vector2 GetXZ(math::Vector3 v) {
  return {v.x, v.z};
}
// (x, 0, z): the vector flattened onto the ground plane.
constexpr math::Vector3 GetX0Z(math::Vector3 v) {
  return {v.x, 0.0f, v.z};
}
// (x, y, 0): the vector flattened onto the screen plane.
constexpr math::Vector3 GetXY0(math::Vector3 v) {
  return {v.x, v.y, 0.0f};
}

}  // namespace Vector3Extension

}  // namespace Quenby::Common::Extensions
