// assets/fields.h: the field binder a component or record type fills in its static
// Describe(Fields<T>&) to name the members a template or configuration file may set.
// Being a static member, Describe can bind private members:
//   static void Describe(assets::Fields<Mover>& f) {
//     f.Add("speed", &Mover::speed_).Add("target", &Mover::target_);
//   }
// The registry (assets/registry.h) calls Describe once when the type is registered.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "assets/field_type.h"

namespace assets {

// One bound member.
struct FieldInfo {
  std::string name;                    // the key in the JSON "fields" object
  const TypeDesc* type = nullptr;      // how its value is read
  std::function<void*(void*)> access;  // the member inside an object of the described type
};

template <class T>
class Fields {
 public:
  explicit Fields(std::vector<FieldInfo>& out) : out_(&out) {}

  // Binds a member of T (or of a base of T) under `name`; a name can be bound once.
  template <class M, class C>
  requires std::is_base_of_v<C, T> Fields& Add(std::string name, M C::*member) {
    static_assert(!std::is_const_v<M>, "a const member cannot be bound");
    for (const auto& f : *out_)
      if (f.name == name) throw std::logic_error("assets: field \"" + name + "\" bound twice");
    out_->push_back({std::move(name), &TypeOf<M>(), [member](void* object) -> void* {
                       return &(static_cast<T*>(object)->*member);
                     }});
    return *this;
  }

 private:
  std::vector<FieldInfo>* out_;
};

}  // namespace assets
