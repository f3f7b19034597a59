/*
 * Converts upgrade levels and skin states to compact JSON and back. Writing builds the text by
 * hand, without the JSON library; reading goes through ReadArray, which parses, checks for an
 * array and passes each element to ReadLevel or ReadSkin. A read gives the whole list or nothing.
 */
#include "game/managers/prefs_texts.h"

#include <nlohmann/json.hpp>

#include <limits>

namespace Tidewell::Playkit::Managers {

using nlohmann::json;

namespace {
// The elements of a JSON array, each read by `element` (nothing, with the reason, for one
// it refuses); nothing when the text is no JSON array.
template <class T, class Element>
std::optional<std::vector<T>> ReadArray(std::string_view text, std::string* problem,
                                        Element element, const char* expected) {
  // With exceptions off, malformed text comes back as a discarded value, tested below, instead of
  // throwing.
  const json parsed = json::parse(text, nullptr, /*allow_exceptions=*/false);
  auto refuse = [problem](std::string reason) {
    if (problem) *problem = std::move(reason);
    return std::nullopt;
  };
  if (parsed.is_discarded()) return refuse("not valid JSON");
  if (!parsed.is_array()) return refuse("not a JSON array");
  std::vector<T> out;
  out.reserve(parsed.size());
  for (std::size_t i = 0; i < parsed.size(); ++i) {
    std::optional<T> value = element(parsed[i]);
    // One bad entry refuses the whole text: [1,"x"] read as levels gives "entry 1 is not an
    // integer level", counting from 0.
    if (!value) return refuse("entry " + std::to_string(i) + " is not " + expected);
    out.push_back(*value);
  }
  return out;
}

std::optional<int> ReadLevel(const json& value) {
  // Unsigned values are tested first, as the signed branch would also accept them and a huge one
  // would wrap on conversion: 18446744073709551615 would turn into -1 and pass the range check.
  // Here even 2147483648 is refused.
  if (value.is_number_unsigned()) {
    const auto u = value.get<std::uint64_t>();
    if (u > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return std::nullopt;
    return static_cast<int>(u);
  }
  if (!value.is_number_integer()) return std::nullopt;
  const auto v = value.get<std::int64_t>();
  if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
    return std::nullopt;
  return static_cast<int>(v);
}

std::optional<SkinItemData> ReadSkin(const json& value) {
  if (!value.is_object()) return std::nullopt;
  auto flag = value.find("IsUnlocked");
  // A number or text in place of true or false is refused, not converted.
  if (flag == value.end() || !flag->is_boolean()) return std::nullopt;
  return SkinItemData{flag->get<bool>()};
}
}  // namespace

std::string PrefsTexts::WriteUpgradeLevels(const std::vector<int>& levels) {
  std::string out = "[";
  for (std::size_t i = 0; i < levels.size(); ++i) {
    // No comma before the first element: levels 3 and 0 become [3,0], and an empty list becomes
    // [].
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
  return ReadArray<int>(text, problem, &ReadLevel, "an integer level");
}

std::optional<std::vector<SkinItemData>> PrefsTexts::ReadSkinItems(std::string_view text,
                                                                   std::string* problem) {
  return ReadArray<SkinItemData>(text, problem, &ReadSkin,
                                 "an object with a boolean \"IsUnlocked\"");
}

}  // namespace Tidewell::Playkit::Managers
