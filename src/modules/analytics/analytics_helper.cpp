/*
 * Sends level numbers to the analytics service, adding 1 to the stored number on the way, and
 * repeats them in the log when LogToConsole is set.
 */
#include "modules/analytics/analytics_helper.h"

#include <string>

#include "frame/tidewell_log.h"
#include "services/analytics.h"

namespace {
// |line| is a format string whose {0} receives the same 1-based number as the event.
void SendLevelEvent(std::string_view name, int level, std::string_view line) {
  services::Analytics::CustomEvent(name, {{"level", level + 1}});
  if (AnalyticsHelper::Track::LogToConsole)
    Tidewell::Utils::TidewellLog::LogErrorFormat(line, level + 1);
}
}  // namespace

void AnalyticsHelper::Track::LevelStart(int level) {
  SendLevelEvent(EventNames::Level_start, level, "Kesto: Level Start {0}");
}

void AnalyticsHelper::Track::LevelFail(int level) {
  SendLevelEvent(EventNames::Level_fail, level, "Kesto: Level Fail {0}");
}

void AnalyticsHelper::Track::PlayerLevel(int level) {
  services::Analytics::LevelUp(level + 1);
  if (LogToConsole)
    Tidewell::Utils::TidewellLog::LogErrorFormat("Kesto: Player level {0}", level + 1);
}
