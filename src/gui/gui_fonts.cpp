/*
 * Reads a JSON list of font names, turns the names into paths of existing files and makes them the
 * UI's default fonts. Read does the checking: Strings takes the three arrays out of the document
 * and Found searches the folders for the names. Configure then passes on whatever was found. A
 * list that fails a check is logged and gives an empty choice, which leaves the defaults as they
 * are.
 */
#include "gui/gui_fonts.h"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>

#include "logging/log.h"
#include "ui/font.h"

namespace Tidewell::Gui {

using nlohmann::json;

namespace {

bool Strings(const json& document, const char* key, const std::string& file,
             std::vector<std::string>& out) {
  auto it = document.find(key);
  // A missing key counts as an empty list, so all three keys are optional.
  if (it == document.end()) return true;
  if (!it->is_array()) {
    logging::LogError("gui: " + file + ": /" + key + ": expected an array of texts");
    return false;
  }
  for (std::size_t i = 0; i < it->size(); ++i) {
    if (!(*it)[i].is_string()) {
      logging::LogError("gui: " + file + ": /" + key + "/" + std::to_string(i) +
                        ": expected a text");
      return false;
    }
    out.push_back((*it)[i].get<std::string>());
  }
  return true;
}

// Names keep their order and the first folder holding a name wins: with folders a and b, a
// relative name present in both gives only the path in a. Names found nowhere are dropped without
// an error.
std::vector<std::filesystem::path> Found(const std::vector<std::string>& names,
                                         const std::vector<std::string>& search) {
  std::vector<std::filesystem::path> out;
  std::error_code error;
  for (const auto& name : names) {
    const std::filesystem::path given(name);
    if (given.is_absolute()) {
      if (std::filesystem::is_regular_file(given, error)) out.push_back(given);
      continue;
    }
    for (const auto& folder : search) {
      const auto candidate = std::filesystem::path(folder) / given;
      if (std::filesystem::is_regular_file(candidate, error)) {
        out.push_back(candidate);
        break;
      }
    }
  }
  return out;
}

}  // namespace

FontChoice GuiFonts::Read(const std::filesystem::path& list) {
  const std::string file = list.string();
  std::ifstream in(list, std::ios::binary);
  if (!in) {
    logging::LogError("gui: cannot read the font list " + file);
    return {};
  }
  json document;
  try {
    document = json::parse(in);
  } catch (const json::parse_error& e) {
    logging::LogError("gui: " + file + ": not valid JSON: " + e.what());
    return {};
  }
  if (!document.is_object()) {
    logging::LogError("gui: " + file + ": expected an object");
    return {};
  }
  for (const auto& item : document.items())
    if (item.key() != "search" && item.key() != "primary" && item.key() != "fallbacks") {
      logging::LogError("gui: " + file + ": /" + item.key() + ": unknown key");
      return {};
    }
  std::vector<std::string> search, primary, fallbacks;
  if (!Strings(document, "search", file, search) || !Strings(document, "primary", file, primary) ||
      !Strings(document, "fallbacks", file, fallbacks))
    return {};
  FontChoice choice;
  const auto primaries = Found(primary, search);
  // The primary names are alternatives in order of preference; only the first one found is used.
  if (!primaries.empty()) choice.primary = primaries.front();
  choice.fallbacks = Found(fallbacks, search);
  return choice;
}

FontChoice GuiFonts::Configure(const std::filesystem::path& list) {
  FontChoice choice = Read(list);
  const char* env = std::getenv("PLAYKIT_UI_FONT");
  // A non-empty PLAYKIT_UI_FONT keeps the list's primary from being set, though the returned
  // choice still holds it; the fallbacks do not depend on it.
  if (!choice.primary.empty() && !(env && *env)) ui::Font::SetDefaultPath(choice.primary);
  if (!choice.fallbacks.empty()) ui::Font::SetDefaultFallbackPaths(choice.fallbacks);
  return choice;
}

}  // namespace Tidewell::Gui
