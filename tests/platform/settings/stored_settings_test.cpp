/*
 * Exercises the settings store against real SQLite files: typed round trips first, then damaged
 * files, unusable or read-only storage, failed writes and processes killed midway. Tests open the
 * store on the fixture's folder, often close and reopen it to show that a value came from disk,
 * and compare the errors logged meanwhile. Crashes are staged in forked children that end by _exit
 * or SIGKILL, so the database is not closed and its write-ahead log stays behind. The parent waits
 * for the child before it opens the same folder.
 */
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

// The same seed gives the same bytes on every run, as the output of mt19937 is fixed by the
// standard, so a failure can be repeated.
std::string Garbage(std::size_t size, unsigned seed) {
  std::mt19937 random(seed);
  std::string bytes(size, '\0');
  for (char& byte : bytes) byte = static_cast<char>(random() & 0xff);
  return bytes;
}

// The moved-aside copies of the settings file in `dir`, by name.
std::vector<std::string> CorruptCopies(const fs::path& dir) {
  // regex_match must cover the whole name, so a companion file that ends in -wal or -shm is not
  // counted as a copy of its own. The optional number at the end allows for several copies with
  // the same time stamp.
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
  // The first store was destroyed at the end of the block, so these values can only come from the
  // file.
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

// The defaults passed to the getters (-1, -1.f, "none") differ from the stored values, so falling
// back to a default counts as not reading back.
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
      // Compares addresses, so both loops must go by reference into kTypes. That leaves six
      // ordered pairs of different types.
      if (&first == &second) continue;
      SCOPED_TRACE(std::string(first.name) + " then " + second.name);
      {
        auto store = OpenStore();
        // The pairs share one folder, so the key left by the previous pair is cleared first.
        store->DeleteAll();
        first.set(*store);
        second.set(*store);
      }
      auto store = OpenStore();
      // Only the type set last may read back. After int then text, the int and float checks must
      // be false and the text check true.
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
    // Deleting a key that does not exist must pass quietly; the check of errors_ at the end covers
    // it.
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
    // Written in the same session after the wipe, to show that DeleteAll removes what was there
    // before and not what follows.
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
  // Had the key with the quote been pasted into an SQL statement, its text would have ended after
  // the letter a, and a key of that name could have appeared.
  EXPECT_FALSE(store->HasKey("a"));
  EXPECT_TRUE(errors_.empty());
}

// A default-constructed view has a null data pointer. SQLite binds a null text pointer as NULL and
// not as empty text, so a store that passed the pointer straight on would not keep the empty key
// and value apart from missing ones.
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
  // The default "none" tells a stored empty text from a missing one.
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
    // Kept out of the array because NaN is not equal even to itself and needs its own check with
    // isnan.
    store->SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
  }
  auto store = OpenStore();
  for (int i : ints) EXPECT_EQ(store->GetInt("int " + std::to_string(i), 99), i);
  for (std::size_t i = 0; i < std::size(floats); ++i) {
    const float read = store->GetFloat("float " + std::to_string(i), 99.f);
    EXPECT_EQ(read, floats[i]) << i;
    // -0.f and 0.f compare equal, so the sign is checked separately; otherwise a lost minus would
    // go unnoticed.
    EXPECT_EQ(std::signbit(read), std::signbit(floats[i])) << i;
  }
  EXPECT_TRUE(std::isnan(store->GetFloat("nan", 99.f)));
}

TEST_F(Settings, SaveFoldsTheLogIntoTheDatabaseFile) {
  auto store = OpenStore();
  store->SetInt("level", 12);
  store->Save();
  const fs::path copy = dir_ / "copy.db";
  // Only the main file is copied, without its log, and the store is still open. The value can be
  // in the copy only if Save has already moved it there.
  fs::copy_file(file_, copy);
  auto from_copy = StoredSettings::Open(copy);
  EXPECT_EQ(from_copy->GetInt("level"), 12);
  EXPECT_TRUE(errors_.empty());
}

constexpr int kFilledRows = 400;

// Returns 200 times one letter, chosen by i modulo 26: row 0 gets a, row 27 gets b. Neighbouring
// rows differ, so a value that ends up under the wrong key shows. The 400 values alone take 80000
// bytes, close to 20 pages of 4096 bytes.
std::string FilledValue(int i) {
  return std::string(200, static_cast<char>('a' + i % 26));
}

// A database of several hundred rows, so that it spans many pages and three tree levels.
// With `live_log` a later session changes "setting 0" and leaves that in the write-ahead
// log, as after a crash.
void FillMultiPageDatabase(const fs::path& dir, bool live_log = false) {
  {
    auto store = StoredSettings::OpenInDir(dir);
    for (int i = 0; i < kFilledRows; ++i)
      store->SetString("setting " + std::to_string(i), FilledValue(i));
  }
  if (!live_log) return;
  // The store above is closed by now. An SQLite connection must not be carried across a fork, so
  // the child opens its own.
  const pid_t child = fork();
  if (child == 0) {
    auto store = StoredSettings::OpenInDir(dir);
    store->SetString("setting 0", FilledValue(1));
    _exit(0);  // no close: the log keeps the write
  }
  // The child must be gone before the caller touches the files; until then the log may be
  // incomplete.
  waitpid(child, nullptr, 0);
}

// Overwrites whole pages of a database file (numbered from 1).
void DamagePages(const fs::path& file, const std::vector<std::size_t>& pages) {
  std::string bytes = ReadFile(file);
  for (const std::size_t page : pages) {
    ASSERT_LE(page * 4096, bytes.size());
    // Page n covers the bytes from (n - 1) * 4096 up to n * 4096, so page 3 is bytes 8192 to
    // 12287. This relies on the database using pages of 4096 bytes.
    std::fill(bytes.begin() + (page - 1) * 4096, bytes.begin() + page * 4096, '\x5a');
  }
  WriteFile(file, bytes);
}

// Each filled row left in `store` must hold its own value (with `live_log`, the changed
// one); returns how many are left.
int CheckFilledRows(const StoredSettings& store, bool live_log = false) {
  int kept = 0;
  for (int i = 0; i < kFilledRows; ++i) {
    const std::string key = "setting " + std::to_string(i);
    // A missing row is not a failure here, because the caller decides how many must be left. A row
    // that is present with a wrong value is.
    if (!store.HasKey(key)) continue;
    // With a live log, row 0 must hold the letter b from the later session; the letter a would
    // mean that the log was ignored.
    EXPECT_EQ(store.GetString(key), FilledValue(live_log && i == 0 ? 1 : i)) << key;
    ++kept;
  }
  return kept;
}

struct Damage {
  const char* name;
  // Called with an empty folder around `file`; it builds the whole damaged state itself,
  // companions included.
  std::function<void(const fs::path& file)> apply;
  std::vector<std::string> moved_suffixes;  // companion files expected next to the copy
  bool live_log = false;                    // "setting 0" was changed in a later session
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
       // For a file of 102400 bytes this gives 12, so pages 12 and 13 are overwritten. The first
       // page, with the database header, stays whole, and the damage shows only when the pages
       // behind it are read.
       const std::size_t middle = fs::file_size(file) / 2 / 4096;
       DamagePages(file, {middle, middle + 1});
     },
     {}},
    {"damaged pages with the last write in a live log",
     [](const fs::path& file) {
       FillMultiPageDatabase(file.parent_path(), true);
       // Without a log this case would only repeat the one before it.
       ASSERT_TRUE(fs::exists(file.string() + "-wal"));
       const std::size_t middle = fs::file_size(file) / 2 / 4096;
       DamagePages(file, {middle, middle + 1});
     },
     {"-wal", "-shm"},
     true},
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
       // This is a valid SQLite file with a table of the expected name but columns of its own, so
       // neither the header nor the state of the pages gives it away. It must be moved aside all
       // the same.
       ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE settings(name TEXT, data BLOB)", nullptr, nullptr,
                              nullptr),
                 SQLITE_OK);
       sqlite3_close(db);
     },
     {}},
    {"a folder in its place, with a stale log",
     [](const fs::path& file) {
       fs::create_directories(file);
       WriteFile(file / "inside", "kept with the folder");
       WriteFile(fs::path(file.string() + "-wal"), Garbage(4096, 5));
     },
     {"-wal"}},
};

TEST_F(Settings, UnreadableDatabaseIsMovedAsideReplacedAndLogged) {
  for (const auto& damage : kDamages) {
    SCOPED_TRACE(damage.name);
    // The fixture makes the folder once per test, so each case clears it and starts again without
    // the previous copy and replacement.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    errors_.clear();
    damage.apply(file_);
    const bool folder = fs::is_directory(file_);
    // Taken before the store opens, since opening moves the file away and puts a new one in its
    // place.
    const std::string damaged_bytes = folder ? "" : ReadFile(file_);
    std::vector<std::string> companion_bytes;
    for (const auto& suffix : damage.moved_suffixes)
      companion_bytes.push_back(ReadFile(file_.string() + suffix));

    {
      auto store = OpenStore();
      EXPECT_TRUE(store->IsPersistent());
      CheckFilledRows(*store, damage.live_log);
      // No damaged input holds this key, so the default must come back. The 10 stored next must
      // then survive in the replacement file.
      EXPECT_EQ(store->GetInt("coins", 3), 3);
      store->SetInt("coins", 10);
    }
    const auto copies = CorruptCopies(dir_);
    ASSERT_EQ(copies.size(), 1u);
    const fs::path copy = dir_ / copies[0];
    EXPECT_EQ(fs::is_directory(copy), folder);
    if (folder) {
      EXPECT_EQ(ReadFile(copy / "inside"), "kept with the folder");
    } else {
      // Compared inside EXPECT_TRUE so that a failure does not print kilobytes of binary data, as
      // EXPECT_EQ would.
      EXPECT_TRUE(ReadFile(copy) == damaged_bytes);
    }
    for (std::size_t i = 0; i < damage.moved_suffixes.size(); ++i) {
      const std::string& suffix = damage.moved_suffixes[i];
      EXPECT_TRUE(fs::exists(copy.string() + suffix)) << suffix;
      // The log must be kept byte for byte, as it may hold the last writes. The index is only
      // checked for existence, because SQLite rewrites it while connections use it.
      if (suffix == "-wal") {
        EXPECT_TRUE(ReadFile(copy.string() + suffix) == companion_bytes[i]);
      }
    }
    ASSERT_EQ(errors_.size(), 1u);
    // The path of the copy begins with the path of the original, so the space after it makes sure
    // that the original itself is named in the message.
    EXPECT_NE(errors_[0].find(file_.string() + " "), std::string::npos) << errors_[0];
    EXPECT_NE(errors_[0].find(copy.string()), std::string::npos) << errors_[0];

    auto reopened = OpenStore();
    EXPECT_EQ(reopened->GetInt("coins"), 10);
    // Still one error and one copy: the replacement opens as a normal database and is not moved
    // aside in turn.
    EXPECT_EQ(errors_.size(), 1u);
    EXPECT_EQ(CorruptCopies(dir_).size(), 1u);
  }
}

TEST_F(Settings, EachCorruptionKeepsItsOwnCopy) {
  for (int round = 0; round < 3; ++round) {
    WriteFile(file_, Garbage(4096, round));
    // The returned store is destroyed at once. The rounds may fall within the same second, so the
    // time stamp alone could repeat, and a later copy must not overwrite an earlier one.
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
         // A path below a regular file cannot be created by any user, root included, which file
         // modes would not ensure.
         WriteFile(dir / "plain", "not a folder");
         return StoredSettings::OpenInDir(dir / "plain" / "playkit");
       }},
      {"database file under a regular file",
       [](const fs::path& dir) {
         WriteFile(dir / "plain", "not a folder");
         return StoredSettings::Open(dir / "plain" / "settings.db");
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    errors_.clear();
    auto store = c.open(dir_);
    EXPECT_FALSE(store->IsPersistent());
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_NE(errors_[0].find("in memory"), std::string::npos) << errors_[0];
    EXPECT_NE(errors_[0].find("progress will not be saved"), std::string::npos) << errors_[0];
    store->SetInt("coins", 4);
    store->SetString("skin", "neon");
    store->Save();
    EXPECT_EQ(store->GetInt("coins"), 4);
    EXPECT_EQ(store->GetString("skin"), "neon");
    // The fallback is reported once, at opening; later writes and Save must not add to the log.
    EXPECT_EQ(errors_.size(), 1u);
    // Nothing was damaged here, so nothing may be moved aside.
    EXPECT_TRUE(CorruptCopies(dir_).empty());
  }
}

// Exit codes of the forked child, through which the parent learns which check failed. Test
// expectations would only be recorded in the child's own copy of the framework. The values after
// 10 count on to 13.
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
    // An exception that left this block would unwind into the test runner inside the child and
    // carry on there, so it is turned into an exit code.
    try {
      std::vector<std::string> errors;
      rx::Disposable subscription =
          logging::Subscribe([&](std::string_view condition, std::string_view, logging::LogType) {
            errors.emplace_back(condition);
          });
      auto store = OpenStore();
      // Files may not grow past this: the write below fails as on a full disk.
      signal(SIGXFSZ, SIG_IGN);
      // 65536 bytes, while the value below has 1048576, so no file of the database can take it in.
      // The limit applies only to the child and is set after the store has opened.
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

  // A fresh process state without the limit: the earlier value must be intact, and nothing of the
  // failed write may show.
  auto store = OpenStore();
  EXPECT_EQ(store->GetString("kept"), "before");
  EXPECT_FALSE(store->HasKey("big"));
  EXPECT_TRUE(errors_.empty());
}

TEST_F(Settings, EveryReportedWriteSurvivesTheProcessBeingKilled) {
  constexpr int kWrites = 1000;
  const unsigned seed = std::random_device()();
  // The seed changes on each run, so a failure prints it to allow the same kill points to be tried
  // again.
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    // Well inside the 1000 writes, so that the kill tends to land while the child is still busy.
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
        // Sent only after SetInt has returned, so an index in the pipe means that the store has
        // reported that write as done.
        if (write(pipe_fds[1], &i, sizeof i) != sizeof i) _exit(1);
      }
      _exit(0);
    }
    close(pipe_fds[1]);

    std::vector<int> reported;
    int index = 0;
    bool killed = false;
    // Reading goes on after the kill, because indexes sent before the child died are still in the
    // pipe and count as reported. The loop ends when no process holds the write end, which is why
    // the parent closed its own.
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
    // The child does not wait for the parent and may finish all its writes before the signal
    // arrives, so a normal exit with 0 is accepted too.
    ASSERT_TRUE(WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) == 0));
    ASSERT_GE(static_cast<int>(reported.size()), kill_after);

    auto store = OpenStore();
    EXPECT_TRUE(errors_.empty());
    for (std::size_t i = 0; i < reported.size(); ++i) {
      ASSERT_EQ(reported[i], static_cast<int>(i));
      ASSERT_EQ(store->GetInt("key " + std::to_string(i), -1), static_cast<int>(i));
    }
    const int next = static_cast<int>(reported.size());
    // The kill can fall between SetInt and the report, so one more key than reported may exist.
    // After 500 reports, key 500 may be there and must then hold 500, while key 501 and those
    // after it must be missing.
    if (next < kWrites && store->HasKey("key " + std::to_string(next))) {
      EXPECT_EQ(store->GetInt("key " + std::to_string(next), -1), next);
    }
    for (int i = next + 1; i < kWrites; ++i)
      EXPECT_FALSE(store->HasKey("key " + std::to_string(i)));
  }
}

TEST_F(Settings, InstancesOpeningAtOnceOnAnEmptyFolderAllKeepTheirWrites) {
  constexpr int kRounds = 10, kProcesses = 4;
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    int gate[2];
    ASSERT_EQ(pipe(gate), 0);
    std::vector<pid_t> children;
    for (int p = 0; p < kProcesses; ++p) {
      const pid_t child = fork();
      ASSERT_NE(child, -1);
      if (child == 0) {
        // The read below ends only when no process holds the write end. Each child therefore gives
        // up its inherited copy, and the parent closes its own once all four are forked.
        close(gate[1]);
        char byte;
        // Every child leaves this read at once, when the parent closes the gate.
        if (read(gate[0], &byte, 1) != 0) _exit(3);
        int errors = 0;
        rx::Disposable subscription =
            logging::Subscribe([&](std::string_view, std::string_view, logging::LogType type) {
              if (type == logging::LogType::Error) ++errors;
            });
        auto store = OpenStore();
        // A key per process, so no child overwrites another. The value p + 1 keeps process 0 apart
        // from the default of 0 that a lost write would give.
        store->SetInt("process " + std::to_string(p), p + 1);
        _exit(!store->IsPersistent() ? 1 : errors != 0 ? 2 : 0);
      }
      children.push_back(child);
    }
    close(gate[0]);
    close(gate[1]);
    for (const pid_t child : children) {
      int status = 0;
      ASSERT_EQ(waitpid(child, &status, 0), child);
      ASSERT_TRUE(WIFEXITED(status));
      EXPECT_EQ(WEXITSTATUS(status), 0) << "1: in memory, 2: an error logged";
    }
    // Opened after all the children have ended, so it sees their writes together, whichever of
    // them created the database.
    auto store = OpenStore();
    for (int p = 0; p < kProcesses; ++p)
      EXPECT_EQ(store->GetInt("process " + std::to_string(p)), p + 1) << p;
  }
}

// Leaves coins = 7 and skin = "neon" in `dir`; with `live_log` the last write stays in the
// write-ahead log, as after a crash.
void StoreSample(const fs::path& dir, bool live_log) {
  if (!live_log) {
    auto store = StoredSettings::OpenInDir(dir);
    store->SetInt("coins", 7);
    store->SetString("skin", "neon");
    return;
  }
  const pid_t child = fork();
  if (child == 0) {
    auto store = StoredSettings::OpenInDir(dir);
    store->SetString("skin", "neon");
    // Moves skin into the main file, so that only coins, written next, stays in the log. A reader
    // needs both files to see both values.
    store->Save();
    store->SetInt("coins", 7);
    _exit(0);  // no close: the log keeps the last write
  }
  waitpid(child, nullptr, 0);
}

TEST_F(Settings, ReadOnlyStorageIsReadAndSaysOnceThatNothingWillBeSaved) {
  struct Case {
    const char* name;
    fs::perms folder;
    fs::perms file;
    bool live_log;
  };
  // Rights for group and others are included because the child may have dropped to a user who does
  // not own the files. For a folder, the execute bits added below are what lets a process reach
  // the files in it.
  const fs::perms kReadOnly =
      fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
  const fs::perms kReadOnlyFolder =
      kReadOnly | fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
  const Case cases[] = {
      {"read-only file in a writable folder", fs::perms::all, kReadOnly, false},
      {"readable file in a read-only folder", kReadOnlyFolder, kReadOnly | fs::perms::owner_write,
       false},
      {"read-only file and folder", kReadOnlyFolder, kReadOnly, false},
      {"read-only folder with the last write in the log", kReadOnlyFolder, kReadOnly, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::permissions(dir_, fs::perms::owner_all);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    StoreSample(dir_, c.live_log);
    for (const auto& entry : fs::directory_iterator(dir_)) fs::permissions(entry.path(), c.file);
    const std::string bytes = ReadFile(file_);
    fs::permissions(dir_, c.folder);

    // Problems come back as text and are checked by the parent, as a failed expectation in the
    // child would not reach it.
    const std::string problem = RunWithFileModes([this] {
      std::vector<std::string> errors;
      rx::Disposable subscription = logging::Subscribe(
          [&](std::string_view condition, std::string_view, logging::LogType type) {
            if (type == logging::LogType::Error) errors.emplace_back(condition);
          });
      auto store = OpenStore();
      if (store->IsPersistent()) return std::string("says it is persistent");
      if (store->GetInt("coins") != 7 || store->GetString("skin") != "neon")
        return "did not read the stored values: coins " + std::to_string(store->GetInt("coins"));
      if (errors.size() != 1 || errors[0].find("progress will not be saved") == std::string::npos)
        return "expected one error saying so, got " + std::to_string(errors.size()) +
               (errors.empty() ? "" : ": " + errors[0]);
      // These writes have nowhere to go on disk, yet the session must see them: the stored coins
      // is 7, and after the wipe and the last write it must read as 10.
      store->SetInt("coins", 9);
      store->DeleteKey("skin");
      store->SetFloat("volume", 0.5f);
      store->DeleteAll();
      store->SetInt("coins", 10);
      store->Save();
      if (store->GetInt("coins") != 10) return std::string("lost a write for the session");
      if (errors.size() != 1) return "a write logged: " + errors.back();
      return std::string();
    });
    EXPECT_EQ(problem, "");
    // Gives the owner full rights again, since the next round has to delete the folder's contents.
    fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add);
    // The file must be untouched, although the session wrote, deleted and saved.
    EXPECT_TRUE(ReadFile(file_) == bytes);
    EXPECT_TRUE(CorruptCopies(dir_).empty());
  }
}

struct TablePage {
  std::size_t page;
  std::string path;  // the page's place in the tree: "/" for the root, "/003/" below...
  bool leaf;
  int cells;  // rows held by the page
};

// The pages of the settings table in tree order, as SQLite sees them (log included).
std::vector<TablePage> SettingsPages(const fs::path& file) {
  sqlite3* db = nullptr;
  EXPECT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  // A live log must stay in place for the store to read.
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  sqlite3_stmt* statement = nullptr;
  // dbstat gives a row per page. A parent's path is the beginning of its children's paths, so
  // sorting by path puts "/" first and a parent before the pages below it, and the leaves come in
  // key order.
  EXPECT_EQ(sqlite3_prepare_v2(db,
                               "SELECT pageno, path, pagetype, ncell FROM dbstat "
                               "WHERE name = 'settings' ORDER BY path",
                               -1, &statement, nullptr),
            SQLITE_OK);
  std::vector<TablePage> pages;
  while (sqlite3_step(statement) == SQLITE_ROW) {
    // The texts are copied into strings, because SQLite's column pointers hold only until the next
    // step.
    pages.push_back(
        {static_cast<std::size_t>(sqlite3_column_int(statement, 0)),
         reinterpret_cast<const char*>(sqlite3_column_text(statement, 1)),
         std::string(reinterpret_cast<const char*>(sqlite3_column_text(statement, 2))) == "leaf",
         sqlite3_column_int(statement, 3)});
  }
  sqlite3_finalize(statement);
  sqlite3_close(db);
  return pages;
}

// The pointers refer into `pages`, which must outlive the result and stay unchanged.
std::vector<const TablePage*> Leaves(const std::vector<TablePage>& pages) {
  std::vector<const TablePage*> leaves;
  for (const auto& page : pages)
    if (page.leaf) leaves.push_back(&page);
  return leaves;
}

TEST_F(Settings, DamagedDatabaseKeepsEveryRowOnItsReadablePages) {
  struct Case {
    const char* name;
    bool live_log;
    // The pages to overwrite; with `cut`, the file is cut off before the first of them.
    std::function<std::vector<std::size_t>(const std::vector<TablePage>& pages)> pick;
    bool cut = false;
  };
  const Case cases[] = {
      {"two leaves apart", false,
       [](const auto& pages) {
         const auto leaves = Leaves(pages);
         return std::vector<std::size_t>{leaves[3]->page, leaves[10]->page};
       }},
      {"the first and last leaves", false,
       [](const auto& pages) {
         const auto leaves = Leaves(pages);
         return std::vector<std::size_t>{leaves.front()->page, leaves.back()->page};
       }},
      {"an inner page", false,
       [](const auto& pages) {
         // Neither leaf nor root: losing such a page cuts the way down to its leaves, yet their
         // rows are still expected, since those pages themselves can be read.
         for (const auto& page : pages)
           if (!page.leaf && page.path != "/") return std::vector<std::size_t>{page.page};
         return std::vector<std::size_t>{};
       }},
      {"the root page", false,
       [](const auto& pages) { return std::vector<std::size_t>{pages.front().page}; }},
      {"the schema page", false, [](const auto&) { return std::vector<std::size_t>{1}; }},
      {"the end cut off", false,
       [](const auto& pages) {
         std::size_t last = 0;
         for (const auto& page : pages) last = std::max(last, page.page);
         std::vector<std::size_t> cut;
         // If the highest page is 25, this lists pages 13 to 25, and the file is cut to 12 * 4096
         // = 49152 bytes.
         for (std::size_t page = last / 2 + 1; page <= last; ++page) cut.push_back(page);
         return cut;
       },
       true},
      {"a leaf, with the last write in the log", true,
       [](const auto& pages) {
         const auto leaves = Leaves(pages);
         return std::vector<std::size_t>{leaves[leaves.size() / 2]->page};
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    errors_.clear();
    FillMultiPageDatabase(dir_, c.live_log);
    // Listed before the damage, as SQLite could not walk the tree afterwards.
    const std::vector<TablePage> pages = SettingsPages(file_);
    // The picks rely on this shape: leaves[10] must exist, and a page between the root and the
    // leaves is there only if the tree has three levels.
    ASSERT_GT(Leaves(pages).size(), 12u);
    ASSERT_TRUE(std::any_of(pages.begin(), pages.end(),
                            [](const auto& page) { return !page.leaf && page.path != "/"; }));
    const std::vector<std::size_t> damaged = c.pick(pages);
    ASSERT_FALSE(damaged.empty());
    if (c.cut) {
      fs::resize_file(file_, (damaged.front() - 1) * 4096);
    } else {
      DamagePages(file_, damaged);
    }
    // Sums the rows of all undamaged pages, inner ones included. This is the exact number the
    // store must keep: fewer means that a readable page was missed, more that the count is wrong.
    int readable = 0;
    for (const auto& page : pages)
      if (std::find(damaged.begin(), damaged.end(), page.page) == damaged.end())
        readable += page.cells;

    auto store = OpenStore();
    EXPECT_EQ(CheckFilledRows(*store, c.live_log), readable);
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_NE(errors_[0].find("kept " + std::to_string(readable) + " settings"), std::string::npos)
        << errors_[0];
    // Closed first, so that the check below reads what was written to the new file and not what
    // the first session still held.
    store.reset();
    EXPECT_EQ(CheckFilledRows(*OpenStore(), c.live_log), readable);
  }
}

// A file system for SQLite that kills the process at its n-th file operation that changes
// something or orders changes (write, truncate, sync, delete, create, lock of the shared
// index): every point at which a real kill could cut an operation short. Installed in a
// child process only.
class DyingFileSystem {
 public:
  static void Install(int operations_left) {
    left_ = operations_left;
    root_ = sqlite3_vfs_find(nullptr);
    // Starts as a copy of the default file system, so whatever is not replaced below goes on
    // working as before. The struct is static because SQLite keeps a pointer to it after
    // registration.
    vfs_ = *root_;
    vfs_.zName = "dying";
    // SQLite allocates this many bytes for each file handle: room for the wrapper and, right
    // behind it, the real handle.
    vfs_.szOsFile = static_cast<int>(sizeof(File)) + root_->szOsFile;
    vfs_.xOpen = &Open;
    vfs_.xDelete = [](sqlite3_vfs*, const char* name, int sync) {
      Tick();
      return root_->xDelete(root_, name, sync);
    };
    // The 1 makes it the default, so a database opened without naming a file system goes through
    // it.
    sqlite3_vfs_register(&vfs_, 1);
  }

 private:
  struct File {
    // Must be the first member: SQLite passes a pointer to it, and Real() casts that back to the
    // whole File.
    sqlite3_file base;
    sqlite3_file* real;
  };

  static void Tick() {
    // Runs before the operation it counts, so with 3 left two operations finish and the third
    // never starts. SIGKILL cannot be caught, so no cleanup runs either.
    if (--left_ == 0) raise(SIGKILL);
  }
  static sqlite3_file* Real(sqlite3_file* file) { return reinterpret_cast<File*>(file)->real; }

  static int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags,
                  int* out_flags) {
    auto* shim = reinterpret_cast<File*>(file);
    shim->real = reinterpret_cast<sqlite3_file*>(shim + 1);
    // SQLite calls xClose only when this is set, so it stays null until the real open has produced
    // a usable handle.
    shim->base.pMethods = nullptr;
    if (flags & SQLITE_OPEN_CREATE) Tick();
    const int rc = root_->xOpen(root_, name, shim->real, flags, out_flags);
    if (shim->real->pMethods) {
      // The copy keeps the version number, from which SQLite knows which of the later members
      // exist. The real functions expect their own handle, so even calls that change nothing need
      // a forwarder that swaps the wrapper for it.
      methods_ = *shim->real->pMethods;
      methods_.xClose = [](sqlite3_file* f) {
        const int result = Real(f)->pMethods->xClose(Real(f));
        f->pMethods = nullptr;
        return result;
      };
      methods_.xRead = [](sqlite3_file* f, void* data, int size, sqlite3_int64 offset) {
        return Real(f)->pMethods->xRead(Real(f), data, size, offset);
      };
      methods_.xWrite = [](sqlite3_file* f, const void* data, int size, sqlite3_int64 offset) {
        Tick();
        return Real(f)->pMethods->xWrite(Real(f), data, size, offset);
      };
      methods_.xTruncate = [](sqlite3_file* f, sqlite3_int64 size) {
        Tick();
        return Real(f)->pMethods->xTruncate(Real(f), size);
      };
      methods_.xSync = [](sqlite3_file* f, int flags) {
        Tick();
        return Real(f)->pMethods->xSync(Real(f), flags);
      };
      methods_.xFileSize = [](sqlite3_file* f, sqlite3_int64* size) {
        return Real(f)->pMethods->xFileSize(Real(f), size);
      };
      methods_.xLock = [](sqlite3_file* f, int lock) {
        return Real(f)->pMethods->xLock(Real(f), lock);
      };
      methods_.xUnlock = [](sqlite3_file* f, int lock) {
        return Real(f)->pMethods->xUnlock(Real(f), lock);
      };
      methods_.xCheckReservedLock = [](sqlite3_file* f, int* out) {
        return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
      };
      methods_.xFileControl = [](sqlite3_file* f, int op, void* arg) {
        return Real(f)->pMethods->xFileControl(Real(f), op, arg);
      };
      methods_.xSectorSize = [](sqlite3_file* f) {
        return Real(f)->pMethods->xSectorSize(Real(f));
      };
      methods_.xDeviceCharacteristics = [](sqlite3_file* f) {
        return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
      };
      methods_.xShmMap = [](sqlite3_file* f, int region, int size, int extend,
                            void volatile** out) {
        return Real(f)->pMethods->xShmMap(Real(f), region, size, extend, out);
      };
      methods_.xShmLock = [](sqlite3_file* f, int offset, int n, int flags) {
        // Changes to the shared index go straight to mapped memory and pass through no file call.
        // Counting its locks allows a kill to fall around them.
        Tick();
        return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
      };
      methods_.xShmBarrier = [](sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); };
      methods_.xShmUnmap = [](sqlite3_file* f, int del) {
        return Real(f)->pMethods->xShmUnmap(Real(f), del);
      };
      methods_.xFetch = [](sqlite3_file* f, sqlite3_int64 offset, int size, void** out) {
        return Real(f)->pMethods->xFetch(Real(f), offset, size, out);
      };
      methods_.xUnfetch = [](sqlite3_file* f, sqlite3_int64 offset, void* data) {
        return Real(f)->pMethods->xUnfetch(Real(f), offset, data);
      };
      shim->base.pMethods = &methods_;
    }
    return rc;
  }

  // Static because the callbacks are plain function pointers and can capture nothing.
  static inline int left_ = 0;
  static inline sqlite3_vfs* root_ = nullptr;
  static inline sqlite3_vfs vfs_{};
  static inline sqlite3_io_methods methods_{};
};

TEST_F(Settings, AFirstOpenKilledAtAnyFileOperationLeavesAUsableDatabase) {
  int killed = 0;
  // Each round allows one more operation: with cut 1 the child dies before its first counted one.
  // The loop ends when a child gets through the open and the first write before the count runs
  // out.
  for (int cut = 1;; ++cut) {
    ASSERT_LT(cut, 1000) << "the first open never finished";
    SCOPED_TRACE("killed at file operation " + std::to_string(cut));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    errors_.clear();
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
      // Called after the fork, so the parent's own stores use the normal file system.
      DyingFileSystem::Install(cut);
      auto store = OpenStore();
      store->SetInt("first", 1);
      _exit(store->IsPersistent() ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    const bool finished = WIFEXITED(status);
    if (finished) {
      EXPECT_EQ(WEXITSTATUS(status), 0);
    } else {
      ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
      ++killed;
    }

    {
      auto store = OpenStore();
      EXPECT_TRUE(store->IsPersistent());
      // A killed child never confirmed its write, so the key is checked only when the child
      // finished.
      if (finished) {
        EXPECT_EQ(store->GetInt("first"), 1);
      }
      store->SetInt("after", cut);
    }
    EXPECT_EQ(OpenStore()->GetInt("after"), cut);
    // A half-made database must be completed quietly. Taking it for a corrupt one would log an
    // error and leave a moved-aside copy.
    EXPECT_TRUE(errors_.empty()) << errors_.front();
    EXPECT_TRUE(CorruptCopies(dir_).empty());
    if (finished) break;
  }
  // The open and the first write take a few dozen file operations.
  EXPECT_GT(killed, 10);
  RecordProperty("killed_first_opens", killed);
}

}  // namespace
