/*
 * Turns an event into a JSON object and appends it to a file that is opened by the first event,
 * not by the constructor. Both event methods go through Append, which keeps the stream open
 * between events; a failed write closes it, so the next event opens the file anew.
 */
#include "services/json_lines_analytics_sink.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cstring>
#include <ctime>

#include "logging/log.h"

namespace services {

namespace {
std::string UtcNow() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}
}  // namespace

JsonLinesAnalyticsSink::JsonLinesAnalyticsSink(std::filesystem::path file)
    : file_(std::move(file)) {}

JsonLinesAnalyticsSink::~JsonLinesAnalyticsSink() {
  if (out_) std::fclose(out_);
}

void JsonLinesAnalyticsSink::CustomEvent(std::string_view name, const EventParameters& parameters) {
  Append(name, parameters);
}

void JsonLinesAnalyticsSink::LevelUp(int level) {
  Append("level_up", {{"level", level}});
}

void JsonLinesAnalyticsSink::Append(std::string_view name, const EventParameters& parameters) {
  nlohmann::json params = nlohmann::json::object();
  for (const auto& [key, value] : parameters) params[key] = value;
  nlohmann::json line = {{"time", UtcNow()}, {"event", std::string(name)}, {"params", params}};
  const std::string text = line.dump() + "\n";

  if (!out_) out_ = std::fopen(file_.c_str(), "a");
  const bool written = out_ && std::fwrite(text.data(), 1, text.size(), out_) == text.size() &&
                       std::fflush(out_) == 0;
  if (written) {
    failure_reported_ = false;
    return;
  }
  // Read before the fclose below, which may overwrite errno.
  const int error = errno;
  ++dropped_;
  if (out_) {
    std::fclose(out_);
    out_ = nullptr;
  }
  if (failure_reported_) return;
  // Set by the first failure and cleared by the next successful write: three events lost in a row
  // add 3 to dropped_ but log one error.
  failure_reported_ = true;
  logging::LogError("analytics: cannot write " + file_.string() + ": " + std::strerror(error) +
                    "; events are dropped until it can be written");
}

}  // namespace services
