/*
 * Forwards events to one process-wide sink held in a function-local static, which starts out null.
 */
#include "services/analytics.h"

namespace services {

namespace {
std::shared_ptr<AnalyticsSink>& Slot() {
  static std::shared_ptr<AnalyticsSink> sink;
  return sink;
}
}  // namespace

void Analytics::SetSink(std::shared_ptr<AnalyticsSink> sink) {
  Slot() = std::move(sink);
}

AnalyticsSink* Analytics::Sink() {
  return Slot().get();
}

void Analytics::CustomEvent(std::string_view name, const EventParameters& parameters) {
  // The local copy shares ownership, so the sink outlives this call even if SetSink replaces it
  // meanwhile.
  if (auto sink = Slot()) sink->CustomEvent(name, parameters);
}

void Analytics::LevelUp(int level) {
  if (auto sink = Slot()) sink->LevelUp(level);
}

}  // namespace services
