// assets/field_type.h: the descriptor of a bindable C++ type, which tells the loader how to
// read a JSON value into a field of that type without knowing the type itself.
// TypeOf<M>() builds one descriptor per type on first use; Fields<T>::Add calls it, and the
// loader (assets/value_parser.h) reads the descriptors. Game code never needs this header.
//
// Bindable types: integers (not bool), float, double, bool, std::string, enums registered
// with Registry::RegisterEnum, math::Vector2/3/4, math::Color, math::Quaternion (written as
// Euler degrees), math::AnimationCurve, std::vector<T> and std::array<T, N> of bindable T,
// records (structs with a static Describe(Fields<R>&), registered with RegisterRecord),
// engine::Ref<engine::SceneObject>, engine::Ref<C> for component types C,
// std::shared_ptr<const Template> and std::shared_ptr<const R> for configuration records R,
// FileRef<T> (assets/file_ref.h) for image and sound files.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "assets/file_ref.h"
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/scene_object.h"
#include "math/animation_curve.h"
#include "math/color.h"
#include "math/quaternion.h"
#include "math/vector2.h"
#include "math/vector3.h"
#include "math/vector4.h"

namespace assets {

class Template;
template <class T>
class Fields;

enum class FieldKind {
  Integer,
  Float,
  Double,
  Bool,
  String,
  Enum,
  Vector2,
  Vector3,
  Vector4,
  Color,
  Quaternion,
  Curve,
  List,
  Array,
  Record,
  ObjectRef,
  ComponentRef,
  TemplateRef,
  ConfigRef,
  FileRef,
};

// Throws `object` as a pointer to its registered type. Catching that pointer as T* tests,
// and performs, the conversion to a base T without an instance or knowledge of the type.
using Probe = void (*)(void* object);

template <class T>
[[noreturn]] void ProbeAs(void* object) {
  throw static_cast<T*>(object);
}

struct TypeDesc {
  FieldKind kind = FieldKind::Integer;
  std::type_index type = typeid(void);  // the C++ type of the field

  // Integer: the range of the C++ type, and the setter.
  std::int64_t min = 0;
  std::int64_t max = 0;
  void (*set_integer)(void* field, std::int64_t value) = nullptr;

  // Enum: the setter; the names are registered for `type`.
  void (*set_enum)(void* field, std::int64_t value) = nullptr;

  // List and Array: the element type and access; `size` is the length of an Array.
  const TypeDesc* element = nullptr;
  std::size_t size = 0;
  void (*resize)(void* list, std::size_t size) = nullptr;
  void* (*at)(void* container, std::size_t index) = nullptr;

  // Record: the record type. ComponentRef and ConfigRef: the referenced type.
  std::type_index target = typeid(void);

  // ComponentRef: whether a component type (given by its probe) fits, and the setter.
  bool (*accepts)(Probe probe) = nullptr;
  void (*set_component)(void* field, engine::Component* component) = nullptr;

  // ConfigRef: the object converted to the target type (null if it is none), and the setter
  // taking a pointer that already points at the target type.
  const void* (*convert)(Probe probe, const void* object) = nullptr;
  void (*set_config)(void* field, std::shared_ptr<const void> object) = nullptr;

  // FileRef: the type of file it refers to, and the setter of the id.
  FileType file_type = FileType::Image;
  void (*set_file)(void* field, const std::string& id) = nullptr;
};

namespace detail {

template <class>
inline constexpr bool kAlwaysFalse = false;

template <class M>
struct VectorTraits : std::false_type {};
template <class E, class A>
struct VectorTraits<std::vector<E, A>> : std::true_type {
  using Element = E;
};

template <class M>
struct ArrayTraits : std::false_type {};
template <class E, std::size_t N>
struct ArrayTraits<std::array<E, N>> : std::true_type {
  using Element = E;
  static constexpr std::size_t kSize = N;
};

template <class M>
struct RefTraits : std::false_type {};
template <class T>
struct RefTraits<engine::Ref<T>> : std::true_type {
  using Target = T;
};

template <class M>
struct SharedConstTraits : std::false_type {};
template <class T>
struct SharedConstTraits<std::shared_ptr<const T>> : std::true_type {
  using Target = T;
};

template <class M>
struct FileRefTraits : std::false_type {};
template <FileType kType>
struct FileRefTraits<FileRef<kType>> : std::true_type {};

template <class M>
concept Described = requires(Fields<M>& fields) {
  M::Describe(fields);
};

template <class T>
bool Accepts(Probe probe) {
  try {
    probe(nullptr);
  } catch (T*) {
    return true;
  } catch (...) {
  }
  return false;
}

template <class T>
const void* Convert(Probe probe, const void* object) {
  try {
    probe(const_cast<void*>(object));
  } catch (const T* converted) {
    return converted;
  } catch (...) {
  }
  return nullptr;
}

template <class M>
TypeDesc MakeDesc();

}  // namespace detail

// The descriptor of M, built once.
template <class M>
const TypeDesc& TypeOf() {
  static const TypeDesc desc = detail::MakeDesc<M>();
  return desc;
}

namespace detail {

template <class M>
TypeDesc MakeDesc() {
  TypeDesc d;
  d.type = typeid(M);
  if constexpr (std::is_same_v<M, bool>) {
    d.kind = FieldKind::Bool;
  } else if constexpr (std::is_integral_v<M>) {
    static_assert(sizeof(M) <= sizeof(std::int64_t),
                  "integers wider than 64 bits are not bindable");
    d.kind = FieldKind::Integer;
    d.min = static_cast<std::int64_t>(std::numeric_limits<M>::min());
    if constexpr (std::is_unsigned_v<M> && sizeof(M) == sizeof(std::int64_t)) {
      d.max = std::numeric_limits<std::int64_t>::max();
    } else {
      d.max = static_cast<std::int64_t>(std::numeric_limits<M>::max());
    }
    d.set_integer = [](void* field, std::int64_t value) {
      *static_cast<M*>(field) = static_cast<M>(value);
    };
  } else if constexpr (std::is_same_v<M, float>) {
    d.kind = FieldKind::Float;
  } else if constexpr (std::is_same_v<M, double>) {
    d.kind = FieldKind::Double;
  } else if constexpr (std::is_same_v<M, std::string>) {
    d.kind = FieldKind::String;
  } else if constexpr (std::is_enum_v<M>) {
    d.kind = FieldKind::Enum;
    d.set_enum = [](void* field, std::int64_t value) {
      *static_cast<M*>(field) = static_cast<M>(value);
    };
  } else if constexpr (std::is_same_v<M, math::Vector2>) {
    d.kind = FieldKind::Vector2;
  } else if constexpr (std::is_same_v<M, math::Vector3>) {
    d.kind = FieldKind::Vector3;
  } else if constexpr (std::is_same_v<M, math::Vector4>) {
    d.kind = FieldKind::Vector4;
  } else if constexpr (std::is_same_v<M, math::Color>) {
    d.kind = FieldKind::Color;
  } else if constexpr (std::is_same_v<M, math::Quaternion>) {
    d.kind = FieldKind::Quaternion;
  } else if constexpr (std::is_same_v<M, math::AnimationCurve>) {
    d.kind = FieldKind::Curve;
  } else if constexpr (VectorTraits<M>::value) {
    using E = typename VectorTraits<M>::Element;
    static_assert(!std::is_same_v<E, bool>,
                  "std::vector<bool> has no addressable elements: bind a std::vector<int>");
    d.kind = FieldKind::List;
    d.element = &TypeOf<E>();
    d.resize = [](void* list, std::size_t size) { static_cast<M*>(list)->resize(size); };
    d.at = [](void* list, std::size_t index) -> void* { return &(*static_cast<M*>(list))[index]; };
  } else if constexpr (ArrayTraits<M>::value) {
    d.kind = FieldKind::Array;
    d.element = &TypeOf<typename ArrayTraits<M>::Element>();
    d.size = ArrayTraits<M>::kSize;
    d.at = [](void* array, std::size_t index) -> void* {
      return &(*static_cast<M*>(array))[index];
    };
  } else if constexpr (RefTraits<M>::value) {
    using T = typename RefTraits<M>::Target;
    if constexpr (std::is_same_v<T, engine::SceneObject>) {
      d.kind = FieldKind::ObjectRef;
    } else {
      static_assert(std::is_base_of_v<engine::Component, T>,
                    "engine::Ref fields must point at engine::SceneObject or a component type");
      d.kind = FieldKind::ComponentRef;
      d.target = typeid(T);
      d.accepts = &Accepts<T>;
      d.set_component = [](void* field, engine::Component* component) {
        *static_cast<M*>(field) = engine::Ref<T>(dynamic_cast<T*>(component));
      };
    }
  } else if constexpr (SharedConstTraits<M>::value) {
    using T = typename SharedConstTraits<M>::Target;
    d.target = typeid(T);
    if constexpr (std::is_same_v<T, Template>) {
      d.kind = FieldKind::TemplateRef;
    } else {
      static_assert(std::is_class_v<T>, "std::shared_ptr<const T> fields need a record type T");
      d.kind = FieldKind::ConfigRef;
      d.convert = &Convert<T>;
      d.set_config = [](void* field, std::shared_ptr<const void> object) {
        *static_cast<M*>(field) = std::static_pointer_cast<const T>(std::move(object));
      };
    }
  } else if constexpr (FileRefTraits<M>::value) {
    d.kind = FieldKind::FileRef;
    d.file_type = M::kFileType;
    d.set_file = [](void* field, const std::string& id) { static_cast<M*>(field)->id = id; };
  } else if constexpr (Described<M>) {
    d.kind = FieldKind::Record;
    d.target = typeid(M);
  } else {
    static_assert(kAlwaysFalse<M>,
                  "this field type is not bindable (see assets/field_type.h); records need a "
                  "static Describe(assets::Fields<R>&)");
  }
  return d;
}

}  // namespace detail

}  // namespace assets
