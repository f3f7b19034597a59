// assets/value_parser.h: reads JSON values into writers for bound fields, checking each value
// against its field's type descriptor. Internal to the assets module: the template, scene
// and configuration loaders call it, and only their sources include the JSON library.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "assets/field_type.h"
#include "assets/fields.h"
#include "assets/template_data.h"

namespace assets {

class Database;
class Registry;

namespace detail {

struct ParseContext {
  Database* database = nullptr;
  const Registry* registry = nullptr;
  std::string file;  // the file as shown in errors
  // References to scene objects and components are collected here; null where they are not
  // allowed (configuration assets).
  std::vector<std::shared_ptr<RefSlot>>* refs = nullptr;

  [[noreturn]] void Fail(const std::string& pointer, const std::string& detail) const;
};

// The JSON pointer of a member or an element below `pointer`.
std::string PointerTo(const std::string& pointer, std::string_view key);
std::string PointerTo(const std::string& pointer, std::size_t index);

// "a string", "an array", "null"... for messages.
std::string KindOf(const nlohmann::json& value);

// Reads the text of a file and parses it; unreadable or malformed files fail with the line
// and column of the fault.
nlohmann::json ReadJsonFile(const std::string& path, const std::string& shown_as);

// Fails on any key of `object` that is not in `allowed`.
void CheckKeys(const ParseContext& context, const nlohmann::json& object,
               const std::string& pointer, std::initializer_list<std::string_view> allowed);

// Writers for the members of a "fields" object.
std::vector<FieldWrite> ParseFields(const ParseContext& context, const nlohmann::json& fields,
                                    const std::vector<FieldInfo>& infos,
                                    const std::string& type_name, const std::string& pointer);

// A writer for one value of the given type.
Writer ParseValue(const ParseContext& context, const nlohmann::json& value, const TypeDesc& type,
                  const std::string& pointer);

// An asset id that is valid, exists and is not being loaded further out.
std::string ParseAssetId(const ParseContext& context, const nlohmann::json& value,
                         const std::string& pointer);

// Plain values the loaders read themselves.
float ParseFloat(const ParseContext& context, const nlohmann::json& value,
                 const std::string& pointer);
math::Vector2 ParseVector2(const ParseContext& context, const nlohmann::json& value,
                           const std::string& pointer);
math::Vector3 ParseVector3(const ParseContext& context, const nlohmann::json& value,
                           const std::string& pointer);
// Euler degrees [x, y, z].
math::Quaternion ParseRotation(const ParseContext& context, const nlohmann::json& value,
                               const std::string& pointer);
std::string ParseString(const ParseContext& context, const nlohmann::json& value,
                        const std::string& pointer);
bool ParseBool(const ParseContext& context, const nlohmann::json& value,
               const std::string& pointer);
std::int64_t ParseInteger(const ParseContext& context, const nlohmann::json& value,
                          std::int64_t min, std::int64_t max, const std::string& pointer);

}  // namespace detail
}  // namespace assets
