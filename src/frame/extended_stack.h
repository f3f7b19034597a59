// frame/extended_stack.h: a stack with a capacity that also takes items at its bottom; used by
// the log facade's message buffer. Enumerates from top to bottom. Items are compared with ==
// (for shared objects: the same object).
#pragma once

#include <climits>
#include <cstddef>
#include <functional>
#include <list>
#include <string>
#include <vector>

#include "common/errors.h"

namespace Tidewell::Utils {

template <class T>
class ExtendedStack {
 public:
  using const_iterator = typename std::list<T>::const_iterator;

  // Capacity INT_MAX.
  ExtendedStack() : m_MaxSize(INT_MAX) {}
  // A negative capacity is an ArgumentError; capacity 0 keeps nothing.
  explicit ExtendedStack(int max_size) : m_MaxSize(max_size) {
    if (max_size < 0) {
      throw Common::ArgumentError("the capacity of a stack cannot be negative: " +
                                  std::to_string(max_size));
    }
  }

  int MaxSize() const { return m_MaxSize; }  // the capacity

  // Puts the item on top; over capacity the bottom item is dropped.
  void Push(T item) {
    m_InternalCollection.push_front(std::move(item));
    if (OverCapacity()) m_InternalCollection.pop_back();
  }

  // Puts the item at the bottom; over capacity the top item is dropped.
  void Add(T item) {
    m_InternalCollection.push_back(std::move(item));
    if (OverCapacity()) m_InternalCollection.pop_front();
  }

  // The top item, or a default T (null for pointers) when empty.
  T Peek() const { return m_InternalCollection.empty() ? T{} : m_InternalCollection.front(); }

  // Takes the top item off; an empty stack is an InvalidOperationError.
  T Pop() {
    if (m_InternalCollection.empty()) throw Common::InvalidOperationError("Stack empty.");
    T top = std::move(m_InternalCollection.front());
    m_InternalCollection.pop_front();
    return top;
  }

  // Replaces the top item; an empty stack is an InvalidOperationError.
  void PushOverride(T item) {
    if (m_InternalCollection.empty()) throw Common::InvalidOperationError("Stack empty.");
    m_InternalCollection.front() = std::move(item);
  }

  // Removes the first occurrence (from the top); true when one was removed.
  bool Remove(const T& item) {
    for (auto it = m_InternalCollection.begin(); it != m_InternalCollection.end(); ++it) {
      if (*it == item) {
        m_InternalCollection.erase(it);
        return true;
      }
    }
    return false;
  }

  // Removes every item the predicate accepts, judged on the items as they were before any
  // removal; no predicate clears the stack.
  void RemoweAll(const std::function<bool(const T&)>& predicate = nullptr) {
    if (!predicate) {
      Clear();
      return;
    }
    const std::vector<T> snapshot(m_InternalCollection.begin(), m_InternalCollection.end());
    for (const T& item : snapshot)
      if (predicate(item)) Remove(item);
  }

  void Clear() { m_InternalCollection.clear(); }
  bool Contains(const T& item) const {
    for (const T& i : m_InternalCollection)
      if (i == item) return true;
    return false;
  }
  int Count() const { return static_cast<int>(m_InternalCollection.size()); }
  // The items, top first.
  std::vector<T> ToArray() const {
    return std::vector<T>(m_InternalCollection.begin(), m_InternalCollection.end());
  }

  const_iterator begin() const { return m_InternalCollection.begin(); }  // the top
  const_iterator end() const { return m_InternalCollection.end(); }

 private:
  bool OverCapacity() const {
    return m_InternalCollection.size() > static_cast<std::size_t>(m_MaxSize);
  }

  int m_MaxSize;
  std::list<T> m_InternalCollection;  // front is the top
};

}  // namespace Tidewell::Utils
