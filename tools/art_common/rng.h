// art_common/rng.h: the generators' own random numbers (PCG32), so the same seed gives the
// same content on every machine and standard library.
#pragma once

#include <cstdint>

namespace art {

class Rng {
 public:
  explicit Rng(std::uint64_t seed) { Next(), state_ += seed, Next(); }
  std::uint32_t Next() {
    const std::uint64_t old = state_;
    state_ = old * 6364136223846793005ull + 1442695040888963407ull;
    const auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rot = static_cast<std::uint32_t>(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
  }
  // Uniform in [0, 1).
  float Unit() { return static_cast<float>(Next() >> 8) * (1.0f / 16777216.0f); }
  float Range(float lo, float hi) { return lo + (hi - lo) * Unit(); }
  int Int(int lo, int hi_inclusive) {
    return lo + static_cast<int>(Next() % static_cast<std::uint32_t>(hi_inclusive - lo + 1));
  }

 private:
  std::uint64_t state_ = 0x853c49e6748fea9bull;
};

}  // namespace art
