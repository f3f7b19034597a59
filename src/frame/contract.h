// frame/contract.h: contracts, the public face of a manager. A contract is a shared object
// whose public fields are the manager's ports (reactive properties and commands). Contract<T>
// keeps, per concrete contract type T, the list of live contracts, and hands out one contract
// per owner (an engine scene object) and identifier: the manager that obtains it and every
// other component of the same scene object share it, and a manager activated again gets the
// same contract back. Managers register their contract in a Container (frame/container.h).
//
// Contract<> is the base of every contract (what containers hold); a concrete contract derives
// from Contract<Self>, has a default constructor and declares its ports as public fields:
//   class CGame : public Quenby::Common::Contract<CGame> {
//    public:
//     rx::ReactiveCommand<> StartGameplay;  // input
//   };
#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "common/errors.h"
#include "engine/component.h"
#include "engine/object.h"
#include "engine/ref.h"
#include "engine/scene_object.h"

namespace Quenby::Common {

template <class T = void>
class Contract;

// The base of every contract.
template <>
class Contract<void> {
 public:
  virtual ~Contract();
  Contract(const Contract&) = delete;
  Contract& operator=(const Contract&) = delete;

  // The owner the contract belongs to (the scene object of the manager that obtained it);
  // reads null once that object has been freed.
  engine::Ref<engine::Object> Target;
  // Tells apart several contracts of one type on one owner; "" by default.
  std::string Identifier;

  // Called once, right after Target and Identifier are set. Does nothing by default.
  virtual void Initialize() {}
  // Does nothing by default; Contract<T> takes the contract out of its list.
  virtual void Dispose() {}

 protected:
  Contract() = default;
};

// The base of a concrete contract type T (T derives from Contract<T>).
template <class T>
class Contract : public Contract<void> {
 public:
  // All live contracts of type T that were obtained for an owner, in creation order.
  static std::vector<std::shared_ptr<T>>& Contracts() {
    static std::vector<std::shared_ptr<T>> contracts;
    return contracts;
  }

  // A new contract for `owner`: Target and Identifier set, Initialize() called, listed in
  // Contracts(). Get() uses this when the owner has no contract of this identifier yet.
  static std::shared_ptr<T> Create(engine::Object& owner, std::string identifier = "") {
    static_assert(std::is_base_of_v<Contract<T>, T>, "T must derive from Contract<T>");
    static_assert(std::is_default_constructible_v<T>, "T needs a default constructor");
    auto contract = std::make_shared<T>();
    contract->Target = &owner;
    contract->Identifier = std::move(identifier);
    contract->Initialize();
    Contracts().push_back(contract);
    return contract;
  }

  // The contract of the component's scene object (a null component is an ArgumentNullError).
  static std::shared_ptr<T> Get(const engine::Component* component,
                                const std::string& identifier = "") {
    if (!component) throw ::Tidewell::Common::ArgumentNullError("component");
    return Get(&component->Owner(), identifier);
  }
  // The contract of the scene object (a null scene object is an ArgumentNullError).
  static std::shared_ptr<T> Get(const engine::SceneObject* scene_object,
                                const std::string& identifier = "") {
    if (!scene_object) throw ::Tidewell::Common::ArgumentNullError("scene_object");
    return GetForOwner(*scene_object, identifier);
  }
  // The contract of any engine object taken as the owner itself (a component given here is
  // its own owner, not its scene object's). Never null.
  static std::shared_ptr<T> Get(const engine::Object* owner, const std::string& identifier = "") {
    if (!owner) throw ::Tidewell::Common::ArgumentNullError("owner");
    return GetForOwner(*owner, identifier);
  }

  // The existing contract, or null; the owner forms and null errors are as for Get.
  static std::shared_ptr<T> TryGet(const engine::Component* component,
                                   const std::string& identifier = "") {
    if (!component) throw ::Tidewell::Common::ArgumentNullError("component");
    return Find(component->Owner(), identifier);
  }
  static std::shared_ptr<T> TryGet(const engine::SceneObject* scene_object,
                                   const std::string& identifier = "") {
    if (!scene_object) throw ::Tidewell::Common::ArgumentNullError("scene_object");
    return Find(*scene_object, identifier);
  }
  static std::shared_ptr<T> TryGet(const engine::Object* owner,
                                   const std::string& identifier = "") {
    if (!owner) throw ::Tidewell::Common::ArgumentNullError("owner");
    return Find(*owner, identifier);
  }

  // A contract of another type on the same owner. An owner that has been freed is an
  // ArgumentNullError.
  template <class TSub>
  std::shared_ptr<TSub> GetSub(const std::string& identifier = "") const {
    return Contract<TSub>::Get(Target.Get(), identifier);
  }

  // Takes the contract out of Contracts(), then runs the base Dispose. Call it through a
  // held shared_ptr: the list may have held the last other reference.
  void Dispose() override {
    auto& contracts = Contracts();
    auto it = std::find_if(contracts.begin(), contracts.end(),
                           [this](const std::shared_ptr<T>& c) { return c.get() == this; });
    if (it != contracts.end()) contracts.erase(it);
    Contract<void>::Dispose();
  }

 protected:
  Contract() = default;

 private:
  static std::shared_ptr<T> Find(const engine::Object& owner, const std::string& identifier) {
    for (const auto& contract : Contracts()) {
      // A freed owner reads null, so a new object at the same address never matches.
      if (contract->Target.Get() == &owner && contract->Identifier == identifier) return contract;
    }
    return nullptr;
  }

  static std::shared_ptr<T> GetForOwner(const engine::Object& owner,
                                        const std::string& identifier) {
    if (auto existing = Find(owner, identifier)) return existing;
    // The contract only keeps a handle to its owner; it never changes the owner.
    return Create(const_cast<engine::Object&>(owner), identifier);
  }
};

}  // namespace Quenby::Common
