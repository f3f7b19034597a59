/*
 * Starts one handler process per address and keeps its pid until waitpid has collected it. Open
 * reaps finished handlers first, so exited ones do not pile up between calls.
 */
#include "services/process_url_opener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>

#include "logging/log.h"

extern char** environ;

namespace services {

ProcessUrlOpener::~ProcessUrlOpener() {
  ReapFinished();
}

void ProcessUrlOpener::ReapFinished() {
  // WNOHANG makes waitpid return 0 while the child still runs, which keeps the pid; a collected
  // child or an error (-1) removes it.
  std::erase_if(handlers_, [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
}

bool ProcessUrlOpener::Open(const std::string& url) {
  ReapFinished();
  // No shell: the address is one argument of the handler, never parsed as a command.
  std::string program = program_;
  std::string arg = url;
  char* argv[] = {program.data(), arg.data(), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) {
    logging::LogWarning("OpenUrl: cannot start " + program_ + " to open " + url);
    return false;
  }
  handlers_.push_back(pid);
  return true;
}

void ProcessUrlOpener::WaitForHandlers() {
  for (pid_t pid : handlers_) {
    while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
  }
  handlers_.clear();
}

}  // namespace services
