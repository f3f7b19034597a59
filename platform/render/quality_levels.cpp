/*
 * Keeps one process-wide list of quality levels and the index of the current one. Reads of a level
 * go through the range check in Level, while the setters keep the list non-empty, the index inside
 * it and the sample counts at 0, 2, 4 or 8.
 */
#include "render/quality_levels.h"

#include <stdexcept>

#include "logging/log.h"

namespace render {
namespace {

struct State {
  std::vector<QualityLevel> levels;
  int current = 2;
};

State Defaults() {
  return State{{{"Low", 0}, {"Medium", 0}, {"High", 2}, {"Ultra", 4}}, 2};
}

// Built on first use, so it is ready even for callers that run during static initialisation.
State& TheState() {
  static State state = Defaults();
  return state;
}

int RoundSamples(int samples) {
  // 6 becomes 4, 16 becomes 8, and 1 or a negative count becomes 0.
  return samples >= 8 ? 8 : samples >= 4 ? 4 : samples >= 2 ? 2 : 0;
}

}  // namespace

std::vector<std::string> QualityLevels::Names() {
  std::vector<std::string> names;
  for (const auto& l : TheState().levels) names.push_back(l.name);
  return names;
}

int QualityLevels::Count() {
  return static_cast<int>(TheState().levels.size());
}

const QualityLevel& QualityLevels::Level(int index) {
  const auto& levels = TheState().levels;
  if (index < 0 || index >= static_cast<int>(levels.size()))
    throw std::out_of_range("quality level " + std::to_string(index) + " does not exist");
  // The reference lasts until SetLevels or Reset replaces the list.
  return levels[static_cast<std::size_t>(index)];
}

int QualityLevels::GetQualityLevel() {
  return TheState().current;
}

void QualityLevels::SetQualityLevel(int index, bool /*apply_expensive_changes*/) {
  if (index < 0 || index >= Count()) {
    logging::LogError("quality level " + std::to_string(index) + " does not exist (0.." +
                      std::to_string(Count() - 1) + ")");
    return;
  }
  TheState().current = index;
}

const std::string& QualityLevels::CurrentName() {
  return Level(GetQualityLevel()).name;
}

int QualityLevels::AntiAliasing() {
  return Level(GetQualityLevel()).anti_aliasing;
}

void QualityLevels::SetAntiAliasing(int samples) {
  State& s = TheState();
  // Needs no range check because the setters keep current valid.
  s.levels[static_cast<std::size_t>(s.current)].anti_aliasing = RoundSamples(samples);
}

void QualityLevels::SetLevels(std::vector<QualityLevel> levels, int current) {
  if (levels.empty()) {
    logging::LogError("quality levels: an empty list is refused");
    return;
  }
  for (auto& l : levels) l.anti_aliasing = RoundSamples(l.anti_aliasing);
  // Must be read before the move below empties the list. With three levels, a current of 7 or -1
  // selects index 2.
  const int last = static_cast<int>(levels.size()) - 1;
  TheState() = State{std::move(levels), current < 0 || current > last ? last : current};
}

void QualityLevels::Reset() {
  TheState() = Defaults();
}

}  // namespace render
