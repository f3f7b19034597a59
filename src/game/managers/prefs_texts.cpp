#include "game/managers/prefs_texts.h"

#include <nlohmann/json.hpp>

#include <limits>

namespace Tidewell::Playkit::Managers {

using nlohmann::json;

namespace {
// The parsed array, or nothing with the reason.
std::optional<json> ParseArray(std::string_view text, std::string* problem) {
  json parsed = json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (parsed.is_discarded()) {
    if (problem) *problem = "not valid JSON";
    return std::nullopt;
  }
  if (!parsed.is_array()) {
    if (problem) *problem = "not a JSON array";
    return std::nullopt;
  }
  return parsed;
}

std::nullopt_t Refuse(std::string* problem, std::string reason) {
  if (problem) *problem = std::move(reason);
  return std::nullopt;
}
}  // namespace

std::string PrefsTexts::WriteUpgradeLevels(const std::vector<int>& levels) {
  std::string out = "[";
  for (std::size_t i = 0; i < levels.size(); ++i) {
    if (i) out += ',';
    out += std::to_string(levels[i]);
  }
  return out + "]";
}

std::string PrefsTexts::WriteSkinItems(const std::vector<SkinItemData>& items) {
  std::string out = "[";
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i) out += ',';
    out += items[i].IsUnlocked ? R"({"IsUnlocked":true})" : R"({"IsUnlocked":false})";
  }
  return out + "]";
}

std::optional<std::vector<int>> PrefsTexts::ReadUpgradeLevels(std::string_view text,
                                                              std::string* problem) {
  auto array = ParseArray(text, problem);
  if (!array) return std::nullopt;
  std::vector<int> levels;
  levels.reserve(array->size());
  for (std::size_t i = 0; i < array->size(); ++i) {
    const json& value = (*array)[i];
    const bool fits = (value.is_number_unsigned() &&
                       value.get<std::uint64_t>() <=
                           static_cast<std::uint64_t>(std::numeric_limits<int>::max())) ||
                      (value.is_number_integer() && !value.is_number_unsigned() &&
                       value.get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                       value.get<std::int64_t>() <= std::numeric_limits<int>::max());
    if (!fits) return Refuse(problem, "entry " + std::to_string(i) + " is not an integer level");
    levels.push_back(static_cast<int>(value.get<std::int64_t>()));
  }
  return levels;
}

std::optional<std::vector<SkinItemData>> PrefsTexts::ReadSkinItems(std::string_view text,
                                                                   std::string* problem) {
  auto array = ParseArray(text, problem);
  if (!array) return std::nullopt;
  std::vector<SkinItemData> items;
  items.reserve(array->size());
  for (std::size_t i = 0; i < array->size(); ++i) {
    const json& value = (*array)[i];
    auto flag = value.is_object() ? value.find("IsUnlocked") : value.end();
    if (!value.is_object() || flag == value.end() || !flag->is_boolean())
      return Refuse(problem, "entry " + std::to_string(i) + " has no boolean \"IsUnlocked\"");
    items.push_back({flag->get<bool>()});
  }
  return items;
}

}  // namespace Tidewell::Playkit::Managers
