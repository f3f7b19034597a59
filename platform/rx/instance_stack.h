// rx/instance_stack.h: "the current one" of a kind of object (the main clock, the main
// scheduler, the engine, the physics world, the render system): the newest one still alive.
// Each instance adds itself when it starts and removes itself when it ends, in any order;
// removing one that is not the newest leaves the newest current, and removing the newest makes
// the newest of the others current. Nothing here ever points at an instance that ended.
// Main thread only, like everything else.
#pragma once

#include <algorithm>
#include <vector>

namespace rx {

template <class T>
class InstanceStack {
 public:
  void Push(T* instance) {
    if (instance) instances_.push_back(instance);
  }
  // Removes the newest entry of `instance`; an instance that is not there changes nothing.
  void Remove(const T* instance) {
    auto it = std::find(instances_.rbegin(), instances_.rend(), instance);
    if (it != instances_.rend()) instances_.erase(std::next(it).base());
  }
  T* Top() const { return instances_.empty() ? nullptr : instances_.back(); }  // or null
  bool Contains(const T* instance) const {
    return std::find(instances_.begin(), instances_.end(), instance) != instances_.end();
  }
  std::size_t Size() const { return instances_.size(); }
  // Every live instance, oldest first.
  const std::vector<T*>& All() const { return instances_; }

 private:
  std::vector<T*> instances_;
};

}  // namespace rx
