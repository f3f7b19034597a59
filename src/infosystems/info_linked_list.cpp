/*
 * Links infos through nodes, so adding and removing only rewire pointers. Both also step version_,
 * which an iterator compares with its own copy before it advances.
 */
#include "infosystems/info_linked_list.h"

#include "common/errors.h"

namespace Quenby::Common::InfoSystems::SystemImplementation {

using Tidewell::Common::InvalidOperationError;

InfoNode::~InfoNode() {
  // list_ is null once the list itself is gone, so node and list may be destroyed in either order.
  if (list_) list_->Remove(*this);
}

InfoLinkedList::Iterator& InfoLinkedList::Iterator::operator++() {
  // Checked before next_ is read: a removed node has a null next_, which would end the loop early
  // as if the list were finished.
  if (list_->version_ != version_)
    throw InvalidOperationError("Collection was modified; enumeration operation may not execute.");
  node_ = node_->next_;
  return *this;
}

InfoLinkedList::~InfoLinkedList() {
  for (InfoNode* node = first_; node;) {
    InfoNode* next = node->next_;
    node->value_ = nullptr;
    node->list_ = nullptr;
    node->previous_ = node->next_ = nullptr;
    node = next;
  }
}

void InfoLinkedList::AddLast(InfoNode& node, InfoImplementation::BaseInfoCore<>& value) {
  if (node.list_) throw InvalidOperationError("The info node already belongs to a list of infos.");
  node.value_ = &value;
  node.list_ = this;
  node.previous_ = last_;
  node.next_ = nullptr;
  if (last_) {
    last_->next_ = &node;
  } else {
    first_ = &node;
  }
  last_ = &node;
  ++count_;
  ++version_;
}

void InfoLinkedList::Remove(InfoNode& node) {
  if (node.list_ != this)
    throw InvalidOperationError("The info node does not belong to this list of infos.");
  // Removing the only node takes both else branches, leaving first_ and last_ null.
  if (node.previous_) {
    node.previous_->next_ = node.next_;
  } else {
    first_ = node.next_;
  }
  if (node.next_) {
    node.next_->previous_ = node.previous_;
  } else {
    last_ = node.previous_;
  }
  node.value_ = nullptr;
  node.list_ = nullptr;
  node.previous_ = node.next_ = nullptr;
  --count_;
  ++version_;
}

}  // namespace Quenby::Common::InfoSystems::SystemImplementation
