// common/disposable_extension.h: tying a subscription to the life of a contract's owner.
// Code that subscribes on behalf of a manager calls IDisposableExtension::AddTo(d, contract):
// the subscription then ends when the owner's scene object is destroyed.
#pragma once

#include <utility>

#include "engine/object.h"
#include "engine/ref.h"
#include "rx/disposable.h"

namespace Quenby::Common::Extensions {

namespace IDisposableExtension {

// Disposes `disposable` when `target` is a scene object and that object is destroyed (even
// one that was never active); any other target, null included, disposes it at once.
// Returns a handle to the same disposable: disposing either handle disposes it once.
rx::Disposable AddTo(rx::Disposable disposable, engine::Object* target);

namespace detail {
inline engine::Object* ObjectOf(engine::Object* target) {
  return target;
}
template <class T>
engine::Object* ObjectOf(const engine::Ref<T>& target) {
  return target.Get();
}
}  // namespace detail

// AddTo for a contract (anything with a `Target` naming its owner).
template <class C>
requires requires(const C& c) {
  detail::ObjectOf(c.Target);
}
rx::Disposable AddTo(rx::Disposable disposable, const C& contract) {
  return AddTo(std::move(disposable), detail::ObjectOf(contract.Target));
}
// The same for a contract held through a pointer (contracts are shared objects); a null
// pointer disposes at once.
template <class P>
requires requires(const P& p) {
  static_cast<bool>(p);
  detail::ObjectOf(p->Target);
}
rx::Disposable AddTo(rx::Disposable disposable, const P& contract) {
  return AddTo(std::move(disposable), contract ? detail::ObjectOf(contract->Target) : nullptr);
}

}  // namespace IDisposableExtension

}  // namespace Quenby::Common::Extensions
