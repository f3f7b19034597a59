#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <fstream>
#include <functional>
#include <limits>
#include <random>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "settings_fixture.h"

namespace {

namespace fs = std::filesystem;
using settings::StoredSettings;
using Settings = SettingsFolder;

std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const fs::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << bytes;
}

std::string Garbage(std::size_t size, unsigned seed) {
  std::mt19937 random(seed);
  std::string bytes(size, '\0');
  for (char& byte : bytes) byte = static_cast<char>(random() & 0xff);
  return bytes;
}

// The moved-aside copies of the settings file in `dir`, by name.
std::vector<std::string> CorruptCopies(const fs::path& dir) {
  static const std::regex kName(R"(settings\.db\.corrupt-\d{8}T\d{6}Z(-\d+)?)");
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    if (std::regex_match(name, kName)) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

TEST_F(Settings, TypedValuesRoundTripAndSurviveReopening) {
  {
    auto store = OpenStore();
    EXPECT_TRUE(store->IsPersistent());
    store->SetInt("coins", 1250);
    store->SetFloat("volume", 0.75f);
    store->SetString("skin", "neon");
    EXPECT_EQ(store->GetInt("coins"), 1250);
    EXPECT_EQ(store->GetFloat("volume"), 0.75f);
    EXPECT_EQ(store->GetString("skin"), "neon");
  }
  auto store = OpenStore();
  EXPECT_EQ(store->GetInt("coins"), 1250);
  EXPECT_EQ(store->GetFloat("volume"), 0.75f);
  EXPECT_EQ(store->GetString("skin"), "neon");
  EXPECT_TRUE(errors_.empty());
}

TEST_F(Settings, MissingKeysGiveTheDefaults) {
  auto store = OpenStore();
  EXPECT_EQ(store->GetInt("missing"), 0);
  EXPECT_EQ(store->GetInt("missing", 7), 7);
  EXPECT_EQ(store->GetFloat("missing"), 0.f);
  EXPECT_EQ(store->GetFloat("missing", 2.5f), 2.5f);
  EXPECT_EQ(store->GetString("missing"), "");
  EXPECT_EQ(store->GetString("missing", "fallback"), "fallback");
  EXPECT_FALSE(store->HasKey("missing"));
}

struct TypeCase {
  const char* name;
  std::function<void(StoredSettings&)> set;
  // Whether the key reads back as this type with the value `set` stored.
  std::function<bool(const StoredSettings&)> reads_back;
};

const TypeCase kTypes[] = {
    {"int", [](StoredSettings& s) { s.SetInt("key", 42); },
     [](const StoredSettings& s) { return s.GetInt("key", -1) == 42; }},
    {"float", [](StoredSettings& s) { s.SetFloat("key", 4.5f); },
     [](const StoredSettings& s) { return s.GetFloat("key", -1.f) == 4.5f; }},
    {"text", [](StoredSettings& s) { s.SetString("key", "forty-two"); },
     [](const StoredSettings& s) { return s.GetString("key", "none") == "forty-two"; }},
};

TEST_F(Settings, SettingAnotherTypeReplacesTheValueAndOtherTypesReadAsDefault) {
  for (const auto& first : kTypes) {
    for (const auto& second : kTypes) {
      if (&first == &second) continue;
      SCOPED_TRACE(std::string(first.name) + " then " + second.name);
      {
        auto store = OpenStore();
        store->DeleteAll();
        first.set(*store);
        second.set(*store);
      }
      auto store = OpenStore();
      for (const auto& type : kTypes)
        EXPECT_EQ(type.reads_back(*store), &type == &second) << type.name;
      EXPECT_TRUE(store->HasKey("key"));
    }
  }
}

TEST_F(Settings, DeleteKeyAndDeleteAllPersist) {
  {
    auto store = OpenStore();
    store->SetInt("a", 1);
    store->SetFloat("b", 2.f);
    store->SetString("c", "3");
    store->DeleteKey("b");
    store->DeleteKey("never stored");
    EXPECT_TRUE(store->HasKey("a"));
    EXPECT_FALSE(store->HasKey("b"));
  }
  {
    auto store = OpenStore();
    EXPECT_EQ(store->GetInt("a"), 1);
    EXPECT_FALSE(store->HasKey("b"));
    EXPECT_EQ(store->GetString("c"), "3");
    store->DeleteAll();
    EXPECT_FALSE(store->HasKey("a"));
    store->SetInt("after", 5);
  }
  auto store = OpenStore();
  EXPECT_FALSE(store->HasKey("a"));
  EXPECT_FALSE(store->HasKey("c"));
  EXPECT_EQ(store->GetInt("after"), 5);
  EXPECT_TRUE(errors_.empty());
}

TEST_F(Settings, OddKeysAndTextsRoundTrip) {
  const std::string odd[] = {
      "",
      "it's",
      "say \"hi\"",
      "a'); DROP TABLE settings; --",
      "semi;colon;",
      "percent % and _underscore_",
      "pinceau ünïcødé 画笔 кисть 🎨",
      "line\nbreak\ttab",
      "  padded  ",
      std::string(5000, 'k'),
  };
  {
    auto store = OpenStore();
    for (const auto& text : odd) store->SetString(text, "value of " + text);
  }
  auto store = OpenStore();
  for (const auto& text : odd) {
    SCOPED_TRACE(text.substr(0, 40));
    EXPECT_EQ(store->GetString(text), "value of " + text);
  }
  EXPECT_FALSE(store->HasKey("a"));
  EXPECT_TRUE(errors_.empty());
}

TEST_F(Settings, DefaultConstructedViewsAreTheEmptyKeyAndText) {
  {
    auto store = OpenStore();
    store->SetString(std::string_view(), std::string_view());
    store->SetInt("count", 1);
    store->DeleteKey(std::string_view());
    store->SetString(std::string_view(), std::string_view());
  }
  auto store = OpenStore();
  EXPECT_TRUE(store->HasKey(""));
  EXPECT_EQ(store->GetString("", "none"), "");
  EXPECT_TRUE(errors_.empty());
}

TEST_F(Settings, EdgeNumbersRoundTrip) {
  const int ints[] = {0, -1, INT_MIN, INT_MAX};
  const float floats[] = {0.1f,
                          -0.f,
                          std::numeric_limits<float>::max(),
                          std::numeric_limits<float>::lowest(),
                          std::numeric_limits<float>::denorm_min(),
                          std::numeric_limits<float>::infinity(),
                          -std::numeric_limits<float>::infinity(),
                          3.f};
  {
    auto store = OpenStore();
    for (int i : ints) store->SetInt("int " + std::to_string(i), i);
    for (std::size_t i = 0; i < std::size(floats); ++i)
      store->SetFloat("float " + std::to_string(i), floats[i]);
    store->SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
  }
  auto store = OpenStore();
  for (int i : ints) EXPECT_EQ(store->GetInt("int " + std::to_string(i), 99), i);
  for (std::size_t i = 0; i < std::size(floats); ++i) {
    const float read = store->GetFloat("float " + std::to_string(i), 99.f);
    EXPECT_EQ(read, floats[i]) << i;
    EXPECT_EQ(std::signbit(read), std::signbit(floats[i])) << i;
  }
  EXPECT_TRUE(std::isnan(store->GetFloat("nan", 99.f)));
}

TEST_F(Settings, SaveFoldsTheLogIntoTheDatabaseFile) {
  auto store = OpenStore();
  store->SetInt("level", 12);
  store->Save();
  const fs::path copy = dir_ / "copy.db";
  fs::copy_file(file_, copy);
  auto from_copy = StoredSettings::Open(copy);
  EXPECT_EQ(from_copy->GetInt("level"), 12);
  EXPECT_TRUE(errors_.empty());
}

// A database of several hundred rows, so that it spans many pages.
void FillMultiPageDatabase(const fs::path& dir) {
  auto store = StoredSettings::OpenInDir(dir);
  for (int i = 0; i < 400; ++i)
    store->SetString("setting " + std::to_string(i), std::string(200, 'a' + i % 26));
}

struct Damage {
  const char* name;
  std::function<void(const fs::path& file)> apply;
  std::vector<std::string> moved_suffixes;  // companion files expected next to the copy
};

const Damage kDamages[] = {
    {"garbage bytes", [](const fs::path& file) { WriteFile(file, Garbage(8192, 1)); }, {}},
    {"garbage with a stale log and index",
     [](const fs::path& file) {
       WriteFile(file, Garbage(8192, 2));
       WriteFile(fs::path(file.string() + "-wal"), Garbage(4096, 3));
       WriteFile(fs::path(file.string() + "-shm"), Garbage(32768, 4));
     },
     {"-wal", "-shm"}},
    {"damaged middle pages",
     [](const fs::path& file) {
       FillMultiPageDatabase(file.parent_path());
       std::string bytes = ReadFile(file);
       ASSERT_GT(bytes.size(), 16u * 4096);
       const std::size_t middle = bytes.size() / 2 / 4096 * 4096;
       std::fill(bytes.begin() + middle, bytes.begin() + middle + 2 * 4096, '\x5a');
       WriteFile(file, bytes);
     },
     {}},
    {"truncated file",
     [](const fs::path& file) {
       FillMultiPageDatabase(file.parent_path());
       const std::string bytes = ReadFile(file);
       WriteFile(file, bytes.substr(0, bytes.size() / 2));
     },
     {}},
    {"database of another program",
     [](const fs::path& file) {
       sqlite3* db = nullptr;
       ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
       ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE settings(name TEXT, data BLOB)", nullptr, nullptr,
                              nullptr),
                 SQLITE_OK);
       sqlite3_close(db);
     },
     {}},
};

TEST_F(Settings, UnreadableDatabaseIsMovedAsideReplacedAndLogged) {
  for (const auto& damage : kDamages) {
    SCOPED_TRACE(damage.name);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    errors_.clear();
    damage.apply(file_);
    const std::string damaged_bytes = ReadFile(file_);
    std::vector<std::string> companion_bytes;
    for (const auto& suffix : damage.moved_suffixes)
      companion_bytes.push_back(ReadFile(file_.string() + suffix));

    {
      auto store = OpenStore();
      EXPECT_TRUE(store->IsPersistent());
      EXPECT_FALSE(store->HasKey("setting 1"));
      EXPECT_EQ(store->GetInt("coins", 3), 3);
      store->SetInt("coins", 10);
    }
    const auto copies = CorruptCopies(dir_);
    ASSERT_EQ(copies.size(), 1u);
    const fs::path copy = dir_ / copies[0];
    EXPECT_TRUE(ReadFile(copy) == damaged_bytes);
    for (std::size_t i = 0; i < damage.moved_suffixes.size(); ++i) {
      const std::string& suffix = damage.moved_suffixes[i];
      EXPECT_TRUE(fs::exists(copy.string() + suffix)) << suffix;
      if (suffix == "-wal") {
        EXPECT_TRUE(ReadFile(copy.string() + suffix) == companion_bytes[i]);
      }
    }
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_NE(errors_[0].find(file_.string() + " "), std::string::npos) << errors_[0];
    EXPECT_NE(errors_[0].find(copy.string()), std::string::npos) << errors_[0];

    auto reopened = OpenStore();
    EXPECT_EQ(reopened->GetInt("coins"), 10);
    EXPECT_EQ(errors_.size(), 1u);
    EXPECT_EQ(CorruptCopies(dir_).size(), 1u);
  }
}

TEST_F(Settings, EachCorruptionKeepsItsOwnCopy) {
  for (int round = 0; round < 3; ++round) {
    WriteFile(file_, Garbage(4096, round));
    OpenStore();
  }
  const auto copies = CorruptCopies(dir_);
  EXPECT_EQ(std::set<std::string>(copies.begin(), copies.end()).size(), 3u);
  EXPECT_EQ(errors_.size(), 3u);
}

TEST_F(Settings, UnusableLocationFallsBackToMemoryAndLogs) {
  struct Case {
    const char* name;
    std::function<std::unique_ptr<StoredSettings>(const fs::path& dir)> open;
  };
  const Case cases[] = {
      {"data folder under a regular file",
       [](const fs::path& dir) {
         WriteFile(dir / "plain", "not a folder");
         return StoredSettings::OpenInDir(dir / "plain" / "playkit");
       }},
      {"settings file is a folder",
       [](const fs::path& dir) {
         fs::create_directories(dir / "settings.db");
         return StoredSettings::OpenInDir(dir);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    errors_.clear();
    auto store = c.open(dir_);
    EXPECT_FALSE(store->IsPersistent());
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_NE(errors_[0].find("in memory"), std::string::npos) << errors_[0];
    store->SetInt("coins", 4);
    store->SetString("skin", "neon");
    store->Save();
    EXPECT_EQ(store->GetInt("coins"), 4);
    EXPECT_EQ(store->GetString("skin"), "neon");
    EXPECT_TRUE(CorruptCopies(dir_).empty());
  }
  EXPECT_TRUE(fs::is_directory(dir_ / "settings.db"));
}

enum ChildResult { kOk = 0, kNoErrorLogged = 10, kValueLost, kEarlierValueLost, kThrew };

TEST_F(Settings, FailedWriteIsLoggedAndKeepsTheValueForTheSession) {
  {
    auto store = OpenStore();
    store->SetString("kept", "before");
  }
  const pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    int result = kOk;
    try {
      std::vector<std::string> errors;
      rx::Disposable subscription =
          logging::Subscribe([&](std::string_view condition, std::string_view, logging::LogType) {
            errors.emplace_back(condition);
          });
      auto store = OpenStore();
      // Files may not grow past this: the write below fails as on a full disk.
      signal(SIGXFSZ, SIG_IGN);
      const rlimit limit{64 * 1024, 64 * 1024};
      setrlimit(RLIMIT_FSIZE, &limit);
      const std::string big(1 << 20, 'x');
      store->SetString("big", big);
      if (errors.empty() || errors.back().find("could not store \"big\"") == std::string::npos) {
        result = kNoErrorLogged;
      } else if (store->GetString("big") != big) {
        result = kValueLost;
      } else if (store->GetString("kept") != "before") {
        result = kEarlierValueLost;
      }
    } catch (...) {
      result = kThrew;
    }
    _exit(result);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), kOk);

  auto store = OpenStore();
  EXPECT_EQ(store->GetString("kept"), "before");
  EXPECT_FALSE(store->HasKey("big"));
  EXPECT_TRUE(errors_.empty());
}

TEST_F(Settings, EveryReportedWriteSurvivesTheProcessBeingKilled) {
  constexpr int kWrites = 1000;
  const unsigned seed = std::random_device()();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    const int kill_after = std::uniform_int_distribution<int>(100, 900)(random);

    int pipe_fds[2];
    ASSERT_EQ(pipe(pipe_fds), 0);
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
      close(pipe_fds[0]);
      auto store = OpenStore();
      for (int i = 0; i < kWrites; ++i) {
        store->SetInt("key " + std::to_string(i), i);
        if (write(pipe_fds[1], &i, sizeof i) != sizeof i) _exit(1);
      }
      _exit(0);
    }
    close(pipe_fds[1]);

    std::vector<int> reported;
    int index = 0;
    bool killed = false;
    while (read(pipe_fds[0], &index, sizeof index) == sizeof index) {
      reported.push_back(index);
      if (!killed && static_cast<int>(reported.size()) == kill_after) {
        kill(child, SIGKILL);
        killed = true;
      }
    }
    close(pipe_fds[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) == 0));
    ASSERT_GE(static_cast<int>(reported.size()), kill_after);

    auto store = OpenStore();
    EXPECT_TRUE(errors_.empty());
    for (std::size_t i = 0; i < reported.size(); ++i) {
      ASSERT_EQ(reported[i], static_cast<int>(i));
      ASSERT_EQ(store->GetInt("key " + std::to_string(i), -1), static_cast<int>(i));
    }
    const int next = static_cast<int>(reported.size());
    if (next < kWrites && store->HasKey("key " + std::to_string(next))) {
      EXPECT_EQ(store->GetInt("key " + std::to_string(next), -1), next);
    }
    for (int i = next + 1; i < kWrites; ++i)
      EXPECT_FALSE(store->HasKey("key " + std::to_string(i)));
  }
}

}  // namespace
