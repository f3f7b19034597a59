#include "common/random.h"

#include <mutex>
#include <random>
#include <string>

#include "common/errors.h"

namespace Quenby::Common::Misc {

namespace {

// Every draw is derived from the engine's raw 64-bit output by our own mapping: the
// standard distributions differ between libraries, and seeded tests must not.
struct Generator {
  std::mutex mutex;
  std::mt19937_64 engine{std::random_device{}()};
};

Generator& Shared() {
  static Generator generator;
  return generator;
}

std::uint64_t BelowLocked(std::mt19937_64& engine, std::uint64_t bound) {
  // Rejection of the low remainder keeps every result equally likely.
  const std::uint64_t threshold = (0 - bound) % bound;
  for (;;) {
    const std::uint64_t r = engine();
    if (r >= threshold) return r % bound;
  }
}

constexpr std::uint64_t kFloatSteps = std::uint64_t{1} << 24;  // float has 24 bits of mantissa

}  // namespace

void Random::Seed(std::uint64_t seed) {
  auto& g = Shared();
  std::lock_guard lock(g.mutex);
  g.engine.seed(seed);
}

std::uint64_t Random::Below(std::uint64_t bound) {
  if (bound == 0)
    throw Tidewell::Common::ArgumentError("Random::Below: the bound must be positive");
  auto& g = Shared();
  std::lock_guard lock(g.mutex);
  return BelowLocked(g.engine, bound);
}

int Random::Range(int min_inclusive, int max_exclusive) {
  if (max_exclusive <= min_inclusive) {
    throw Tidewell::Common::ArgumentError("Random::Range: the range [" +
                                          std::to_string(min_inclusive) + ", " +
                                          std::to_string(max_exclusive) + ") is empty");
  }
  const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max_exclusive) -
                                               static_cast<std::int64_t>(min_inclusive));
  return static_cast<int>(static_cast<std::int64_t>(min_inclusive) +
                          static_cast<std::int64_t>(Below(span)));
}

float Random::Value() {
  // kFloatSteps + 1 evenly spaced values so that both 0 and 1 can come out.
  return static_cast<float>(static_cast<double>(Below(kFloatSteps + 1)) /
                            static_cast<double>(kFloatSteps));
}

float Random::Range(float min, float max) {
  const double t = Value();
  // This form gives exactly min at t = 0 and exactly max at t = 1.
  return static_cast<float>(static_cast<double>(min) * (1.0 - t) + static_cast<double>(max) * t);
}

}  // namespace Quenby::Common::Misc
