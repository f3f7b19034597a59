// services/json_lines_analytics_sink.h: an analytics sink that appends each event as one
// line of JSON to a file (in the data folder, "analytics.jsonl"):
//   {"time":"2025-03-01T12:00:00Z","event":"Level_start","params":{"level":1}}
//   {"time":"2025-03-01T12:01:10Z","event":"level_up","params":{"level":2}}
// Each line is flushed as it is written. A file that cannot be opened or written is logged
// once (logging::LogError) and its events are dropped; later events try again, silently,
// until a write succeeds.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "services/analytics_sink.h"

namespace services {

class JsonLinesAnalyticsSink final : public AnalyticsSink {
 public:
  explicit JsonLinesAnalyticsSink(std::filesystem::path file);
  ~JsonLinesAnalyticsSink() override;
  JsonLinesAnalyticsSink(const JsonLinesAnalyticsSink&) = delete;
  JsonLinesAnalyticsSink& operator=(const JsonLinesAnalyticsSink&) = delete;

  void CustomEvent(std::string_view name, const EventParameters& parameters) override;
  void LevelUp(int level) override;

  const std::filesystem::path& File() const { return file_; }
  int DroppedEvents() const { return dropped_; }  // events that could not be written

 private:
  void Append(std::string_view name, const EventParameters& parameters);

  std::filesystem::path file_;
  std::FILE* out_ = nullptr;
  bool failure_reported_ = false;
  int dropped_ = 0;
};

}  // namespace services
