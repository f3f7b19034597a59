// assets/registry.h: the component registry. It maps the type names written in templates and
// configuration files to C++ types: component types (made by a factory, fields bound by
// their Describe), records (plain structs for nested values and configuration assets) and
// enums (by value name). Game and engine modules register their types at startup, usually
// in Registry::Main(); the loader looks them up.
//   assets::Registry::Main().RegisterComponent<Mover>("Mover");
//   assets::Registry::Main().RegisterRecord<CoreConfig>("CoreConfig");
//   assets::Registry::Main().RegisterEnum<Quality>({{"Low", Quality::Low}, {"High",
//   Quality::High}});
// Registering a name again for the same type replaces the entry (templates loaded before keep
// the old one); a name already taken by another type is refused with std::logic_error.
// Main-thread only, like the rest of the module.
#pragma once

#include <concepts>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "assets/field_type.h"
#include "assets/fields.h"
#include "assets/record_check.h"
#include "engine/behaviour.h"
#include "engine/component.h"

namespace assets {

// A component made and owned through its base, with the address of its registered type.
struct MadeComponent {
  std::unique_ptr<engine::Component> component;
  void* self = nullptr;  // the same object as the registered type, for field access
};

struct ComponentType {
  std::string name;                     // as written in "type"
  std::type_index type = typeid(void);  // the C++ type
  std::vector<FieldInfo> fields;        // from Describe, in binding order
  Probe probe = nullptr;                // see field_type.h
  bool is_behaviour = false;            // may be written with "enabled": false
  std::function<MadeComponent()> make;  // a new instance, not yet attached

  const FieldInfo* FindField(std::string_view field_name) const;  // null when not bound
};

struct RecordType {
  std::string name;                     // as written in "type" of configuration files
  std::type_index type = typeid(void);  // the C++ type
  std::vector<FieldInfo> fields;        // from Describe, in binding order
  Probe probe = nullptr;                // see field_type.h
  // A new default-constructed instance, as its own type (for configuration assets).
  std::function<std::shared_ptr<void>()> make;
  // The type's optional static Check(const R&, const RecordCheck&), run on every record
  // loaded from a configuration file of this type; empty when it has none.
  std::function<void(const void* record, const RecordCheck& check)> check;

  const FieldInfo* FindField(std::string_view field_name) const;  // null when not bound
};

struct EnumType {
  std::string name;                                          // for messages
  std::type_index type = typeid(void);                       // the C++ enum
  std::vector<std::pair<std::string, std::int64_t>> values;  // in registration order
};

class Registry {
 public:
  Registry() = default;  // empty; tests and tools may keep their own
  Registry(const Registry&) = delete;
  Registry& operator=(const Registry&) = delete;

  static Registry& Main();  // the process-wide registry the main database reads

  // A default-constructed component type.
  template <class T>
  const ComponentType& RegisterComponent(std::string name) {
    static_assert(std::is_default_constructible_v<T>,
                  "give RegisterComponent a factory for types without a default constructor");
    return RegisterComponent<T>(std::move(name), [] { return std::make_unique<T>(); });
  }

  // A component type made by `factory`, which returns std::unique_ptr<T>.
  template <class T, class Factory>
  requires std::is_invocable_r_v<std::unique_ptr<T>, Factory&> const ComponentType&
  RegisterComponent(std::string name, Factory factory) {
    static_assert(std::is_base_of_v<engine::Component, T>);
    auto type = std::make_shared<ComponentType>();
    type->name = std::move(name);
    type->type = typeid(T);
    type->probe = &ProbeAs<T>;
    type->is_behaviour = std::is_base_of_v<engine::Behaviour, T>;
    type->make = [factory = std::move(factory)]() mutable {
      std::unique_ptr<T> made = factory();
      MadeComponent out;
      out.self = made.get();
      out.component = std::move(made);
      return out;
    };
    if constexpr (detail::Described<T>) {
      Fields<T> binder(type->fields);
      T::Describe(binder);
    }
    return Add(std::move(type));
  }

  // A record: a default-constructible struct, its fields bound by an optional Describe; an
  // optional static Check (assets/record_check.h) states limits of configuration files.
  template <class R>
  const RecordType& RegisterRecord(std::string name) {
    static_assert(std::is_default_constructible_v<R>, "records must be default-constructible");
    auto type = std::make_shared<RecordType>();
    type->name = std::move(name);
    type->type = typeid(R);
    type->probe = &ProbeAs<R>;
    type->make = [] { return std::shared_ptr<void>(std::make_shared<R>()); };
    if constexpr (detail::Described<R>) {
      Fields<R> binder(type->fields);
      R::Describe(binder);
    }
    if constexpr (requires(const R& r, const RecordCheck& c) { R::Check(r, c); }) {
      type->check = [](const void* record, const RecordCheck& c) {
        R::Check(*static_cast<const R*>(record), c);
      };
    }
    return Add(std::move(type));
  }

  // An enum by its value names; `name` (for messages) defaults to the C++ name.
  template <class E>
  requires std::is_enum_v<E>
  const EnumType& RegisterEnum(std::initializer_list<std::pair<std::string_view, E>> values,
                               std::string name = {}) {
    auto type = std::make_shared<EnumType>();
    type->type = typeid(E);
    type->name = name.empty() ? CppName(typeid(E)) : std::move(name);
    for (const auto& [value_name, value] : values)
      type->values.emplace_back(std::string(value_name), static_cast<std::int64_t>(value));
    return Add(std::move(type));
  }

  // Lookups by registered name or by C++ type; null when not registered.
  std::shared_ptr<const ComponentType> FindComponent(std::string_view name) const;
  std::shared_ptr<const ComponentType> FindComponent(std::type_index type) const;
  std::shared_ptr<const RecordType> FindRecord(std::string_view name) const;
  std::shared_ptr<const RecordType> FindRecord(std::type_index type) const;
  std::shared_ptr<const EnumType> FindEnum(std::type_index type) const;

  // The registered name of a type, or its C++ name when it is not registered.
  std::string NameOf(std::type_index type) const;
  // The readable C++ name of a type.
  static std::string CppName(std::type_index type);

 private:
  const ComponentType& Add(std::shared_ptr<const ComponentType> type);
  const RecordType& Add(std::shared_ptr<const RecordType> type);
  const EnumType& Add(std::shared_ptr<const EnumType> type);

  std::map<std::string, std::shared_ptr<const ComponentType>, std::less<>> components_;
  std::unordered_map<std::type_index, std::shared_ptr<const ComponentType>> components_by_type_;
  std::map<std::string, std::shared_ptr<const RecordType>, std::less<>> records_;
  std::unordered_map<std::type_index, std::shared_ptr<const RecordType>> records_by_type_;
  std::unordered_map<std::type_index, std::shared_ptr<const EnumType>> enums_;
};

}  // namespace assets
