#include "settings/data_dir_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>
#include <utility>

namespace settings {

namespace fs = std::filesystem;

namespace {

// The process id the holder wrote into the lock file, or "" when it cannot be read.
std::string RecordedHolder(int fd) {
  char text[32] = {};
  const ssize_t size = pread(fd, text, sizeof text - 1, 0);
  if (size <= 0) return {};
  std::string holder(text, static_cast<std::size_t>(size));
  while (!holder.empty() && (holder.back() == '\n' || holder.back() == ' ')) holder.pop_back();
  for (char c : holder)
    if (c < '0' || c > '9') return {};
  return holder;
}

}  // namespace

DataDirLock DataDirLock::Acquire(const fs::path& data_dir) {
  DataDirLock lock;
  std::error_code error;
  fs::create_directories(data_dir, error);
  if (error) {
    lock.problem_ = "cannot create the data folder " + data_dir.string() + ": " + error.message();
    return lock;
  }
  const fs::path file = data_dir / kLockFileName;
  int fd = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  const bool writable = fd >= 0;
  // A read-only folder still allows locking a lock file that is already there.
  if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM))
    fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    lock.problem_ = "cannot open the lock file " + file.string() + ": " + std::strerror(errno);
    return lock;
  }
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int code = errno;
    if (code == EWOULDBLOCK) {
      lock.state_ = State::InUse;
      const std::string holder = RecordedHolder(fd);
      lock.problem_ = "the data folder " + data_dir.string() +
                      " is in use by another running game" +
                      (holder.empty() ? std::string() : " (process " + holder + ")");
    } else {
      lock.problem_ = "cannot lock " + file.string() + ": " + std::strerror(code);
    }
    close(fd);
    return lock;
  }
  lock.state_ = State::Held;
  lock.fd_ = fd;
  if (writable) {
    const std::string pid = std::to_string(getpid()) + "\n";
    // Only informative: the lock holds just as well without it.
    const bool recorded = ftruncate(fd, 0) == 0 &&
                          pwrite(fd, pid.data(), pid.size(), 0) == static_cast<ssize_t>(pid.size());
    static_cast<void>(recorded);
  }
  return lock;
}

DataDirLock::DataDirLock(DataDirLock&& other) noexcept
    : state_(other.state_), fd_(std::exchange(other.fd_, -1)), problem_(std::move(other.problem_)) {
  other.state_ = State::Unavailable;
}

DataDirLock& DataDirLock::operator=(DataDirLock&& other) noexcept {
  if (this != &other) {
    Release();
    state_ = std::exchange(other.state_, State::Unavailable);
    fd_ = std::exchange(other.fd_, -1);
    problem_ = std::move(other.problem_);
  }
  return *this;
}

DataDirLock::~DataDirLock() {
  Release();
}

void DataDirLock::Release() {
  // Closing the only descriptor of the open file drops the flock; the file itself stays, so
  // that a waiting instance never locks a file that is being unlinked.
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
}

}  // namespace settings
