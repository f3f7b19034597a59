/*
 * Shows who may hold the lock on a data folder and what a refused caller is told. A second holder
 * is tried in the same process and then against a forked child, with the release coming from a
 * move, a destructor or the death of the process. The last test covers folders where no lock can
 * be taken. The lock file's mere presence means nothing; only a live holder counts.
 */
#include "settings/data_dir_lock.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "settings_fixture.h"

namespace {

namespace fs = std::filesystem;
using settings::DataDirLock;
using DataDirLockTest = SettingsFolder;

TEST_F(DataDirLockTest, ASecondHolderIsRefusedUntilTheFirstReleases) {
  std::optional<DataDirLock> first = DataDirLock::Acquire(dir_);
  ASSERT_TRUE(first->Held()) << first->Problem();
  EXPECT_EQ(first->Problem(), "");

  // Even the same process is refused a second lock, and the message names that process as the
  // holder.
  const DataDirLock second = DataDirLock::Acquire(dir_);
  EXPECT_EQ(second.GetState(), DataDirLock::State::InUse);
  EXPECT_NE(second.Problem().find(dir_.string() + " is in use"), std::string::npos)
      << second.Problem();
  EXPECT_NE(second.Problem().find("(process " + std::to_string(getpid()) + ")"), std::string::npos)
      << second.Problem();

  DataDirLock moved = std::move(*first);
  // Destroys the moved-from lock. Ownership has passed to `moved`, so the folder must remain
  // locked.
  first.reset();
  EXPECT_TRUE(moved.Held());
  EXPECT_EQ(DataDirLock::Acquire(dir_).GetState(), DataDirLock::State::InUse);
  // Assigning a new lock releases the old one, which is why dir_ can be taken again below.
  moved = DataDirLock::Acquire(dir_ / "other");
  EXPECT_TRUE(moved.Held());
  EXPECT_TRUE(DataDirLock::Acquire(dir_).Held());
}

TEST_F(DataDirLockTest, AHolderThatIsKilledLeavesTheFolderFree) {
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    close(ready[0]);
    const DataDirLock lock = DataDirLock::Acquire(dir_);
    const char held = lock.Held() ? 'y' : 'n';
    // The byte tells the parent that the attempt is over, so the parent does not try the folder
    // too early. _exit leaves without running the test program's exit handlers in the child.
    if (write(ready[1], &held, 1) != 1) _exit(1);
    // Keeps the child, and with it the lock, alive until the signal arrives.
    pause();
    _exit(0);
  }
  // With its own write end closed, the parent's read returns 0 instead of blocking if the child
  // dies before writing.
  close(ready[1]);
  char held = 0;
  ASSERT_EQ(read(ready[0], &held, 1), 1);
  close(ready[0]);
  EXPECT_EQ(held, 'y');
  const DataDirLock refused = DataDirLock::Acquire(dir_);
  EXPECT_EQ(refused.GetState(), DataDirLock::State::InUse);
  EXPECT_NE(refused.Problem().find("(process " + std::to_string(child) + ")"), std::string::npos)
      << refused.Problem();

  // SIGKILL gives the child no chance to run a destructor, so the release has to come from the
  // system.
  kill(child, SIGKILL);
  // After this wait the child is gone for certain, and its lock with it.
  ASSERT_EQ(waitpid(child, nullptr, 0), child);
  EXPECT_TRUE(fs::exists(dir_ / settings::kLockFileName));
  EXPECT_TRUE(DataDirLock::Acquire(dir_).Held());
}

TEST_F(DataDirLockTest, CreatesTheFolderAndSaysWhyWhenNoLockCanBeTaken) {
  EXPECT_TRUE(DataDirLock::Acquire(dir_ / "new" / "playkit").Held());
  EXPECT_TRUE(fs::exists(dir_ / "new" / "playkit" / settings::kLockFileName));

  std::ofstream(dir_ / "plain") << "not a folder";
  // A plain file stands where a parent folder is needed, so creating the folder fails.
  const DataDirLock under_file = DataDirLock::Acquire(dir_ / "plain" / "playkit");
  EXPECT_EQ(under_file.GetState(), DataDirLock::State::Unavailable);
  EXPECT_NE(under_file.Problem().find("cannot create the data folder"), std::string::npos)
      << under_file.Problem();

  // A read-only folder: an existing lock file still locks, a missing one cannot be made.
  const fs::path with_file = dir_ / "with";
  const fs::path without_file = dir_ / "without";
  // The result is dropped at once: the lock is released, but its file stays for the read-only
  // case.
  DataDirLock::Acquire(with_file);
  fs::create_directories(without_file);
  const fs::perms read_only = fs::perms::owner_read | fs::perms::owner_exec |
                              fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec;
  fs::permissions(dir_, read_only, fs::perm_options::add);
  for (const fs::path& folder : {with_file, without_file}) fs::permissions(folder, read_only);
  const std::string problem = RunWithFileModes([&] {
    const DataDirLock locked = DataDirLock::Acquire(with_file);
    if (!locked.Held()) return "the existing lock file: " + locked.Problem();
    const DataDirLock missing = DataDirLock::Acquire(without_file);
    if (missing.GetState() != DataDirLock::State::Unavailable ||
        missing.Problem().find("cannot open the lock file") == std::string::npos)
      return "the missing lock file: " + missing.Problem();
    // Spelled as std::string because all returns of the lambda must have the same type; empty
    // means both checks passed.
    return std::string();
  });
  EXPECT_EQ(problem, "");
  // Entries can only be deleted from a writable folder, so write permission comes back before the
  // test ends.
  for (const fs::path& folder : {with_file, without_file})
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add);
}

}  // namespace
