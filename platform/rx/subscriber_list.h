// rx/subscriber_list.h: the observer list shared by subjects, properties and commands.
// A notification iterates the list as it was when it began: observers added during it are
// not called, observers removed during it are still called this time.
#pragma once

#include <memory>
#include <vector>

#include "rx/disposable.h"
#include "rx/observer.h"

namespace rx::detail {

template <class T>
class SubscriberList {
 public:
  using Node = std::shared_ptr<Observer<T>>;
  using List = std::vector<Node>;

  Node Add(Observer<T> observer) {
    auto node = std::make_shared<Observer<T>>(std::move(observer));
    Mutable().push_back(node);
    return node;
  }

  void Remove(const Node& node) {
    if (!list_) return;
    auto& list = Mutable();
    for (auto it = list.begin(); it != list.end(); ++it) {
      if (*it == node) {
        list.erase(it);
        return;
      }
    }
  }

  // The list at this moment; it stays unchanged while the caller iterates it.
  std::shared_ptr<const List> Snapshot() const { return list_; }

  bool Empty() const { return !list_ || list_->empty(); }
  std::size_t Size() const { return list_ ? list_->size() : 0; }
  void Clear() { list_.reset(); }

  template <class F>
  void ForEach(F&& f) const {
    auto snapshot = list_;
    if (!snapshot) return;
    for (const auto& node : *snapshot) f(*node);
  }

  // A disposable that removes `node` from the list owned by `owner`, if it still lives.
  template <class Owner>
  static Disposable Unsubscriber(const std::shared_ptr<Owner>& owner, Node node,
                                 SubscriberList Owner::*member) {
    // Both weak: the handle must not keep the observer (and whatever it captures) alive.
    std::weak_ptr<Owner> weak_owner = owner;
    std::weak_ptr<Observer<T>> weak_node = node;
    return Disposable([weak_owner, weak_node, member] {
      auto o = weak_owner.lock();
      auto n = weak_node.lock();
      if (o && n) ((*o).*member).Remove(n);
    });
  }

 private:
  // Copy on write: a snapshot being iterated is never changed under its reader.
  List& Mutable() {
    if (!list_) {
      list_ = std::make_shared<List>();
    } else if (list_.use_count() > 1) {
      list_ = std::make_shared<List>(*list_);
    }
    return *list_;
  }

  std::shared_ptr<List> list_;
};

}  // namespace rx::detail
