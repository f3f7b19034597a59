// render/ray.h: a half-line from an origin along a unit direction. Cameras make them from
// screen points; physics ray casts and gameplay aiming consume them.
#pragma once

#include "math/vector3.h"

namespace render {

struct Ray {
  math::Vector3 origin;                       // where the ray starts
  math::Vector3 direction{0.0f, 0.0f, 1.0f};  // unit length

  Ray() = default;
  // A ray from origin along dir; dir is normalised.
  Ray(math::Vector3 origin_point, math::Vector3 dir)
      : origin(origin_point), direction(dir.Normalized()) {}

  // The point at distance along the ray.
  math::Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace render
