// services/analytics.h: the process's analytics output. The executable installs a sink at
// start (the JSON-lines file in the data folder); game code sends events here and never
// knows the sink. Without a sink events are dropped. Main thread only.
#pragma once

#include <memory>
#include <string_view>

#include "services/analytics_sink.h"

namespace services {

class Analytics {
 public:
  Analytics() = delete;

  static void SetSink(std::shared_ptr<AnalyticsSink> sink);  // null drops events
  static AnalyticsSink* Sink();                              // the installed sink, or null

  static void CustomEvent(std::string_view name, const EventParameters& parameters);
  static void LevelUp(int level);
};

}  // namespace services
