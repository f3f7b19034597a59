/*
 * Tests the text lookup from loading JSON language tables to reading a term in the chosen
 * language. Most tests share a fixture with a full English table and a Russian one that lacks a
 * term, so that fallback can be seen. Messages are observed through the log stream, because a miss
 * or a refused file is reported there as well as in the result. Further tables of cases cover
 * locale parsing and malformed input, and the last test walks the language folder the build points
 * to.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "l10n/localization.h"
#include "logging/log.h"
#include "rx/disposable.h"

namespace {

using l10n::Localization;

// Collects warnings and errors logged during its own lifetime, so where a test creates it decides
// which messages are counted.
class Warnings {
 public:
  Warnings() {
    sub_ = logging::Subscribe([this](std::string_view text, std::string_view, logging::LogType t) {
      if (t == logging::LogType::Warning || t == logging::LogType::Error) lines.emplace_back(text);
    });
  }
  // The handler writes to lines through this, so it has to be unsubscribed before the object goes.
  ~Warnings() { sub_.Dispose(); }
  std::vector<std::string> lines;

 private:
  rx::Disposable sub_;
};

class Texts : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(texts.LoadText(
        R"({"language": "en", "name": "English", "terms": {"STR_PLAY": "PLAY", "STR_ONLY_EN": "only"}})",
        "en.json"));
    ASSERT_TRUE(texts.LoadText(
        R"({"language": "ru", "name": "Русский", "terms": {"STR_PLAY": "ИГРАТЬ"}})", "ru.json"));
  }
  Localization texts;
};

TEST_F(Texts, ATermShowsInTheCurrentLanguage) {
  EXPECT_EQ(texts.Get("STR_PLAY"), "PLAY");
  // A whole locale name is accepted; the return value is the language code actually selected.
  EXPECT_EQ(texts.SetLanguage("ru_RU.UTF-8"), "ru");
  EXPECT_EQ(texts.Get("STR_PLAY"), "ИГРАТЬ");
  EXPECT_EQ(texts.LanguageName("ru"), "Русский");
}

TEST_F(Texts, MissesFallBackToEnglishThenToTheTermAndAreLoggedOnce) {
  texts.SetLanguage("ru");
  Warnings warnings;
  EXPECT_EQ(texts.Get("STR_ONLY_EN"), "only");
  EXPECT_EQ(texts.Get("STR_ONLY_EN"), "only");
  EXPECT_EQ(texts.Get("STR_NOWHERE"), "STR_NOWHERE");
  EXPECT_EQ(texts.Get("STR_NOWHERE"), "STR_NOWHERE");
  // Four lookups but two distinct missing terms, hence two messages: one for the fallback to
  // English and one for the term shown as itself.
  EXPECT_EQ(warnings.lines.size(), 2u);
}

TEST_F(Texts, AnUnknownLanguageSelectsEnglish) {
  Warnings warnings;
  EXPECT_EQ(texts.SetLanguage("xx"), "en");
  EXPECT_EQ(texts.CurrentLanguage().Value(), "en");
  EXPECT_EQ(warnings.lines.size(), 1u);
}

TEST_F(Texts, ListenersHearTheLanguageChange) {
  std::vector<std::string> heard;
  auto sub =
      texts.CurrentLanguage().Subscribe([&](const std::string& code) { heard.push_back(code); });
  texts.SetLanguage("ru");
  sub.Dispose();
  // A subscriber is told the current value at once, which is why "en" comes before the change to
  // "ru".
  EXPECT_EQ(heard, (std::vector<std::string>{"en", "ru"}));
}

struct LocaleCase {
  const char* locale;
  const char* language;
};

// GoogleTest finds this by argument-dependent lookup and prints the locale in failure messages
// instead of the raw bytes of the struct.
void PrintTo(const LocaleCase& c, std::ostream* os) {
  *os << c.locale;
}

class Locales : public ::testing::TestWithParam<LocaleCase> {};

TEST_P(Locales, TheLanguageIsTheLocalesFirstPart) {
  EXPECT_EQ(Localization::LanguageOfLocale(GetParam().locale), GetParam().language);
}

// The code ends at the first of "_", "-" or "@" in these cases and is lowercased, so "ES" gives
// "es". "C", "POSIX" and an empty locale name no language and give English.
INSTANTIATE_TEST_SUITE_P(Table, Locales,
                         ::testing::Values(LocaleCase{"ru_RU.UTF-8", "ru"},
                                           LocaleCase{"de-AT", "de"}, LocaleCase{"ES", "es"},
                                           LocaleCase{"C", "en"}, LocaleCase{"POSIX", "en"},
                                           LocaleCase{"", "en"}, LocaleCase{"sr@latin", "sr"}));

TEST(SystemLanguage, ComesFromLcAllThenLcMessagesThenLang) {
  const char* names[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
  std::string saved[3];
  // Kept apart from the saved text because a variable that is set but empty must be restored as
  // such, not unset.
  bool had[3];
  for (int i = 0; i < 3; ++i) {
    const char* v = std::getenv(names[i]);
    had[i] = v != nullptr;
    saved[i] = v ? v : "";
    ::unsetenv(names[i]);
  }
  // From here variables are added from the lowest priority to the highest without removing the
  // earlier ones, so each new answer shows that the added variable overrides those already set.
  EXPECT_EQ(Localization::SystemLanguage(), "en");
  ::setenv("LANG", "de_DE.UTF-8", 1);
  EXPECT_EQ(Localization::SystemLanguage(), "de");
  ::setenv("LC_MESSAGES", "es_ES.UTF-8", 1);
  EXPECT_EQ(Localization::SystemLanguage(), "es");
  ::setenv("LC_ALL", "ru_RU.UTF-8", 1);
  EXPECT_EQ(Localization::SystemLanguage(), "ru");
  // The environment belongs to the whole process, so leaving it changed would affect tests that
  // run later.
  for (int i = 0; i < 3; ++i) {
    if (had[i]) {
      ::setenv(names[i], saved[i].c_str(), 1);
    } else {
      ::unsetenv(names[i]);
    }
  }
}

struct BadFile {
  const char* name;
  const char* text;
  // Text the logged error must contain: a JSON Pointer to the offending value, or just "JSON" when
  // the input cannot be parsed at all.
  const char* pointer;
};

void PrintTo(const BadFile& c, std::ostream* os) {
  *os << c.name;
}

class BadFiles : public ::testing::TestWithParam<BadFile> {};

TEST_P(BadFiles, AreRefusedNamingTheFileAndPointerAndLoseNothingElse) {
  Localization texts;
  // A good table goes in first, so the test can tell whether a refused file damages what was
  // already loaded.
  ASSERT_TRUE(texts.LoadText(R"({"language": "en", "terms": {"STR_PLAY": "PLAY"}})", "en.json"));
  Warnings errors;
  EXPECT_FALSE(texts.LoadText(GetParam().text, "broken.json"));
  ASSERT_EQ(errors.lines.size(), 1u);
  EXPECT_NE(errors.lines[0].find("broken.json"), std::string::npos) << errors.lines[0];
  EXPECT_NE(errors.lines[0].find(GetParam().pointer), std::string::npos) << errors.lines[0];
  // Several bad files declare "de", so a partly applied one would show up here as a second
  // language.
  EXPECT_EQ(texts.Languages(), (std::vector<std::string>{"en"}));
  EXPECT_EQ(texts.Get("STR_PLAY"), "PLAY");
}

// JSON Pointer escapes a slash inside a key as "~1", so the term "A/B" is reported as
// "/terms/A~1B" and not as two path steps.
INSTANTIATE_TEST_SUITE_P(
    Table, BadFiles,
    ::testing::Values(
        BadFile{"NotJson", "{\"language\": ", "JSON"},
        BadFile{"NoCode", R"({"terms": {}})", "/language"},
        BadFile{"TermNotText", R"({"language": "de", "terms": {"STR_A": 3}})", "/terms/STR_A"},
        BadFile{"UnknownKey", R"({"language": "de", "terms": {}, "extra": 1})", "/extra"},
        BadFile{"SlashInATerm", R"({"language": "de", "terms": {"A/B": 3}})", "/terms/A~1B"}),
    [](const auto& info) { return std::string(info.param.name); });

// The shipped languages: English and the others, each complete and non-empty.
TEST(ShippedLanguages, EveryLanguageHasEveryTermAndTheTermsTheGameNeeds) {
  Localization texts;
  EXPECT_GE(texts.LoadFolder(PLAYKIT_L10N_DIR), 3);
  const auto english = texts.Terms("en");
  for (const char* needed :
       {"STR_LOADING_DEFAULT", "STR_LOADING_SCENE", "STR_REGISTER_MANAGERS", "STR_PLAY",
        "STR_LEVEL", "STR_CONTINUE", "STR_REWARD", "STR_COLLECTION", "STR_SETTINGS", "STR_SOUND",
        "STR_VIBRATION", "STR_RATE_US", "STR_UPGRADE", "STR_MAX", "STR_HOLD_TO_PAINT"})
    EXPECT_NE(std::find(english.begin(), english.end(), needed), english.end()) << needed;
  EXPECT_TRUE(texts.HasLanguage("ru")) << "one language in a non-Latin script";
  for (const auto& code : texts.Languages()) {
    // Comparing whole lists catches extra terms as well as absent ones. The lookup below could not
    // reveal an absent term, since it falls back to the English text.
    EXPECT_EQ(texts.Terms(code), english) << code;
    texts.SetLanguage(code);
    for (const auto& term : english) EXPECT_FALSE(texts.Get(term).empty()) << code << " " << term;
  }
}

}  // namespace
