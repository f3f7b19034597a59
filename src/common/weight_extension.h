// common/weight_extension.h: weighted random choice. Anything with a weight (a collection
// item, a reward) implements IWeighted; the skin collection and gameplay pick by weight with
// WeightExtension::GetRandomWeight, drawing from the shared generator (common/random.h).
#pragma once

#include <cstdint>
#include <iterator>
#include <memory>
#include <ranges>
#include <type_traits>

#include "common/errors.h"
#include "common/random.h"

namespace Quenby::Common::Extensions {

// Something that takes part in a weighted draw.
class IWeighted {
 public:
  virtual ~IWeighted() = default;
  virtual int Weight() const = 0;  // the relative chance; 0 is never chosen
};

namespace WeightExtension {

namespace detail {
template <class E>
concept PointerLike = requires(const E& e) {
  *e;
  static_cast<bool>(e);
};

// The weight of an item held by value or through a pointer.
template <class E>
std::int64_t WeightOf(const E& item) {
  if constexpr (PointerLike<E>) {
    if (!item) throw Tidewell::Common::ArgumentNullError("item");
    return (*item).Weight();
  } else {
    return item.Weight();
  }
}
}  // namespace detail

// One item, each with probability weight / total weight: r is drawn in [0, total) and the
// weights are subtracted in order until r falls below 0. A total below 1 (no items, or all
// weights 0) has no answer and is an ArgumentError.
template <std::ranges::forward_range R>
std::ranges::range_value_t<R> GetRandomWeight(R&& items) {
  std::int64_t total = 0;
  for (const auto& item : items) total += detail::WeightOf(item);
  if (total < 1) {
    throw Tidewell::Common::ArgumentError(
        "GetRandomWeight: the total weight must be at least 1 to choose an item");
  }
  auto r = static_cast<std::int64_t>(Misc::Random::Below(static_cast<std::uint64_t>(total)));
  for (const auto& item : items) {
    r -= detail::WeightOf(item);
    if (r < 0) return item;
  }
  // r < total means the walk always ends inside the loop; this keeps the compiler content.
  return *std::ranges::begin(items);
}

}  // namespace WeightExtension

}  // namespace Quenby::Common::Extensions
