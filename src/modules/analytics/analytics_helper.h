// modules/analytics/analytics_helper.h: the game's level events, sent to the analytics
// output (services/analytics.h). The game flow calls Track with the stored, 0-based level
// number; events carry it 1-based.
#pragma once

#include <string_view>

class AnalyticsHelper {
 public:
  AnalyticsHelper() = delete;

  struct EventNames {
    static constexpr std::string_view Level_start = "Level_start";
    static constexpr std::string_view Level_fail = "Level_fail";
  };

  class Track {
   public:
    Track() = delete;

    // Also write each event to the log, at error level ("Kesto: Level Start 1").
    static inline bool LogToConsole = false;

    static void LevelStart(int level);   // "Level_start" with "level" = level + 1
    static void LevelFail(int level);    // "Level_fail" with "level" = level + 1
    static void PlayerLevel(int level);  // the level-up event with level + 1
  };
};
