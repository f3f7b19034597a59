// frame/event_params.h: the arguments of a broadcaster event: a read-only list of values of
// any type, with typed reads and a read cursor. Copies share the list but each has its own
// cursor, so one listener reading with Next() does not move another's.
#pragma once

#include <any>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace Tidewell::Utils {

class EventParams {
 public:
  using const_iterator = std::vector<std::any>::const_iterator;

  // No list at all: what an event without arguments carries; reads as empty.
  EventParams() = default;
  // Wraps the arguments; cursor at 0.
  explicit EventParams(std::vector<std::any> args);

  // The arguments given, in order; text literals are stored as std::string.
  template <class... Args>
  static EventParams Of(Args&&... args) {
    std::vector<std::any> list;
    list.reserve(sizeof...(Args));
    (list.push_back(Stored(std::forward<Args>(args))), ...);
    return EventParams(std::move(list));
  }

  // A value with an empty list.
  static const EventParams Empty;

  // The argument at `index`; outside the list throws std::out_of_range.
  const std::any& operator[](int index) const;

  // The list itself (empty for the argument-less value).
  explicit operator std::vector<std::any>() const {
    return m_Args ? *m_Args : std::vector<std::any>();
  }

  std::size_t Count() const { return m_Args ? m_Args->size() : 0; }    // number of arguments
  std::uint32_t CurrentPosition() const { return m_CurrentPosition; }  // the cursor of Next

  // The argument at `index` if it holds exactly a T, else a default T. An index past the end
  // logs "Index is <index> but args count is <count>" at error level and yields a default T.
  template <class T>
  T ElementAt(std::uint32_t index) const {
    if (index >= Count()) {
      LogIndexError(index);
      return T{};
    }
    if (const T* value = std::any_cast<T>(&(*m_Args)[index])) return *value;
    return T{};
  }

  // ElementAt(cursor), then the cursor moves on by one whatever the argument was.
  template <class T>
  T Next() {
    T value = ElementAt<T>(m_CurrentPosition);
    ++m_CurrentPosition;
    return value;
  }

  // The first argument that holds a T, or a default T.
  template <class T>
  T FirstOf() const {
    for (const auto& arg : *this)
      if (const T* value = std::any_cast<T>(&arg)) return *value;
    return T{};
  }

  const_iterator begin() const;
  const_iterator end() const;

 private:
  template <class A>
  static std::any Stored(A&& arg) {
    using D = std::decay_t<A>;
    if constexpr (std::is_same_v<D, const char*> || std::is_same_v<D, char*>) {
      return std::any(std::string(arg));
    } else {
      return std::any(D(std::forward<A>(arg)));
    }
  }
  void LogIndexError(std::uint32_t index) const;

  std::shared_ptr<const std::vector<std::any>> m_Args;  // null: no list
  std::uint32_t m_CurrentPosition = 0;
};

}  // namespace Tidewell::Utils
