#include "engine/application.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <vector>

#include "logging/log.h"

extern char** environ;

namespace engine {

namespace {

bool StartsWith(std::string_view s, std::string_view prefix) {
  return s.size() >= prefix.size() && s.substr(0, prefix.size()) == prefix;
}

// Handlers exit on their own; collect the ones that have, so none stays a zombie. Only our
// own handlers: other children of the process are none of our business.
std::vector<pid_t>& Handlers() {
  static std::vector<pid_t> pids;
  return pids;
}

void ReapFinishedHandlers() {
  auto& pids = Handlers();
  pids.erase(std::remove_if(pids.begin(), pids.end(),
                            [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; }),
             pids.end());
}

void Launch(const std::string& url) {
  ReapFinishedHandlers();
  // No shell: the address is one argument of xdg-open, never parsed as a command.
  const char* program = "xdg-open";
  std::string arg = url;
  char* argv[] = {const_cast<char*>(program), arg.data(), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, program, nullptr, nullptr, argv, environ) != 0) {
    logging::LogWarning("Application: cannot start xdg-open to open " + url);
    return;
  }
  Handlers().push_back(pid);
}

}  // namespace

bool Application::IsOpenableUrl(std::string_view url) {
  if (url.empty() || url.size() > 2048) return false;
  for (unsigned char c : url)
    if (c <= 0x20 || c == 0x7f) return false;
  std::string_view rest;
  for (std::string_view scheme : {"http://", "https://", "market://", "itms-apps://"}) {
    if (StartsWith(url, scheme)) {
      rest = url.substr(scheme.size());
      break;
    }
  }
  if (rest.empty()) return false;
  const auto end = rest.find_first_of("/?#");
  const std::string_view host = rest.substr(0, end);
  return !host.empty() && host.front() != '-';
}

bool Application::OpenUrl(std::string_view url) {
  if (!IsOpenableUrl(url)) {
    logging::LogError("Application: refused to open the address \"" +
                      std::string(url.substr(0, 200)) + "\"");
    return false;
  }
  opened_urls_.emplace_back(url);
  if (launch_urls_) Launch(std::string(url));
  return true;
}

}  // namespace engine
