/*
 * Builds keyframe curves and evaluates them. Keys enter through AddKey, which keeps times finite
 * and strictly increasing; Evaluate depends on that for its binary search and for a segment length
 * that is not zero.
 */
#include "math/animation_curve.h"

#include <algorithm>
#include <cmath>

namespace math {

AnimationCurve::AnimationCurve(const std::vector<Keyframe>& keys) {
  keys_.reserve(keys.size());
  // When two keys share a time, the one earlier in the list wins.
  for (const Keyframe& key : keys) AddKey(key);
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
  AnimationCurve curve;
  // From (0, 10) to (2, 20) the slope is 5. Equal times would divide by zero, so they take slope
  // 0.
  const float slope = t1 == t0 ? 0.0f : (v1 - v0) / (t1 - t0);
  curve.AddKey({t0, v0, slope, slope});
  curve.AddKey({t1, v1, slope, slope});
  return curve;
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
  AnimationCurve curve;
  curve.AddKey(t0, v0);
  curve.AddKey(t1, v1);
  return curve;
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float value) {
  AnimationCurve curve;
  curve.AddKey(t0, value);
  curve.AddKey(t1, value);
  return curve;
}

int AnimationCurve::AddKey(Keyframe key) {
  if (!std::isfinite(key.time)) return -1;
  const auto at = std::lower_bound(keys_.begin(), keys_.end(), key.time,
                                   [](const Keyframe& k, float t) { return k.time < t; });
  // lower_bound stops at the first key not earlier than the new one, so a duplicate can only be
  // here.
  if (at != keys_.end() && at->time == key.time) return -1;
  const auto index = at - keys_.begin();
  keys_.insert(at, key);
  return static_cast<int>(index);
}

int AnimationCurve::AddKey(float time, float value) {
  return AddKey({time, value, 0.0f, 0.0f});
}

bool AnimationCurve::RemoveKey(int index) {
  if (index < 0 || index >= static_cast<int>(keys_.size())) return false;
  keys_.erase(keys_.begin() + index);
  return true;
}

float AnimationCurve::Evaluate(float time) const {
  if (keys_.empty()) return 0.0f;
  if (std::isnan(time) || time <= keys_.front().time) return keys_.front().value;
  if (time >= keys_.back().time) return keys_.back().value;
  // The returns above leave time strictly between the first and last keys, so `next` has a key
  // before it and is never end().
  const auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                                     [](float t, const Keyframe& k) { return t < k.time; });
  const Keyframe& k0 = *(next - 1);
  const Keyframe& k1 = *next;
  // An infinite tangent would turn the sum below into infinity or NaN.
  if (std::isinf(k0.out_tangent) || std::isinf(k1.in_tangent)) return k0.value;
  const float span = k1.time - k0.time;
  const float s = (time - k0.time) / span;
  const float s2 = s * s;
  const float s3 = s2 * s;
  // Tangents are slopes per unit time; the Hermite basis wants them per segment.
  const float m0 = k0.out_tangent * span;
  const float m1 = k1.in_tangent * span;
  // EaseInOut(0, 0, 1, 10) at 0.25: the weight of k1 is 0.15625, giving 1.5625, where a straight
  // line gives 2.5.
  return (2.0f * s3 - 3.0f * s2 + 1.0f) * k0.value + (s3 - 2.0f * s2 + s) * m0 +
         (-2.0f * s3 + 3.0f * s2) * k1.value + (s3 - s2) * m1;
}

}  // namespace math
