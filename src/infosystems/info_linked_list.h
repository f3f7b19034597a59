// infosystems/info_linked_list.h: the doubly linked lists the info registry keeps per info
// type, the node each info owns to be listed by, and the typed view systems iterate.
// Owned by the info registry (Infos); infos hold their node, systems and game code read the
// lists through InfoList<T>. Nodes live inside the infos, so listing and unlisting allocate
// nothing and unlisting costs constant time whatever the length of the list.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>

namespace Quenby::Common::InfoSystems::InfoImplementation {
template <class... T>
class BaseInfoCore;
}

namespace Quenby::Common::InfoSystems::SystemImplementation {

class InfoLinkedList;

// The place of one info in one list. An info owns its node; a node is in at most one list.
class InfoNode {
 public:
  InfoNode() = default;
  ~InfoNode();  // unlinks itself, so a freed info never stays listed
  InfoNode(const InfoNode&) = delete;
  InfoNode& operator=(const InfoNode&) = delete;

  // The listed info; null while the node is in no list.
  InfoImplementation::BaseInfoCore<>* Value() const { return value_; }
  // The list the node is in, or null.
  const InfoLinkedList* List() const { return list_; }
  InfoNode* Next() const { return next_; }          // null at the end of the list
  InfoNode* Previous() const { return previous_; }  // null at the start of the list

 private:
  friend class InfoLinkedList;
  InfoImplementation::BaseInfoCore<>* value_ = nullptr;
  InfoLinkedList* list_ = nullptr;
  InfoNode* previous_ = nullptr;
  InfoNode* next_ = nullptr;
};

// An ordered list of infos, in the order they were added. Iterating while the list changes
// fails with InvalidOperationError at the next step, never by reading a stale node.
class InfoLinkedList {
 public:
  class Iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = InfoImplementation::BaseInfoCore<>;
    using difference_type = std::ptrdiff_t;
    using pointer = value_type*;
    using reference = value_type&;

    Iterator() = default;
    reference operator*() const { return *node_->value_; }
    pointer operator->() const { return node_->value_; }
    Iterator& operator++();  // throws InvalidOperationError when the list changed meanwhile
    Iterator operator++(int) {
      Iterator before = *this;
      ++*this;
      return before;
    }
    friend bool operator==(const Iterator& a, const Iterator& b) { return a.node_ == b.node_; }

   private:
    friend class InfoLinkedList;
    Iterator(const InfoLinkedList* list, const InfoNode* node)
        : list_(list), node_(node), version_(list ? list->version_ : 0) {}
    const InfoLinkedList* list_ = nullptr;
    const InfoNode* node_ = nullptr;
    std::uint64_t version_ = 0;
  };

  InfoLinkedList() = default;
  ~InfoLinkedList();  // unlinks every node still listed
  InfoLinkedList(const InfoLinkedList&) = delete;
  InfoLinkedList& operator=(const InfoLinkedList&) = delete;

  std::size_t Count() const { return count_; }
  bool Empty() const { return count_ == 0; }
  InfoNode* First() const { return first_; }
  InfoNode* Last() const { return last_; }

  // Links `node` at the end, holding `value`. A node already in a list: InvalidOperationError.
  void AddLast(InfoNode& node, InfoImplementation::BaseInfoCore<>& value);
  // Unlinks `node`. A node that is not in this list: InvalidOperationError, nothing changes.
  void Remove(InfoNode& node);

  Iterator begin() const { return Iterator(this, first_); }
  Iterator end() const { return Iterator(this, nullptr); }

 private:
  InfoNode* first_ = nullptr;
  InfoNode* last_ = nullptr;
  std::size_t count_ = 0;
  std::uint64_t version_ = 0;  // changes with every add and remove
};

// A typed, non-owning view of a registry list whose infos are all T (or derive from T).
// Cheap to copy; it reads the live list, so it sees later additions and removals. A default
// view is empty.
template <class T>
class InfoList {
 public:
  class Iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = T;
    using difference_type = std::ptrdiff_t;
    using pointer = T*;
    using reference = T&;

    Iterator() = default;
    explicit Iterator(InfoLinkedList::Iterator raw) : raw_(raw) {}
    reference operator*() const { return static_cast<T&>(*raw_); }
    pointer operator->() const { return &**this; }
    Iterator& operator++() {
      ++raw_;
      return *this;
    }
    Iterator operator++(int) {
      Iterator before = *this;
      ++raw_;
      return before;
    }
    friend bool operator==(const Iterator& a, const Iterator& b) { return a.raw_ == b.raw_; }

   private:
    InfoLinkedList::Iterator raw_;
  };

  InfoList() = default;
  explicit InfoList(const InfoLinkedList* list) : list_(list) {}

  std::size_t Count() const { return list_ ? list_->Count() : 0; }
  bool Empty() const { return Count() == 0; }
  // The first / last info, or null when the list is empty.
  T* First() const { return Empty() ? nullptr : static_cast<T*>(list_->First()->Value()); }
  T* Last() const { return Empty() ? nullptr : static_cast<T*>(list_->Last()->Value()); }
  // The underlying registry list (null for a default view).
  const InfoLinkedList* Linked() const { return list_; }

  Iterator begin() const { return list_ ? Iterator(list_->begin()) : Iterator(); }
  Iterator end() const { return list_ ? Iterator(list_->end()) : Iterator(); }

 private:
  const InfoLinkedList* list_ = nullptr;
};

}  // namespace Quenby::Common::InfoSystems::SystemImplementation
