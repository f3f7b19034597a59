/*
 * Checks which folder is chosen as the default data folder under different values of XDG_DATA_HOME
 * and HOME, and where the settings file lies inside a given folder. The environment is changed
 * through a scoped helper that restores the earlier state on destruction, so one case does not
 * leak into the next.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>
#include <string>

#include "settings/data_dir.h"

namespace {

// Sets or unsets an environment variable for the lifetime of the object.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
    // Copied into a string before the change, because setenv and unsetenv may invalidate the
    // pointer getenv returned.
    if (const char* old = getenv(name)) old_ = old;
    if (value) {
      setenv(name, value->c_str(), 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  // Not a copy: the name must outlive the object, as string literals do.
  const char* name_;
  std::optional<std::string> old_;
};

TEST(DefaultDataDir, FollowsXdgDataHomeWhenAbsoluteElseHome) {
  struct Case {
    const char* name;
    std::optional<std::string> xdg;
    std::string expected;
  };
  const Case cases[] = {
      {"absolute xdg", "/data/user", "/data/user/playkit"},
      {"no xdg", std::nullopt, "/home/player/.local/share/playkit"},
      {"empty xdg", "", "/home/player/.local/share/playkit"},
      {"relative xdg", "data", "/home/player/.local/share/playkit"},
  };
  ScopedEnv home("HOME", "/home/player");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
    EXPECT_EQ(settings::DefaultDataDir(), std::filesystem::path(c.expected));
  }
}

TEST(DefaultDataDir, SettingsFileIsTheDatabaseInsideTheFolder) {
  EXPECT_EQ(settings::SettingsFile("/data/playkit"),
            std::filesystem::path("/data/playkit/settings.db"));
}

}  // namespace
