/*
 * Tests application-level helpers: reading a version from text, deciding whether an app version is
 * recent enough, and keeping the user's consent flag. The two version functions share a major,
 * minor, patch tuple, and their tests are driven by tables of cases. The consent tests work on a
 * real settings store in a temporary directory that is created and removed around each test.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <string>
#include <tuple>

#include "common/errors.h"
#include "common/utils_app.h"
#include "settings/stored_settings.h"

namespace {

namespace App = Quenby::Common::Misc::Utils::App;
using Version = std::tuple<int, int, int>;

struct VersionCase {
  std::string text;
  Version version;
};

void PrintTo(const VersionCase& c, std::ostream* os) {
  *os << '"' << c.text << '"';
}

class ParseVersion : public ::testing::TestWithParam<VersionCase> {};

TEST_P(ParseVersion, ReadsMajorAndMinorIgnoringLettersAndSpaces) {
  EXPECT_EQ(App::ParseVersion(GetParam().text), GetParam().version) << GetParam().text;
}

// Letters and spaces are dropped before parsing, so "v 2.10" is read as 2.10 and its minor part is
// ten, not one. A third part is ignored, which turns "3.4.5" into {3, 4, 0}, and a missing minor
// part counts as zero.
INSTANTIATE_TEST_SUITE_P(
    Texts, ParseVersion,
    ::testing::Values(VersionCase{"1.5", {1, 5, 0}}, VersionCase{"1.5 beta", {1, 5, 0}},
                      VersionCase{"v 2.10", {2, 10, 0}}, VersionCase{"3.4.5", {3, 4, 0}},
                      VersionCase{"Version 12 . 0 RC", {12, 0, 0}}, VersionCase{"7", {7, 0, 0}},
                      VersionCase{"0.0", {0, 0, 0}}));

class ParseVersionRejects : public ::testing::TestWithParam<std::string> {};

TEST_P(ParseVersionRejects, NonNumericPartsAreArgumentErrors) {
  EXPECT_THROW(App::ParseVersion(GetParam()), Tidewell::Common::ArgumentError) << GetParam();
}

// These fail after letters and spaces are gone: "beta" leaves no digits, "1..2" has an empty minor
// part, "1.5-2" keeps its dash, and 99999999999 does not fit in a 32-bit int.
INSTANTIATE_TEST_SUITE_P(Texts, ParseVersionRejects,
                         ::testing::Values("", "beta", "1..2", ".5", "1.5-2", "1.99999999999",
                                           "1_2.3"));

struct PlayableCase {
  Version needed;
  Version app;
  bool playable;
};

void PrintTo(const PlayableCase& c, std::ostream* os) {
  const auto text = [](const Version& v) {
    return std::to_string(std::get<0>(v)) + "." + std::to_string(std::get<1>(v)) + "." +
           std::to_string(std::get<2>(v));
  };
  *os << "needs " << text(c.needed) << ", app " << text(c.app);
}

class IsVersionPlayable : public ::testing::TestWithParam<PlayableCase> {};

TEST_P(IsVersionPlayable, TheAppVersionMustBeTheNeededOneOrLater) {
  const auto& c = GetParam();
  EXPECT_EQ(App::IsVersionPlayable(c.needed, c.app), c.playable);
}

// The first differing part decides, from the left: 2.0.0 satisfies 1.5.0 although its minor is
// lower, and 1.4.9 fails because 4 < 5 whatever the patch. The last row shows that the patch
// counts when the rest is equal.
INSTANTIATE_TEST_SUITE_P(Versions, IsVersionPlayable,
                         ::testing::Values(PlayableCase{{1, 5, 0}, {1, 5, 0}, true},
                                           PlayableCase{{1, 5, 0}, {1, 6, 0}, true},
                                           PlayableCase{{1, 5, 0}, {2, 0, 0}, true},
                                           PlayableCase{{1, 5, 0}, {2, 5, 0}, true},
                                           PlayableCase{{1, 5, 0}, {1, 4, 9}, false},
                                           PlayableCase{{1, 5, 0}, {0, 9, 0}, false},
                                           PlayableCase{{2, 0, 0}, {1, 9, 0}, false},
                                           PlayableCase{{1, 5, 1}, {1, 5, 0}, false}));

class GdprConsent : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and test name keep parallel runs out of each other's files. A leftover
    // directory is deleted first, so the store starts with no key.
    dir_ = std::filesystem::temp_directory_path() /
           ("playkit_gdpr_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    stored_ = settings::StoredSettings::OpenInDir(dir_);
  }
  void TearDown() override {
    // The store is released before its directory is deleted, so it cannot touch files that are
    // already gone.
    stored_.reset();
    std::filesystem::remove_all(dir_);
  }
  std::filesystem::path dir_;
  std::unique_ptr<settings::StoredSettings> stored_;
};

TEST_F(GdprConsent, OnlyAStoredOneCountsAsConsent) {
  EXPECT_FALSE(App::GdprConsent(*stored_)) << "no key";
  // Any integer other than 1 means no consent, so a plain nonzero test would be wrong here.
  stored_->SetInt("GDPRConsent", 2);
  EXPECT_FALSE(App::GdprConsent(*stored_));
  stored_->SetFloat("GDPRConsent", 1.0f);
  EXPECT_FALSE(App::GdprConsent(*stored_)) << "a float is not the integer 1";
  stored_->SetInt("GDPRConsent", 1);
  EXPECT_TRUE(App::GdprConsent(*stored_));
}

TEST_F(GdprConsent, WritingStoresOneOrZeroAndSurvivesReopening) {
  App::SetGdprConsent(*stored_, true);
  // The default of -1 tells a missing key apart from a stored 0.
  EXPECT_EQ(stored_->GetInt("GDPRConsent", -1), 1);
  // The right-hand side runs before the old store is released, so the written value must already
  // be visible to a second opening at this point.
  stored_ = settings::StoredSettings::OpenInDir(dir_);
  EXPECT_TRUE(App::GdprConsent(*stored_));
  App::SetGdprConsent(*stored_, false);
  EXPECT_EQ(stored_->GetInt("GDPRConsent", -1), 0);
  EXPECT_FALSE(App::GdprConsent(*stored_));
}

}  // namespace
