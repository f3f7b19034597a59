// frame/delegate.h: a callable that knows its target object and its function, so that two
// delegates made from the same object and member function compare equal (removing a listener
// removes an equal one) and print as "Type.Method". Used by the event broadcaster and the task
// queue, and by any code that adds and later removes handlers.
//
// A delegate bound to an engine object (a behaviour, a scene object) or to a shared object
// stops calling its function once that target is gone: the call then does nothing.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include "engine/object.h"
#include "engine/ref.h"
#include "engine/type_name.h"

namespace Tidewell::Common {

namespace detail {

// The compiler's text for the function template below names its argument: "... kBound =
// &ns::Type::Method ..." (or without the "&" for plain functions).
template <auto kBound>
std::string_view BoundFunctionSignature() {
  return __PRETTY_FUNCTION__;
}

// "ns::Type::Method" out of a BoundFunctionSignature() text; "" when it cannot be found.
std::string QualifiedFunctionName(std::string_view signature);

// Splits "ns::Type::Method" at its last top-level "::" into "ns::Type" and "Method".
std::pair<std::string, std::string> SplitQualifiedName(std::string_view qualified);

template <class M, class C>
C ClassOfMember(M C::*);

// One address per bound function, the same in every translation unit.
template <auto kBound>
struct FunctionTag {
  static constexpr char kValue = 0;
};

// Readable names of a bound function, computed once per function.
struct FunctionNames {
  std::string type;    // the declaring type, namespace-qualified; "" for a plain function
  std::string method;  // the function's own name
};

template <auto kBound>
const FunctionNames& NamesOf() {
  static const FunctionNames names = [] {
    FunctionNames n;
    auto [scope, method] =
        SplitQualifiedName(QualifiedFunctionName(BoundFunctionSignature<kBound>()));
    n.method = std::move(method);
    if constexpr (std::is_member_function_pointer_v<decltype(kBound)>) {
      n.type = engine::TypeName(typeid(decltype(ClassOfMember(kBound))));
    } else {
      n.type = std::move(scope);
    }
    return n;
  }();
  return names;
}

// The address of the part of `target` that declares the function: the same target whichever
// type it is seen through, even while it is being constructed or destroyed.
template <auto kMethod, class T>
const void* IdentityAddress(T& target) {
  using Declaring = decltype(ClassOfMember(kMethod));
  const Declaring& part = target;
  return static_cast<const void*>(&part);
}

}  // namespace detail

template <class Signature>
class Delegate;

template <class R, class... Args>
class Delegate<R(Args...)> {
 public:
  // An empty delegate: calling it throws std::bad_function_call.
  Delegate() = default;

  // A member function of `target`, e.g. Delegate<void(int)>::Bind<&Listener::OnValue>(listener).
  // An engine object is watched: once it is freed the delegate does nothing. Any other target
  // must outlive every call.
  template <auto kMethod, class T>
  requires std::is_member_function_pointer_v<decltype(kMethod)> &&
      std::is_base_of_v<decltype(detail::ClassOfMember(kMethod)), T>
  static Delegate Bind(T& target) {
    Delegate d;
    d.target_ = detail::IdentityAddress<kMethod>(target);
    d.method_ = &detail::FunctionTag<kMethod>::kValue;
    d.names_ = &detail::NamesOf<kMethod>();
    if constexpr (std::is_base_of_v<engine::Object, T>) {
      engine::Ref<T> ref(&target);
      d.invoke_ = [ref](Args... args) -> R {
        if (T* t = ref.Get()) return std::invoke(kMethod, *t, std::forward<Args>(args)...);
        return Nothing();
      };
      d.alive_ = [ref] { return static_cast<bool>(ref); };
    } else {
      T* raw = &target;
      d.invoke_ = [raw](Args... args) -> R {
        return std::invoke(kMethod, *raw, std::forward<Args>(args)...);
      };
    }
    return d;
  }

  // A member function of a shared object; the delegate does not keep the object alive.
  template <auto kMethod, class T>
  requires std::is_member_function_pointer_v<decltype(kMethod)>
  static Delegate Bind(const std::shared_ptr<T>& target) {
    if (!target) return Delegate();
    Delegate d;
    d.target_ = detail::IdentityAddress<kMethod>(*target);
    d.method_ = &detail::FunctionTag<kMethod>::kValue;
    d.names_ = &detail::NamesOf<kMethod>();
    std::weak_ptr<T> weak = target;
    d.invoke_ = [weak](Args... args) -> R {
      if (auto t = weak.lock()) return std::invoke(kMethod, *t, std::forward<Args>(args)...);
      return Nothing();
    };
    d.alive_ = [weak] { return !weak.expired(); };
    return d;
  }

  // A plain or static function, e.g. Delegate<void()>::Bind<&OnQuit>().
  template <auto kFunction>
  requires(!std::is_member_function_pointer_v<decltype(kFunction)>) static Delegate Bind() {
    Delegate d;
    d.method_ = &detail::FunctionTag<kFunction>::kValue;
    d.names_ = &detail::NamesOf<kFunction>();
    d.invoke_ = [](Args... args) -> R {
      return std::invoke(kFunction, std::forward<Args>(args)...);
    };
    return d;
  }

  // Any callable (a lambda). It equals only its own copies, so keep it to remove it later.
  // It prints as "<closure type>.<method_name>".
  template <class F>
  requires std::is_invocable_r_v<R, F&, Args...>
  static Delegate FromCallable(F callable, std::string method_name = "Invoke") {
    Delegate d;
    auto token = std::make_shared<detail::FunctionNames>(
        detail::FunctionNames{engine::TypeName(typeid(F)), std::move(method_name)});
    d.method_ = token.get();
    d.names_ = token.get();
    d.token_ = std::move(token);
    d.invoke_ = [callable = std::move(callable)](Args... args) mutable -> R {
      return std::invoke(callable, std::forward<Args>(args)...);
    };
    return d;
  }

  // Calls the function; nothing happens once a watched target is gone.
  R operator()(Args... args) const {
    if (!invoke_) throw std::bad_function_call();
    return invoke_(std::forward<Args>(args)...);
  }

  // True unless the delegate is empty.
  explicit operator bool() const { return static_cast<bool>(invoke_); }

  // False once a watched target (engine object, shared object) is gone, and for an empty one.
  bool IsTargetAlive() const { return invoke_ && (!alive_ || alive_()); }

  // The address of the target object; null for plain functions and callables.
  const void* Target() const { return target_; }

  // The namespace-qualified name of the type that declares the function.
  const std::string& DeclaringTypeName() const { return names_ ? names_->type : Empty(); }

  // The function's own name.
  const std::string& MethodName() const { return names_ ? names_->method : Empty(); }

  // "Type.Method" ("Method" alone for a plain function in no namespace).
  std::string ToString() const {
    const std::string& type = DeclaringTypeName();
    return type.empty() ? MethodName() : type + "." + MethodName();
  }

  // Same target object and same function (or copies of one callable).
  friend bool operator==(const Delegate& a, const Delegate& b) {
    return a.target_ == b.target_ && a.method_ == b.method_;
  }

 private:
  static R Nothing() {
    if constexpr (!std::is_void_v<R>) return R{};
  }
  static const std::string& Empty() {
    static const std::string empty;
    return empty;
  }

  std::function<R(Args...)> invoke_;
  std::function<bool()> alive_;  // null: the target is not watched
  const void* target_ = nullptr;
  const void* method_ = nullptr;
  const detail::FunctionNames* names_ = nullptr;
  std::shared_ptr<const detail::FunctionNames> token_;  // callables: identity and names
};

}  // namespace Tidewell::Common
