// common/reactive_collection_extension.h: walking an observable list (rx::ReactiveCollection)
// by index, and visiting every unordered pair of its elements. Systems walk their live
// infos with these.
#pragma once

#include <cstddef>

#include "rx/reactive_collection.h"

namespace Quenby::Common::Extensions {

namespace ReactiveCollectionExtension {

// Calls action(item) in index order, reading the count anew each step, so the action may
// add or remove elements. The action gets a copy of the element.
template <class T, class Action>
void ForEach(const rx::ReactiveCollection<T>& collection, Action&& action) {
  for (std::size_t i = 0; i < collection.Count(); ++i) {
    T item = collection[i];
    action(item);
  }
}

// Calls action(a, b) once for every unordered pair, in the order (0,1), (0,2) .. (0,n-1),
// (1,2) .. (n-2,n-1): the first argument has the lower index. Counts are read anew each
// step; the action gets copies of the elements.
template <class T, class Action>
void ForEachPair(const rx::ReactiveCollection<T>& collection, Action&& action) {
  for (std::size_t i = 0; i < collection.Count(); ++i) {
    for (std::size_t j = i + 1; j < collection.Count(); ++j) {
      T a = collection[i];
      T b = collection[j];
      action(a, b);
    }
  }
}

}  // namespace ReactiveCollectionExtension

}  // namespace Quenby::Common::Extensions
