/*
 * Loads one JSON file per language into a table and looks up terms in it: first in the current
 * language, then in the fallback language, and failing both the term itself is returned. Codes
 * given by callers and files are reduced to a bare lower-case language by LanguageOfLocale, so
 * that they meet under the same key. Lookups that miss are logged once per language and term,
 * until a load or Clear resets that memory.
 */
#include "l10n/localization.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "logging/log.h"

namespace l10n {

using nlohmann::json;

namespace {

std::string Lower(std::string_view s) {
  std::string out(s);
  // The cast to unsigned char is needed because std::tolower is undefined for negative values
  // other than EOF.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// The JSON pointer of a key below a pointer ("~" and "/" in keys are escaped).
std::string PointerTo(const std::string& pointer, const std::string& key) {
  return (json::json_pointer(pointer) / key).to_string();
}

bool Refuse(const std::string& file, const std::string& pointer, const std::string& detail) {
  logging::LogError("l10n: " + file + ": " + (pointer.empty() ? "" : pointer + ": ") + detail);
  return false;
}

}  // namespace

Localization& Localization::Main() {
  static Localization main;
  return main;
}

int Localization::LoadFolder(const std::filesystem::path& folder) {
  std::error_code error;
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error))
    if (entry.is_regular_file() && entry.path().extension() == ".json")
      files.push_back(entry.path());
  // When the folder cannot be opened the iterator is already at its end, so the loop above adds
  // nothing and the error is handled here.
  if (error) {
    logging::LogError("l10n: cannot read the folder " + folder.string() + ": " + error.message());
    return 0;
  }
  // Directory order is unspecified; sorting fixes which file wins when two give the same language,
  // namely the later path.
  std::sort(files.begin(), files.end());
  int loaded = 0;
  for (const auto& f : files) loaded += LoadFile(f) ? 1 : 0;
  return loaded;
}

bool Localization::LoadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return Refuse(file.string(), "", "cannot read the file");
  std::stringstream text;
  text << in.rdbuf();
  return LoadText(text.str(), file.string());
}

bool Localization::LoadText(std::string_view text, const std::string& file) {
  // Everything is checked and gathered in locals first, so a refused file leaves the loaded
  // languages untouched.
  json document;
  try {
    document = json::parse(text.begin(), text.end());
  } catch (const json::parse_error& e) {
    return Refuse(file, "", std::string("not valid JSON: ") + e.what());
  }
  if (!document.is_object()) return Refuse(file, "", "expected an object");
  for (const auto& item : document.items())
    if (item.key() != "language" && item.key() != "name" && item.key() != "terms")
      return Refuse(file, PointerTo("", item.key()), "unknown key");
  auto code = document.find("language");
  if (code == document.end() || !code->is_string() || code->get<std::string>().empty())
    return Refuse(file, "/language", "expected the language code as a text");
  Language language;
  // The code as written in the file serves as the display name when "name" is absent.
  language.name = code->get<std::string>();
  if (auto name = document.find("name"); name != document.end()) {
    if (!name->is_string()) return Refuse(file, "/name", "expected a text");
    language.name = name->get<std::string>();
  }
  auto terms = document.find("terms");
  if (terms == document.end() || !terms->is_object())
    return Refuse(file, "/terms", "expected an object of terms");
  for (const auto& item : terms->items()) {
    if (!item.value().is_string())
      return Refuse(file, PointerTo("/terms", item.key()), "expected a text");
    language.terms.emplace(item.key(), item.value().get<std::string>());
  }
  // Replaces the whole language rather than merging terms. The region is dropped from the key, so
  // "pt-BR" and a later "pt-PT" both land on "pt" and the later one stays.
  languages_[LanguageOfLocale(code->get<std::string>())] = std::move(language);
  // The new texts may fill earlier gaps, so misses are counted afresh.
  reported_.clear();
  return true;
}

void Localization::Clear() {
  // The current language stays selected; until something is loaded again, Get returns the terms
  // themselves.
  languages_.clear();
  reported_.clear();
}

std::vector<std::string> Localization::Languages() const {
  std::vector<std::string> out;
  for (const auto& [code, _] : languages_) out.push_back(code);
  return out;
}

bool Localization::HasLanguage(std::string_view code) const {
  return Find(LanguageOfLocale(code)) != nullptr;
}

std::string Localization::LanguageName(std::string_view code) const {
  const Language* l = Find(LanguageOfLocale(code));
  // An unknown code comes back exactly as passed, not reduced.
  return l ? l->name : std::string(code);
}

const Localization::Language* Localization::Find(std::string_view code) const {
  auto it = languages_.find(code);
  return it == languages_.end() ? nullptr : &it->second;
}

std::string Localization::SetLanguage(std::string_view code) {
  std::string wanted = LanguageOfLocale(code);
  if (!Find(wanted)) {
    logging::LogWarning("l10n: no language \"" + std::string(code) + "\"; using English");
    // The fallback is selected even if it is not loaded itself. The return value tells the caller
    // which language was really chosen.
    wanted = kFallbackLanguage;
  }
  current_.SetValue(wanted);
  return wanted;
}

std::string Localization::UseSystemLanguage() {
  const std::string system = SystemLanguage();
  // Checked here first so that a system language without texts selects the fallback without the
  // warning SetLanguage would log.
  if (!Find(system)) {
    current_.SetValue(kFallbackLanguage);
    return kFallbackLanguage;
  }
  return SetLanguage(system);
}

std::string Localization::Get(std::string_view term) const {
  if (const Language* l = Find(current_.Value())) {
    auto it = l->terms.find(term);
    if (it != l->terms.end()) return it->second;
  }
  const Language* fallback = Find(kFallbackLanguage);
  // When the fallback is already the current language it has just been searched, so the second
  // lookup is skipped.
  if (fallback && current_.Value() != kFallbackLanguage) {
    auto it = fallback->terms.find(term);
    if (it != fallback->terms.end()) {
      ReportMiss(term, true);
      return it->second;
    }
  }
  ReportMiss(term, false);
  return std::string(term);
}

bool Localization::Has(std::string_view term) const {
  // Searches the same two languages as Get but reports no miss.
  for (const std::string& code : {current_.Value(), std::string(kFallbackLanguage)})
    if (const Language* l = Find(code); l && l->terms.count(term)) return true;
  return false;
}

std::vector<std::string> Localization::Terms(std::string_view code) const {
  std::vector<std::string> out;
  if (const Language* l = Find(LanguageOfLocale(code)))
    for (const auto& [term, _] : l->terms) out.push_back(term);
  return out;
}

void Localization::ReportMiss(std::string_view term, bool has_fallback) const {
  std::string key = current_.Value() + "/" + std::string(term);
  // The insertion fails for a pair already seen, which keeps a term looked up repeatedly from
  // flooding the log. The key holds the language, so the same term is reported again under another
  // one.
  if (!reported_.insert(key).second) return;
  if (has_fallback) {
    logging::LogWarning("l10n: \"" + std::string(term) + "\" has no text in \"" + current_.Value() +
                        "\"; showing the English one");
  } else {
    logging::LogWarning("l10n: no text for \"" + std::string(term) + "\"");
  }
}

std::string Localization::LanguageOfLocale(std::string_view locale) {
  // Cuts at the first separator: "de_DE.UTF-8" gives "de", and "C.UTF-8" gives "c", which means
  // the fallback. With no separator the whole text is kept.
  const std::size_t end = locale.find_first_of("_-.@");
  std::string code = Lower(locale.substr(0, end));
  if (code.empty() || code == "c" || code == "posix") return kFallbackLanguage;
  return code;
}

std::string Localization::SystemLanguage() {
  // The first variable that is set and not empty decides, in the POSIX order of precedence; later
  // ones are not consulted even if its language has no texts.
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (value && *value) return LanguageOfLocale(value);
  }
  return kFallbackLanguage;
}

}  // namespace l10n
