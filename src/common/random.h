// common/random.h: the one random source of the game's code. Random choice, weighted choice,
// shuffles and random strings all draw from this process-wide generator, so a test that
// seeds it gets the same draws on every run and every standard library.
#pragma once

#include <cstdint>

namespace Quenby::Common::Misc {

class Random {
 public:
  Random() = delete;

  // Restarts the sequence from `seed`; until the first call the seed comes from the device.
  static void Seed(std::uint64_t seed);

  // A uniform integer in [min_inclusive, max_exclusive); an empty range is an ArgumentError.
  static int Range(int min_inclusive, int max_exclusive);
  // A uniform float between min and max, both ends included.
  static float Range(float min, float max);
  // A uniform float in [0, 1], both ends included.
  static float Value();
  // A uniform integer in [0, bound); a bound of 0 is an ArgumentError.
  static std::uint64_t Below(std::uint64_t bound);
};

}  // namespace Quenby::Common::Misc
