// settings/data_dir_lock.h: one running game per data folder. The executable takes the lock
// at start and holds it for the life of the process, so that two instances never overwrite
// each other's settings from stale copies in memory.
//
// The lock is an advisory lock (flock) on "<data dir>/playkit.lock", which also records the
// holder's process id for the message a second instance prints. The system drops the lock
// when the holder exits in any way, killed included, so a stale file never blocks a start.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace settings {

// The lock file's name inside the data folder.
inline constexpr std::string_view kLockFileName = "playkit.lock";

class DataDirLock {
 public:
  enum class State {
    Held,         // this process holds the folder
    InUse,        // another process holds it
    Unavailable,  // no lock could be taken (say, a read-only folder without a lock file)
  };

  // Creates `data_dir` if missing and tries once, without waiting, to lock it.
  static DataDirLock Acquire(const std::filesystem::path& data_dir);

  DataDirLock(DataDirLock&& other) noexcept;
  DataDirLock& operator=(DataDirLock&& other) noexcept;
  DataDirLock(const DataDirLock&) = delete;
  DataDirLock& operator=(const DataDirLock&) = delete;
  ~DataDirLock();  // releases the lock if held

  State GetState() const { return state_; }
  bool Held() const { return state_ == State::Held; }
  // Why the lock is not held, naming the folder (and the holder when known); "" when held.
  const std::string& Problem() const { return problem_; }

 private:
  DataDirLock() = default;
  void Release();

  State state_ = State::Unavailable;
  int fd_ = -1;
  std::string problem_;
};

}  // namespace settings
