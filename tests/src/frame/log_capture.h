// tests/src/frame/log_capture.h: records what reaches the engine's log stream, with the log
// facade's gate open, so tests can check the exact lines code sends through the facade.
#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "frame/tidewell_log.h"
#include "logging/log.h"
#include "rx/disposable.h"

namespace frame_test {

struct LoggedLine {
  logging::LogType type;
  std::string text;
  friend bool operator==(const LoggedLine&, const LoggedLine&) = default;
  friend std::ostream& operator<<(std::ostream& out, const LoggedLine& line) {
    return out << logging::LogTypeName(line.type) << ": \"" << line.text << "\"";
  }
};

class LogCapture {
 public:
  // Opens the gate (unless told not to) and records every message; the sink writes nothing.
  explicit LogCapture(bool open_gate = true) {
    Tidewell::Utils::TidewellLog::SetGateOpenForTests(open_gate);
    logging::SetOutputSink([this](logging::LogType, std::string_view) { ++written_; });
    subscription_ = logging::Subscribe(
        [this](std::string_view condition, std::string_view, logging::LogType type) {
          lines_.push_back({type, std::string(condition)});
        });
  }
  ~LogCapture() {
    subscription_.Dispose();
    logging::SetOutputSink({});
    Tidewell::Utils::TidewellLog::ResetForTests();
  }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LoggedLine>& Lines() const { return lines_; }
  int Written() const { return written_; }  // lines the output sink was asked to write
  void Clear() {
    lines_.clear();
    written_ = 0;
  }

 private:
  std::vector<LoggedLine> lines_;
  int written_ = 0;
  rx::Disposable subscription_;
};

// Shorthand for an expected error line.
inline LoggedLine ErrorLine(std::string text) {
  return {logging::LogType::Error, std::move(text)};
}

}  // namespace frame_test
