// common/list_extension.h: random choice and iteration over index-based lists
// (std::vector, std::deque). Gameplay and the GUI pick, shuffle and walk lists with these;
// random draws come from the shared generator (common/random.h).
#pragma once

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <utility>

#include "common/random.h"
#include "logging/log.h"

namespace Quenby::Common::Extensions {

namespace IListExtension {

// The warning logged when a random element is asked of an empty collection.
inline constexpr const char* kEmptyCollectionWarning =
    "Trying to get random from empty collection!";

// The element at a random index in [0, count); an empty list is a std::out_of_range error.
template <class L>
decltype(auto) RandomElement(L& list) {
  if (list.size() == 0) throw std::out_of_range("RandomElement: the list is empty");
  return list[static_cast<std::size_t>(Misc::Random::Below(list.size()))];
}

// Removes and returns the element at a random index; an empty list logs a warning and
// gives nothing.
template <class L>
std::optional<typename L::value_type> GetRandomAndRemove(L& list) {
  if (list.size() == 0) {
    logging::LogWarning(kEmptyCollectionWarning);
    return std::nullopt;
  }
  const auto index = static_cast<std::ptrdiff_t>(Misc::Random::Below(list.size()));
  std::optional<typename L::value_type> item(std::move(list[static_cast<std::size_t>(index)]));
  list.erase(list.begin() + index);
  return item;
}

// Shuffles in place: for i from 0 to count - 2, swaps element i with a random j in [i, count).
template <class L>
void Shuffle(L& list) {
  using std::swap;
  const std::size_t count = list.size();
  for (std::size_t i = 0; i + 1 < count; ++i) {
    const std::size_t j = i + static_cast<std::size_t>(Misc::Random::Below(count - i));
    swap(list[i], list[j]);
  }
}

// Calls action(item, index) for index 0 .. count - 1, reading the count anew each step, so
// the action may add or remove elements. The item is a reference into the list: an action
// that changes the list must not use its item afterwards.
template <class L, class Action>
void For(L& list, Action&& action) {
  for (std::size_t i = 0; i < list.size(); ++i) action(list[i], static_cast<int>(i));
}

// As For, without the index.
template <class L, class Action>
void ForEach(L& list, Action&& action) {
  for (std::size_t i = 0; i < list.size(); ++i) action(list[i]);
}

// Element 0; an empty list is a std::out_of_range error.
template <class L>
decltype(auto) GetFirst(L& list) {
  if (list.size() == 0) throw std::out_of_range("GetFirst: the list is empty");
  return list[0];
}

// Element count - 1; an empty list is a std::out_of_range error.
template <class L>
decltype(auto) GetLast(L& list) {
  if (list.size() == 0) throw std::out_of_range("GetLast: the list is empty");
  return list[list.size() - 1];
}

}  // namespace IListExtension

}  // namespace Quenby::Common::Extensions
