/*
 * Checks and stores a clip's length, curves and events, and answers questions about playing time.
 * The length has to be set before events are added, since each event's time is checked against it.
 * The caller keeps the running time and passes it in; curves are stored but not evaluated here.
 */
#include "animation/animation_clip.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace animation {

namespace {

void CheckLength(float length) {
  // The isfinite test also catches NaN, for which length < 0 is false.
  if (!std::isfinite(length) || length < 0.0f)
    throw std::invalid_argument("clip length must be a finite number >= 0");
}

// Upper bound of loops walked for one call, so a huge time step cannot stall the frame.
constexpr int kMaxLoopsPerStep = 64;

}  // namespace

AnimationClip::AnimationClip(std::string name, float length, bool loop)
    : name_(std::move(name)), length_(length), loop_(loop) {
  CheckLength(length);
}

void AnimationClip::SetLength(float length) {
  CheckLength(length);
  length_ = length;
}

void AnimationClip::AddCurve(std::string path, std::string property, math::AnimationCurve curve) {
  if (property.empty()) throw std::invalid_argument("curve property name is empty");
  curves_.push_back({std::move(path), std::move(property), std::move(curve)});
}

void AnimationClip::AddEvent(float time, std::string name) {
  if (!std::isfinite(time) || time < 0.0f || time > length_)
    throw std::invalid_argument("event time must lie within the clip");
  // Inserting after events of equal time keeps the list sorted and ties in the order they were
  // added.
  const auto at = std::upper_bound(events_.begin(), events_.end(), time,
                                   [](float t, const ClipEvent& e) { return t < e.time; });
  events_.insert(at, {time, std::move(name)});
}

float AnimationClip::ClipTime(float running_time) const {
  if (length_ <= 0.0f || !std::isfinite(running_time)) return 0.0f;
  if (!loop_) return std::clamp(running_time, 0.0f, length_);
  // fmod keeps the sign of its first argument: with length 2, -0.5 stays -0.5 and is then lifted
  // to 1.5.
  float t = std::fmod(running_time, length_);
  if (t < 0.0f) t += length_;
  return t;
}

float AnimationClip::NormalizedTime(float running_time) const {
  if (length_ <= 0.0f) return running_time > 0.0f ? 1.0f : 0.0f;
  return running_time / length_;
}

void AnimationClip::ForEachEventPassed(float from, float to, bool include_from,
                                       const std::function<void(const ClipEvent&)>& fn) const {
  if (events_.empty() || !(to > from)) return;
  auto passed = [&](float t) { return (include_from ? t >= from : t > from) && t <= to; };
  if (!loop_ || length_ <= 0.0f) {
    for (const auto& e : events_)
      if (passed(e.time)) fn(e);
    return;
  }
  const float first_loop = std::floor(from / length_);
  // In a step longer than the cap, events of the later loops are not reported.
  const float last_loop = std::min(std::floor(to / length_), first_loop + kMaxLoopsPerStep);
  // With length 1, going from 0.5 to 2.25 walks loops 0 to 2: an event at 0.25 falls at 0.25, 1.25
  // and 2.25, and passed() keeps the last two.
  for (float loop = first_loop; loop <= last_loop; ++loop) {
    for (const auto& e : events_) {
      if (passed(loop * length_ + e.time)) fn(e);
    }
  }
}

}  // namespace animation
