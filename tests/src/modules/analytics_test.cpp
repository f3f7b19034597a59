/*
 * Checks what the level events write to an analytics sink and to the log. Each test goes through
 * the static AnalyticsHelper::Track calls, then reads the result back from a JSON-lines file in a
 * temporary folder, from the captured log or from the sink's count of dropped events. The sink and
 * the LogToConsole switch are static and outlive a test, so the fixture puts both back when it is
 * destroyed.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "log_capture.h"
#include "modules/analytics/analytics_helper.h"
#include "services/analytics.h"
#include "services/json_lines_analytics_sink.h"
#include "temp_dir.h"

namespace {

class Analytics : public ::testing::Test {
 protected:
  // This body runs before the members are destroyed, so the static sink is replaced while the
  // temporary folder still exists.
  ~Analytics() override {
    services::Analytics::SetSink(nullptr);
    AnalyticsHelper::Track::LogToConsole = false;
  }
  // A line that is not valid JSON makes parse throw, which fails the test; a missing file gives an
  // empty list.
  std::vector<nlohmann::json> Lines(const std::filesystem::path& file) const {
    std::vector<nlohmann::json> out;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
    return out;
  }

  game_test::TempDir temp_;
  // Has to stay below temp_: members are initialised in order of declaration, and this one calls
  // temp_.
  const std::filesystem::path& dir_ = temp_.Path();
  frame_test::LogCapture logs;
};

TEST_F(Analytics, LevelEventsAreAppendedAsJsonLinesWithOneBasedLevels) {
  const auto file = dir_ / "analytics.jsonl";
  services::Analytics::SetSink(std::make_shared<services::JsonLinesAnalyticsSink>(file));
  AnalyticsHelper::Track::LevelStart(0);
  AnalyticsHelper::Track::PlayerLevel(1);
  AnalyticsHelper::Track::LevelFail(4);
  const auto lines = Lines(file);
  // Must stop the test on a mismatch, because the loop below indexes the three expected entries by
  // line number.
  ASSERT_EQ(lines.size(), 3u);
  // Callers pass zero-based levels and the file holds them plus one: LevelFail(4) is written as
  // level 5.
  const std::pair<const char*, int> expected[] = {
      {"Level_start", 1}, {"level_up", 2}, {"Level_fail", 5}};
  for (std::size_t i = 0; i < lines.size(); ++i) {
    EXPECT_EQ(lines[i]["event"], expected[i].first);
    EXPECT_EQ(lines[i]["params"], nlohmann::json({{"level", expected[i].second}}));
    EXPECT_EQ(lines[i]["time"].get<std::string>().size(), 20u);  // 2025-03-01T12:00:00Z
  }
  EXPECT_TRUE(logs.Lines().empty()) << "nothing goes to the log unless asked";
}

TEST_F(Analytics, WithLogToConsoleEachEventIsAlsoAnErrorLine) {
  AnalyticsHelper::Track::LogToConsole = true;
  AnalyticsHelper::Track::LevelStart(0);
  AnalyticsHelper::Track::LevelFail(2);
  AnalyticsHelper::Track::PlayerLevel(3);
  EXPECT_EQ(logs.Lines(),
            std::vector<frame_test::LoggedLine>({frame_test::ErrorLine("Kesto: Level Start 1"),
                                                 frame_test::ErrorLine("Kesto: Level Fail 3"),
                                                 frame_test::ErrorLine("Kesto: Player level 4")}));
}

TEST_F(Analytics, AnUnwritableFileIsReportedOnceAndTheGameGoesOn) {
  // The data folder itself stands where the file should be: it cannot be opened for writing.
  auto sink = std::make_shared<services::JsonLinesAnalyticsSink>(dir_);
  services::Analytics::SetSink(sink);
  // Three events meet the same unopenable path: all three count as dropped, but only the first
  // failure is logged.
  for (int level = 0; level < 3; ++level) AnalyticsHelper::Track::LevelStart(level);
  EXPECT_EQ(sink->DroppedEvents(), 3);
  ASSERT_EQ(logs.Lines().size(), 1u);
  EXPECT_EQ(logs.Lines()[0].type, logging::LogType::Error);
  EXPECT_NE(logs.Lines()[0].text.find("analytics: cannot write " + dir_.string()),
            std::string::npos);
}

}  // namespace
