// frame/loading_task.h: a start-up task of the loading screen: a TaskQueue task that also
// tells its share of the start-up work, its progress and the text to show while it runs.
#pragma once

#include <optional>
#include <string>

#include "frame/task.h"

namespace Tidewell::Playkit::Initialization {

class ILoadingTask : public Common::ITask<ILoadingTask> {
 public:
  // Share of the whole start-up work.
  virtual int Weight() const = 0;
  // Describes the failure; set before Error is reported.
  virtual std::string ErrorMsg() const { return _errorMsg; }
  // Short fixed text naming the task kind ("SLT", "RMT").
  virtual std::string ErrorCode() const = 0;
  // 0..1 while running; negative when the task reports no progress.
  virtual float Progress() const = 0;
  // The localization term to show while the task runs, or none.
  virtual std::optional<std::string> LoadingText() const = 0;
  // A flag every loading task carries; false unless set.
  bool SendLoadingEvent() const { return _sendLoadingEvent; }
  void SetSendLoadingEvent(bool value) { _sendLoadingEvent = value; }

 protected:
  void SetErrorMsg(std::string message) { _errorMsg = std::move(message); }

 private:
  std::string _errorMsg;
  bool _sendLoadingEvent = false;
};

}  // namespace Tidewell::Playkit::Initialization
