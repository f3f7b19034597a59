#include "common/bool_extension.h"

#include <algorithm>
#include <cmath>

#include "common/random.h"

namespace Quenby::Common::Extensions::BoolExtension {

bool RandomBool(float probability) {
  if (std::isnan(probability)) return false;
  const float p = std::clamp(probability, 0.0f, 1.0f);
  // The draw can be exactly 0, which "p >= draw" alone would count as a hit for p = 0.
  if (p <= 0.0f) return false;
  return p >= Misc::Random::Value();
}

}  // namespace Quenby::Common::Extensions::BoolExtension
