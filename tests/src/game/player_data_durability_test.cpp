#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <random>
#include <sstream>
#include <string>

#include "game/managers/m_data.h"
#include "game_test_support.h"
#include "settings/stored_settings.h"

namespace game_test {
namespace {

using Keys = Managers::MData::PrefsNames;

struct Acked {
  int money = 0;
  int level = 0;
  int lines = 0;
};

// Reads what arrives within `timeout_ms` into `acked`; false once the pipe has closed.
bool ReadAcks(int fd, Acked& acked, std::string& pending, int timeout_ms) {
  pollfd waiting{fd, POLLIN, 0};
  if (poll(&waiting, 1, timeout_ms) <= 0) return true;
  char buffer[4096];
  const ssize_t got = read(fd, buffer, sizeof buffer);
  if (got <= 0) return false;
  pending.append(buffer, static_cast<std::size_t>(got));
  for (std::size_t end; (end = pending.find('\n')) != std::string::npos;) {
    std::istringstream line(pending.substr(0, end));
    line >> acked.money >> acked.level;
    ++acked.lines;
    pending.erase(0, end + 1);
  }
  return true;
}

// Many trials by default; PLAYKIT_DURABILITY_TRIALS asks for a longer soak.
int Trials() {
  if (const char* soak = std::getenv("PLAYKIT_DURABILITY_TRIALS"))
    return std::max(1, std::atoi(soak));
  return 60;
}

TEST(PlayerDataDurability, EveryAcknowledgedCoinAndLevelSurvivesAKillAtAnyMoment) {
  std::mt19937 random(20240601u);
  int killed_while_writing = 0;
  for (int trial = 0; trial < Trials(); ++trial) {
    SCOPED_TRACE("trial " + std::to_string(trial));
    TempDir dir;
    int pipe_fds[2];
    ASSERT_EQ(pipe(pipe_fds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(pipe_fds[0]);
      const std::string fd = std::to_string(pipe_fds[1]);
      execl(PLAYKIT_PLAYER_DATA_CHILD, PLAYKIT_PLAYER_DATA_CHILD, dir.Path().c_str(), fd.c_str(),
            static_cast<char*>(nullptr));
      _exit(127);
    }
    close(pipe_fds[1]);
    Acked acked;
    std::string pending;
    // Wait for the first acknowledgement (the child has started), then let it write for a
    // random while before the kill.
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (acked.lines == 0 && std::chrono::steady_clock::now() < give_up &&
           ReadAcks(pipe_fds[0], acked, pending, 100)) {
    }
    ASSERT_GT(acked.lines, 0) << "the child never acknowledged a write";
    const int run_ms = std::uniform_int_distribution<int>(0, 30)(random);
    const auto stop = std::chrono::steady_clock::now() + std::chrono::milliseconds(run_ms);
    while (std::chrono::steady_clock::now() < stop) ReadAcks(pipe_fds[0], acked, pending, 1);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended by itself with " << status;
    while (ReadAcks(pipe_fds[0], acked, pending, 1000)) {
    }  // what was written before the kill
    close(pipe_fds[0]);
    killed_while_writing += pending.empty() ? 0 : 1;

    auto store = settings::StoredSettings::OpenInDir(dir.Path());
    ASSERT_TRUE(store->IsPersistent());
    const int money = store->GetInt(Keys::MONEY, -1);
    const int level = store->GetInt(Keys::CURRENT_LEVEL, -1);
    // At most the one write in flight goes beyond what was acknowledged; nothing acknowledged
    // is missing.
    EXPECT_GE(money, acked.money);
    EXPECT_LE(money, acked.money + 1);
    EXPECT_GE(level, acked.level);
    EXPECT_LE(level, acked.level + 1);
    EXPECT_EQ(store->GetString(Keys::UPGRADES), "[0]");
  }
  RecordProperty("killed_mid_line", killed_while_writing);
}

}  // namespace
}  // namespace game_test
