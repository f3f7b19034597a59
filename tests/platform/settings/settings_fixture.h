// A temporary data folder per test and a record of the errors logged meanwhile.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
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
    errors_subscription_.Dispose();
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }

  std::unique_ptr<settings::StoredSettings> OpenStore() {
    return settings::StoredSettings::OpenInDir(dir_);
  }

  std::filesystem::path dir_;
  std::filesystem::path file_;
  std::vector<std::string> errors_;
  rx::Disposable errors_subscription_;
};
