// A temporary data folder per test and a record of the errors logged meanwhile.
#pragma once

#include <grp.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "logging/log.h"
#include "rx/disposable.h"
#include "settings/data_dir.h"
#include "settings/stored_settings.h"

class SettingsFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the run of X in place, so the pattern must be writable and holds the real
    // folder name afterwards.
    std::string pattern = (std::filesystem::temp_directory_path() / "playkit-settings-XXXXXX");
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    file_ = settings::SettingsFile(dir_);
    errors_subscription_ = logging::Subscribe(
        [this](std::string_view condition, std::string_view, logging::LogType type) {
          if (type == logging::LogType::Error) errors_.emplace_back(condition);
        });
  }
  void TearDown() override {
    // The callback writes to errors_ through this, so it is detached before the fixture goes away.
    errors_subscription_.Dispose();
    std::error_code ignored;
    // A test may have left the folder read-only, and its entries could not be deleted then.
    std::filesystem::permissions(dir_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(dir_, ignored);
  }

  std::unique_ptr<settings::StoredSettings> OpenStore() {
    return settings::StoredSettings::OpenInDir(dir_);
  }

  // Runs `body` in a child process that file modes apply to (root drops to "nobody"): ""
  // when it went well, else what `body` reported or how the child ended.
  static std::string RunWithFileModes(const std::function<std::string()>& body) {
    int fds[2];
    if (pipe(fds) != 0) return "no pipe";
    const pid_t child = fork();
    if (child == -1) return "no fork";
    if (child == 0) {
      close(fds[0]);
      std::string result;
      // Groups and group id go first: after setuid the process no longer has the right to change
      // them.
      if (geteuid() == 0 &&
          (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0))
        result = "cannot leave root";
      if (result.empty()) result = body();
      if (write(fds[1], result.data(), result.size()) != static_cast<ssize_t>(result.size()))
        _exit(1);
      // Leaves without running destructors or the rest of the test run in the forked copy.
      _exit(0);
    }
    // While the parent held this end open, the read loop would never see the end of the data.
    close(fds[1]);
    std::string result;
    char buffer[512];
    // Reading comes before waitpid, since a child with more output than the pipe holds would block
    // until someone reads.
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) result.append(buffer, n);
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) result += " (the child died)";
    return result;
  }

  std::filesystem::path dir_;
  std::filesystem::path file_;
  std::vector<std::string> errors_;
  rx::Disposable errors_subscription_;
};
