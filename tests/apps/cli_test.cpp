/*
 * Starts the built game as a child process and checks its exit code, its printed text and the
 * files it leaves behind. A test passes command-line arguments to the fixture, which forks, sends
 * the child's output to a log, waits for its end and returns code and text together. SetUp gives
 * each test a fresh temporary folder for that log, the data and the screenshots, and TearDown
 * removes it. The lock test also holds the data folder from the test process itself, and the
 * read-only test needs two runs in order.
 */
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "settings/data_dir_lock.h"

namespace {

namespace fs = std::filesystem;

// Codes 120 and 121 come from the child before the game starts: root could not be dropped, or the
// executable could not be run.
struct RunResult {
  int code;  // the exit code, -1 when killed
  std::string output;
};

class Cli : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "playkit-cli-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place, so the pattern holds the real path only after this
    // call.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    // mkdtemp makes the folder for its owner alone; a child that has dropped root must still be
    // able to enter and read it.
    fs::permissions(dir_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec);
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }

  // Runs the game with `args` (stdout and stderr together), its default data folder inside
  // the test's folder; `unprivileged` drops root, so that file modes apply to it.
  RunResult Playkit(const std::vector<std::string>& args, bool unprivileged = false) const {
    const fs::path log = dir_ / "output.txt";
    const pid_t child = fork();
    if (child == 0) {
      // Opened before root is dropped: the child keeps writing through the open descriptor even
      // where its new user could not create the file. Truncation keeps an earlier run's text out
      // of this result.
      const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
      // Both descriptors share one file offset, so stdout and stderr follow each other in the log
      // and do not overwrite one another.
      dup2(out, 1);
      dup2(out, 2);
      setenv("XDG_DATA_HOME", (dir_ / "xdg").c_str(), 1);
      // The user id goes last, because without root the process may no longer change its groups.
      if (unprivileged && geteuid() == 0 &&
          (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0))
        _exit(120);
      std::vector<char*> argv{const_cast<char*>(PLAYKIT_EXECUTABLE)};
      for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
      argv.push_back(nullptr);
      execv(PLAYKIT_EXECUTABLE, argv.data());
      // Reached only when execv fails. _exit ends the child without running the exit handlers it
      // inherited from the test program.
      _exit(121);
    }
    int status = 0;
    // The log is read only after the child has ended, so its text is complete.
    waitpid(child, &status, 0);
    std::ifstream in(log);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1,
            {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()}};
  }

  std::string Data() const { return (dir_ / "data").string(); }

  fs::path dir_;
};

std::size_t Count(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  // The search resumes one character after a match, so overlapping matches count too: "aa" is
  // found twice in "aaa".
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
    ++count;
  return count;
}

TEST_F(Cli, EachArgumentThatCannotWorkIsRefusedWithAPlainMessage) {
  std::ofstream(dir_ / "plain") << "not a folder";
  const std::string shots = (dir_ / "shots").string();
  // No folder can be made below a regular file, not even by root, so this path fails for any user.
  const std::string under_file = (dir_ / "plain" / "shots").string();
  struct Case {
    const char* name;
    std::vector<std::string> args;
    int code;
    std::string says;
  };
  // Arguments that are wrong in themselves give code 2; the screenshot folder that fails on the
  // file system gives code 1. That last case asks for 3000 frames, yet must fail before running
  // one.
  const Case cases[] = {
      {"frames that are no number",
       {"--frames", "abc"},
       2,
       "--frames: \"abc\" is not a number; give a whole number from 0 to 1000000000"},
      {"frames beyond any double",
       {"--frames", "1e310"},
       2,
       "--frames: \"1e310\" is not a whole number from 0 to 1000000000"},
      {"negative frames", {"--frames", "-1"}, 2, "\"-1\" is not a whole number from 0 to"},
      {"frames beyond an int",
       {"--frames", "99999999999"},
       2,
       "\"99999999999\" is not a whole number from 0 to 1000000000"},
      {"fractional clicks",
       {"--demo", "--demo-clicks", "2.5"},
       2,
       "--demo-clicks: \"2.5\" is not a whole number from 0 to 1000000"},
      {"clicks without the demo",
       {"--headless", "--frames", "1", "--demo-clicks", "3"},
       2,
       "--demo-clicks requires --demo"},
      {"an empty data folder",
       {"--headless", "--frames", "1", "--data-dir", ""},
       2,
       "--data-dir: the folder name is empty"},
      {"an empty screenshot folder",
       {"--headless", "--frames", "1", "--screenshot-dir", ""},
       2,
       "--screenshot-dir: the folder name is empty"},
      {"screenshots of no frame",
       {"--headless", "--frames", "0", "--screenshot-dir", shots},
       2,
       "--screenshot-dir writes the last frame, but --frames 0 runs none"},
      {"screenshots of a run without an end",
       {"--screenshot-dir", shots},
       2,
       "a window runs until it is closed; give --frames N"},
      {"a screenshot folder that cannot be made",
       {"--headless", "--frames", "3000", "--screenshot-dir", under_file, "--data-dir", Data()},
       1,
       "cannot create the screenshot folder " + under_file},
  };
  // Catches a huge value written out digit by digit, such as 1e310 in a message. The limit
  // 1000000000 has 10 digits and the longest integer passed above has 11, so neither matches.
  static const std::regex kLongNumber("[0-9]{12,}");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const RunResult run = Playkit(c.args);
    EXPECT_EQ(run.code, c.code) << run.output;
    EXPECT_TRUE(run.output.starts_with("playkit: ")) << run.output;
    EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
    EXPECT_FALSE(std::regex_search(run.output, kLongNumber)) << run.output;
    // Refused before the first frame, and before the stored settings are touched.
    EXPECT_EQ(run.output.find("ran "), std::string::npos) << run.output;
    EXPECT_FALSE(fs::exists(dir_ / "data" / "settings.db"));
  }
  EXPECT_FALSE(fs::exists(shots));
}

TEST_F(Cli, HelpGivesTheDefaultsAndRepeatedOptionsTakeTheLastValue) {
  const RunResult help = Playkit({"--help"});
  EXPECT_EQ(help.code, 0);
  for (const char* part : {"--frames N", "600 frames when headless", "--data-dir DIR",
                           "~/.local/share/playkit", "--demo-clicks N"})
    EXPECT_NE(help.output.find(part), std::string::npos) << part << "\n" << help.output;

  // Neither "new" nor "shots" exists yet, so the game has to create the parent folder as well.
  const std::string shots = (dir_ / "new" / "shots").string();
  // The second --frames wins: 2 frames run, not 5, and the screenshot carries the last frame's
  // number, padded to five digits.
  const RunResult run = Playkit({"--headless", "--frames", "5", "--size", "64x64", "--frames", "2",
                                 "--data-dir", Data(), "--screenshot-dir", shots});
  EXPECT_EQ(run.code, 0) << run.output;
  EXPECT_NE(run.output.find("ran 2 frames"), std::string::npos) << run.output;
  EXPECT_TRUE(fs::exists(fs::path(shots) / "frame_00002.png")) << run.output;
}

TEST_F(Cli, ASecondInstanceOnTheSameDataFolderIsRefused) {
  // The lock must stay held until the child has ended. The holder is this test process, hence
  // getpid() in the expected message.
  const settings::DataDirLock held = settings::DataDirLock::Acquire(Data());
  ASSERT_TRUE(held.Held()) << held.Problem();
  const RunResult run = Playkit({"--headless", "--frames", "1", "--data-dir", Data()});
  EXPECT_EQ(run.code, 1) << run.output;
  EXPECT_NE(run.output.find("playkit: the data folder " + Data() +
                            " is in use by another running game (process " +
                            std::to_string(getpid()) + ")"),
            std::string::npos)
      << run.output;
  EXPECT_NE(run.output.find("--data-dir"), std::string::npos) << run.output;
  EXPECT_FALSE(fs::exists(dir_ / "data" / "settings.db"));
}

TEST_F(Cli, AReadOnlyDataFolderIsReadAndSaysOnceThatProgressWillNotBeSaved) {
  // This run creates the data folder and stores the first launch, which makes the next run report
  // "launches: 2".
  ASSERT_EQ(Playkit({"--headless", "--frames", "1", "--data-dir", Data()}).code, 0);
  // Takes away write permission for everyone. Root would ignore the mode, so the next run is made
  // unprivileged.
  fs::permissions(dir_ / "data", fs::perms::owner_read | fs::perms::owner_exec |
                                     fs::perms::group_read | fs::perms::group_exec |
                                     fs::perms::others_read | fs::perms::others_exec);
  const RunResult run = Playkit({"--headless", "--frames", "3", "--data-dir", Data()}, true);
  // Without write permission on the folder, TearDown could not delete its entries when the tests
  // run as an ordinary user.
  fs::permissions(dir_ / "data", fs::perms::owner_all, fs::perm_options::add);
  EXPECT_EQ(run.code, 0) << run.output;
  EXPECT_EQ(Count(run.output, "progress will not be saved"), 1u) << run.output;
  // The first run's launch was read; this one's stays in memory.
  EXPECT_NE(run.output.find("launches: 2"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("ran 3 frames"), std::string::npos) << run.output;
}

}  // namespace
