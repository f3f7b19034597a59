// services/process_url_opener.h: the desktop build's opener: it starts the system's address
// handler ("xdg-open" by default) with the address as its one argument, directly and never
// through a shell, and collects the handlers that have exited so none stays a zombie.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "services/url_opener.h"

namespace services {

class ProcessUrlOpener final : public UrlOpener {
 public:
  explicit ProcessUrlOpener(std::string program = "xdg-open") : program_(std::move(program)) {}
  ~ProcessUrlOpener() override;  // collects the handlers that have exited by then

  // Starts `program url`; false (and a warning) when the program cannot be started.
  bool Open(const std::string& url) override;
  // Waits until every handler started so far has exited (shutdown, tests).
  void WaitForHandlers();
  std::size_t RunningHandlers() const { return handlers_.size(); }  // not yet collected

 private:
  void ReapFinished();

  std::string program_;
  std::vector<pid_t> handlers_;  // only our own: other children are none of our business
};

}  // namespace services
