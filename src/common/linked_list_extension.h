// common/linked_list_extension.h: random choice and iteration over linked lists
// (std::list). Random draws come from the shared generator (common/random.h); failures are
// logged as warnings on the engine log.
#pragma once

#include <algorithm>
#include <concepts>
#include <cstddef>
#include <iterator>
#include <list>
#include <optional>
#include <vector>

#include "common/errors.h"
#include "common/list_extension.h"
#include "common/random.h"
#include "logging/log.h"

namespace Quenby::Common::Extensions {

namespace ILinkedListExtension {

// The warning logged when the walk ends before the chosen position.
inline constexpr const char* kWalkEndedWarning = "Couldn't get random element.'";

// The message of the error raised when a list changes while it is walked.
inline constexpr const char* kModifiedError =
    "Collection was modified; enumeration operation may not execute.";

namespace detail {
// The node at a random position, or end() (with the warning logged) when there is none.
template <class T, class A>
typename std::list<T, A>::iterator RandomNode(std::list<T, A>& list) {
  if (list.empty()) {
    logging::LogWarning(IListExtension::kEmptyCollectionWarning);
    return list.end();
  }
  const auto position = Misc::Random::Below(list.size());
  auto it = list.begin();
  for (std::uint64_t i = 0; i < position; ++i) {
    if (it == list.end()) break;
    ++it;
  }
  if (it == list.end()) logging::LogWarning(kWalkEndedWarning);
  return it;
}
}  // namespace detail

// The element at a random position; an empty list logs a warning and gives nothing.
template <class T, class A>
std::optional<T> RandomElement(std::list<T, A>& list) {
  auto it = detail::RandomNode(list);
  if (it == list.end()) return std::nullopt;
  return *it;
}

// As RandomElement, then removes the first node holding that value.
template <class T, class A>
std::optional<T> GetRandomAndRemove(std::list<T, A>& list) {
  auto it = detail::RandomNode(list);
  if (it == list.end()) return std::nullopt;
  std::optional<T> item(*it);
  if constexpr (std::equality_comparable<T>) it = std::find(list.begin(), list.end(), *item);
  list.erase(it);
  return item;
}

// Calls action(item) front to back. The action gets a copy taken before the walk, so it can
// never be left holding a freed node; adding or removing elements during the walk is an
// InvalidOperationError.
template <class T, class A, class Action>
void ForEach(const std::list<T, A>& list, Action&& action) {
  const std::vector<T> snapshot(list.begin(), list.end());
  for (const T& item : snapshot) {
    action(item);
    if (list.size() != snapshot.size())
      throw Tidewell::Common::InvalidOperationError(kModifiedError);
  }
}

}  // namespace ILinkedListExtension

}  // namespace Quenby::Common::Extensions
