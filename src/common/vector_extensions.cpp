/*
 * Draws random floats from a range and compares vectors within a tolerance, one coordinate at a
 * time, not by distance.
 */
#include "common/vector_extensions.h"

#include <cmath>

#include "common/random.h"

namespace Quenby::Common::Extensions {

float Vector2Extension::RandomInRange(math::Vector2 range) {
  return Misc::Random::Range(range.x, range.y);
}

bool Vector2Extension::ApproxEq(math::Vector2 a, math::Vector2 b, float sigma) {
  // The bound is inclusive, and a NaN coordinate makes the result false.
  return std::fabs(a.x - b.x) <= sigma && std::fabs(a.y - b.y) <= sigma;
}

bool Vector3Extension::ApproxEq(math::Vector3 a, math::Vector3 b, float sigma) {
  return std::fabs(a.x - b.x) <= sigma && std::fabs(a.y - b.y) <= sigma &&
         std::fabs(a.z - b.z) <= sigma;
}

}  // namespace Quenby::Common::Extensions
