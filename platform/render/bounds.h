// render/bounds.h: axis-aligned boxes around meshes and renderers, for view culling and for
// code that asks where a renderer is (renderer bounds, particle extents).
#pragma once

#include "math/matrix4x4.h"
#include "math/vector3.h"

namespace render {

struct Bounds {
  math::Vector3 center;   // middle of the box
  math::Vector3 extents;  // half the size along each axis; never negative

  // The box spanning min to max.
  static Bounds FromMinMax(math::Vector3 min, math::Vector3 max) {
    return {(min + max) * 0.5f, (max - min) * 0.5f};
  }

  math::Vector3 Min() const { return center - extents; }  // smallest corner
  math::Vector3 Max() const { return center + extents; }  // largest corner
  math::Vector3 Size() const { return extents * 2.0f; }   // full size along each axis

  // Grows the box so that it contains point.
  void Encapsulate(math::Vector3 point);
  // Grows the box so that it contains other.
  void Encapsulate(const Bounds& other);
  // True when point lies inside or on the box.
  bool Contains(math::Vector3 point) const;
  // The box around this one after transforming it by matrix (an affine transform).
  Bounds Transformed(const math::Matrix4x4& matrix) const;
};

}  // namespace render
