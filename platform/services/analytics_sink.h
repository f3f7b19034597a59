// services/analytics_sink.h: where analytics events go: a named event with integer
// parameters, and the level-up event. A real analytics back end implements this; the game
// ships with the JSON-lines file sink (services/json_lines_analytics_sink.h). Events reach
// the sink installed in services/analytics.h.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace services {

// Integer parameters of an event, in order.
using EventParameters = std::vector<std::pair<std::string, int>>;

class AnalyticsSink {
 public:
  virtual ~AnalyticsSink() = default;

  virtual void CustomEvent(std::string_view name, const EventParameters& parameters) = 0;
  virtual void LevelUp(int level) = 0;  // the player reached this level (1-based)
};

}  // namespace services
