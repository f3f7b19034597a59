// common/serializable_vector.h: plain vector records for data that is stored or sent as
// named fields (x, y, z), converted to the math vectors where they are used.
#pragma once

#include "math/vector2.h"
#include "math/vector3.h"

namespace Quenby::Common::Misc {

struct SerializableVector2 {
  float x = 0.0f;
  float y = 0.0f;

  // The same values as a math vector.
  constexpr math::Vector2 ToVector2() const { return {x, y}; }
};

struct SerializableVector3 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;

  // The same values as a math vector.
  constexpr math::Vector3 ToVector3() const { return {x, y, z}; }
};

}  // namespace Quenby::Common::Misc
