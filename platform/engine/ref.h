// engine/ref.h: handles to engine-owned objects and components.
// A handle tests false once its target has been freed (destroyed objects are freed at the
// end of the frame); it never dangles. Plain pointers never outlive the call that got them.
#pragma once

#include <cstddef>
#include <memory>
#include <type_traits>

namespace engine {

class Object;

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : target_(target) {  // NOLINT: handles convert from pointers on purpose
    if (target_) alive_ = target_->LifeFlag();
  }
  template <class U>
  requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(other.Get()) {}

  // The target, or null once it has been freed.
  T* Get() const { return (alive_ && *alive_) ? target_ : nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }

  friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }

 private:
  T* target_ = nullptr;
  std::shared_ptr<bool> alive_;
};

// A handle of the type the pointer points to.
template <class T>
Ref<T> MakeRef(T* target) {
  return Ref<T>(target);
}

}  // namespace engine
