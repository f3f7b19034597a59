/*
 * Keeps one list per type key; AddInfo and RemoveInfo change the list before they signal, so
 * subscribers already see the new state.
 */
#include "infosystems/infos.h"

#include <string>

#include "engine/type_name.h"
#include "frame/tidewell_log.h"

namespace Quenby::Common::InfoSystems::SystemImplementation {

InfoLinkedList& Infos::GetInfosOfType(std::type_index type) {
  // Builds a new list in place, as InfoLinkedList can be neither copied nor moved.
  return _infos.try_emplace(type).first->second;
}

void Infos::AddInfo(const std::type_info& type, InfoImplementation::BaseInfoCore<>& info,
                    InfoNode& node) {
  GetInfosOfType(type).AddLast(node, info);
  NewInfoAdded.Execute(InfoPair{type, &info});
  if (_logDebug)
    Tidewell::Utils::TidewellLog::Log("[Infos]:\tAdded info of type #" + engine::TypeName(type) +
                                      "#");
}

void Infos::RemoveInfo(const std::type_info& type, InfoImplementation::BaseInfoCore<>& info,
                       InfoNode& node) {
  // Looked up with find, so a removal never creates a list.
  auto it = _infos.find(type);
  if (it == _infos.end()) return;
  it->second.Remove(node);
  // The node no longer holds the info here, so the pair carries it.
  InfoRemoved.Execute(InfoPair{type, &info});
  if (_logDebug)
    Tidewell::Utils::TidewellLog::Log("[Infos]:\tRemoved info of type #" + engine::TypeName(type) +
                                      "#");
}

}  // namespace Quenby::Common::InfoSystems::SystemImplementation
