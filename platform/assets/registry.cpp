/*
 * Keeps the type descriptors that loading looks up: components and records by name and by C++
 * type, enums by type alone. The Add overloads validate an entry before storing it, so a refused
 * registration changes nothing. The Find methods that return a descriptor share its ownership, so
 * one a caller still holds outlives its replacement.
 */
#include "assets/registry.h"

#include <cxxabi.h>

#include <cstdlib>
#include <stdexcept>

namespace assets {

namespace {
template <class Type>
const FieldInfo* FindIn(const Type& type, std::string_view name) {
  // Fields::Add refuses duplicate names, so the first match is the only one. The returned pointer
  // is valid only while the type descriptor lives.
  for (const auto& f : type.fields)
    if (f.name == name) return &f;
  return nullptr;
}

template <class Map>
auto FindByName(const Map& map, std::string_view name) -> typename Map::mapped_type {
  auto it = map.find(name);
  return it == map.end() ? nullptr : it->second;
}

template <class Map>
auto FindByType(const Map& map, std::type_index type) -> typename Map::mapped_type {
  auto it = map.find(type);
  return it == map.end() ? nullptr : it->second;
}

// Names are shared by component and record types; a name names one C++ type.
template <class Map>
void CheckName(const Map& map, const std::string& name, std::type_index type, const char* what) {
  if (name.empty()) throw std::logic_error(std::string("assets: a ") + what + " needs a name");
  auto it = map.find(name);
  // The same C++ type passes, which lets a repeated registration replace its entry.
  if (it != map.end() && it->second->type != type)
    throw std::logic_error("assets: the name \"" + name + "\" is already registered for " +
                           Registry::CppName(it->second->type));
}
}  // namespace

const FieldInfo* ComponentType::FindField(std::string_view field_name) const {
  return FindIn(*this, field_name);
}

const FieldInfo* RecordType::FindField(std::string_view field_name) const {
  return FindIn(*this, field_name);
}

Registry& Registry::Main() {
  // Created on the first call, so registering from static initialisers works too.
  static Registry registry;
  return registry;
}

const ComponentType& Registry::Add(std::shared_ptr<const ComponentType> type) {
  CheckName(components_, type->name, type->type, "component type");
  CheckName(records_, type->name, type->type, "component type");
  // This map takes a copy because type is still needed for the name below. When a type is
  // registered again under a second name, lookup by type gives the newer entry, while the first
  // name keeps the older one.
  components_by_type_[type->type] = type;
  auto& slot = components_[type->name];
  slot = std::move(type);
  return *slot;
}

const RecordType& Registry::Add(std::shared_ptr<const RecordType> type) {
  CheckName(records_, type->name, type->type, "record type");
  CheckName(components_, type->name, type->type, "record type");
  records_by_type_[type->type] = type;
  auto& slot = records_[type->name];
  slot = std::move(type);
  return *slot;
}

const EnumType& Registry::Add(std::shared_ptr<const EnumType> type) {
  // Compares each name with those before it; only the names must differ, so two names may share a
  // value.
  for (std::size_t i = 0; i < type->values.size(); ++i)
    for (std::size_t j = 0; j < i; ++j)
      if (type->values[i].first == type->values[j].first)
        throw std::logic_error("assets: enum " + type->name + " names \"" + type->values[i].first +
                               "\" twice");
  auto& slot = enums_[type->type];
  slot = std::move(type);
  return *slot;
}

std::shared_ptr<const ComponentType> Registry::FindComponent(std::string_view name) const {
  return FindByName(components_, name);
}

std::shared_ptr<const ComponentType> Registry::FindComponent(std::type_index type) const {
  return FindByType(components_by_type_, type);
}

std::shared_ptr<const RecordType> Registry::FindRecord(std::string_view name) const {
  return FindByName(records_, name);
}

std::shared_ptr<const RecordType> Registry::FindRecord(std::type_index type) const {
  return FindByType(records_by_type_, type);
}

std::shared_ptr<const EnumType> Registry::FindEnum(std::type_index type) const {
  return FindByType(enums_, type);
}

std::string Registry::NameOf(std::type_index type) const {
  if (auto c = FindComponent(type)) return c->name;
  if (auto r = FindRecord(type)) return r->name;
  if (auto e = FindEnum(type)) return e->name;
  return CppName(type);
}

std::string Registry::CppName(std::type_index type) {
  int status = 0;
  // The result is a malloc'd buffer, or null on failure, so it is copied into out before being
  // freed; free accepts null. For int, type.name() is "i" and the result is "int".
  char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string out = status == 0 && demangled ? demangled : type.name();
  std::free(demangled);
  return out;
}

}  // namespace assets
