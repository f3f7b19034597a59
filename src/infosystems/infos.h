// infosystems/infos.h: the process-wide registry of active infos, one ordered list per info
// type, and the signals of every registration and removal.
// Infos (BaseInfoCore<T>) register and unregister themselves here; systems
// (BaseSystemCore<T0...>) subscribe to the signals and read the live lists each tick.
#pragma once

#include <concepts>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>

#include "infosystems/info_linked_list.h"
#include "infosystems/singleton.h"
#include "rx/reactive_command.h"

namespace Quenby::Common::InfoSystems::SystemImplementation {

// What the registry signals: the type an info is listed under, and the info.
struct InfoPair {
  std::type_index Type;                      // the registry key (T of BaseInfo<T>)
  InfoImplementation::BaseInfoCore<>* Info;  // valid during the signal and while it is listed
};

class Infos final : public Singleton<Infos> {
 public:
  Infos() = default;

  // Executed after each registration, with (T, info), before AddInfo returns.
  const rx::ReactiveCommand<InfoPair> NewInfoAdded{};
  // Executed after each removal, with (T, info), before RemoveInfo returns.
  const rx::ReactiveCommand<InfoPair> InfoRemoved{};

  // Appends `new_info` to the list of T (made if needed), links it through `node` and
  // signals NewInfoAdded. A node already listed: InvalidOperationError, nothing signalled.
  template <class T>
  requires std::derived_from<T, InfoImplementation::BaseInfoCore<>>
  void AddInfo(T& new_info, InfoNode& node) { AddInfo(typeid(T), new_info, node); }

  // When there is a list of T: unlinks `node` from it and signals InfoRemoved. Without a
  // list of T nothing happens; a node not in the list of T: InvalidOperationError.
  template <class T>
  requires std::derived_from<T, InfoImplementation::BaseInfoCore<>>
  void RemoveInfo(T& info, InfoNode& node) { RemoveInfo(typeid(T), info, node); }

  // The live list of `type` (not a copy), made empty if absent; it is never removed.
  InfoLinkedList& GetInfosOfType(std::type_index type);

  // The list of T as infos of type T.
  template <class T>
  InfoList<T> GetInfosOfType() {
    return InfoList<T>(&GetInfosOfType(typeid(T)));
  }

  // The authored switch that logs each registration and removal; off by default.
  bool LogDebug() const { return _logDebug; }
  void SetLogDebug(bool value) { _logDebug = value; }

 private:
  void AddInfo(const std::type_info& type, InfoImplementation::BaseInfoCore<>& info,
               InfoNode& node);
  void RemoveInfo(const std::type_info& type, InfoImplementation::BaseInfoCore<>& info,
                  InfoNode& node);

  bool _logDebug = false;
  // Node-based: a list keeps its address while other types are added.
  std::unordered_map<std::type_index, InfoLinkedList> _infos;
};

}  // namespace Quenby::Common::InfoSystems::SystemImplementation
