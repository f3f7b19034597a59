/*
 * Keeps contracts in a map by type and announces each registration to the waiters. The map and the
 * subject live in a shared state object, which the observables made by the header's templates hold
 * strongly and the returned handles only weakly, so a handle does not keep it alive.
 */
#include "frame/container.h"

#include <utility>

#include "common/errors.h"
#include "engine/type_name.h"

namespace Quenby::Common {

Container::Container() : state_(std::make_shared<State>()) {}

Container::~Container() = default;

rx::Disposable Container::Register(std::shared_ptr<Contract<>> contract) {
  if (!contract) throw Tidewell::Common::ArgumentNullError("contract");
  const std::type_info& type = typeid(*contract);
  return Register(std::move(contract), &type);
}

rx::Disposable Container::Register(std::shared_ptr<Contract<>> contract,
                                   const std::type_info* type) {
  if (!contract) throw Tidewell::Common::ArgumentNullError("contract");
  if (!type) throw Tidewell::Common::ArgumentNullError("type");
  const std::type_index key(*type);
  bool taken = state_->contracts.count(key) > 0;
  // The key lookup misses a contract already held under another type, so the entries are also
  // compared by pointer.
  for (const auto& [_, entry] : state_->contracts) taken = taken || entry.contract == contract;
  if (taken) {
    throw Tidewell::Common::InvalidOperationError("Current type " + engine::TypeName(*type) +
                                                  " of contract is exists in container");
  }
  const std::uint64_t registration = state_->next_registration++;
  // Stored before publishing, so a waiter that calls Resolve for this key already finds it.
  state_->contracts.emplace(key, Entry{contract, registration});
  // Keep the state alive through the publication: a waiter may drop this container.
  auto state = state_;
  state->_newContract.OnNext(contract);

  std::weak_ptr<State> weak = state;
  return rx::Disposable([weak, key, registration] {
    auto s = weak.lock();
    if (!s) return;
    auto it = s->contracts.find(key);
    // Only this registration: a later one under the same key belongs to somebody else.
    if (it != s->contracts.end() && it->second.registration == registration) s->contracts.erase(it);
  });
}

void Container::Unregister(const std::type_info& type) {
  state_->contracts.erase(std::type_index(type));
}

void Container::Dispose() {
  // The counter is not reset: after registrations 1 and 2 the next is 3, so an old handle cannot
  // remove it.
  state_->contracts.clear();
}

}  // namespace Quenby::Common
