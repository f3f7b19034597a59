// l10n/localization.h: the localised text of a term. A language is one JSON file of terms
// (assets/l10n/<code>.json):
//   {"language": "ru", "name": "Русский", "terms": {"STR_PLAY": "ИГРАТЬ", ...}}
// Texts are UTF-8. The current language comes from the system locale (LC_ALL, then
// LC_MESSAGES, then LANG: "ru_RU.UTF-8" is "ru"), unless set, and falls back to English when
// the locale names a language that was not loaded. A term the current language lacks shows
// its English text; a term no language has shows the term itself. Each such miss is logged
// once. Screens and the loading screen ask Localization::Main().Get(term).
#pragma once

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "rx/reactive_property.h"

namespace l10n {

class Localization {
 public:
  static constexpr const char* kFallbackLanguage = "en";

  Localization() = default;
  Localization(const Localization&) = delete;
  Localization& operator=(const Localization&) = delete;

  static Localization& Main();  // the process-wide one

  // Reads every *.json file of a folder as a language (in name order). A file that cannot be
  // read or parsed, or holds anything but a language, is skipped with an error naming the
  // file and the JSON pointer; the other languages still load. Returns how many loaded.
  int LoadFolder(const std::filesystem::path& folder);
  // Reads one language file; false (with the logged error) when it is refused.
  bool LoadFile(const std::filesystem::path& file);
  // Adds or replaces a language from JSON text; `file` names it in errors.
  bool LoadText(std::string_view text, const std::string& file);
  void Clear();  // forgets every language; the current language code stays

  // Loaded language codes, sorted.
  std::vector<std::string> Languages() const;
  bool HasLanguage(std::string_view code) const;
  std::string LanguageName(std::string_view code) const;  // its own name, or the code

  // The current language's code; observable, so labels can follow a change.
  const rx::ReactiveProperty<std::string>& CurrentLanguage() const { return current_; }
  // Selects a language by code ("ru", "ru_RU.UTF-8" and "ru-RU" all mean "ru"). A language
  // that is not loaded selects English instead, with a warning. Returns the code chosen.
  std::string SetLanguage(std::string_view code);
  // SetLanguage(the system locale's language).
  std::string UseSystemLanguage();

  // The text of a term in the current language (see the header comment for misses).
  std::string Get(std::string_view term) const;
  // Whether the current language, or English, has the term.
  bool Has(std::string_view term) const;
  // The terms of a language, for checks that every language is complete.
  std::vector<std::string> Terms(std::string_view code) const;

  // The language part of a locale name: "ru_RU.UTF-8" -> "ru", "C" and "POSIX" -> "en".
  static std::string LanguageOfLocale(std::string_view locale);
  // The system locale's language from the environment (see the header comment); "en" when
  // none is set.
  static std::string SystemLanguage();

 private:
  struct Language {
    std::string name;
    std::map<std::string, std::string, std::less<>> terms;
  };
  const Language* Find(std::string_view code) const;
  void ReportMiss(std::string_view term, bool has_fallback) const;

  std::map<std::string, Language, std::less<>> languages_;
  rx::ReactiveProperty<std::string> current_{std::string(kFallbackLanguage)};
  mutable std::set<std::string, std::less<>> reported_;  // "<language>/<term>" logged once
};

}  // namespace l10n
