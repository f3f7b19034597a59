#include "common/int_extension.h"

#include <cstdint>
#include <string>

#include "common/errors.h"
#include "common/random.h"

namespace Quenby::Common::Extensions::IntExtension {

int RandomInRange(int max) {
  if (max < 0) {
    throw Tidewell::Common::ArgumentError("RandomInRange: max must not be negative, got " +
                                          std::to_string(max));
  }
  // [0, max] holds max + 1 values; counted in 64 bits so that max = INT_MAX works.
  return static_cast<int>(Misc::Random::Below(static_cast<std::uint64_t>(max) + 1));
}

}  // namespace Quenby::Common::Extensions::IntExtension
