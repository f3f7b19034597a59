// math/animation_curve.h: a float curve over time made of keys joined by cubic Hermite segments.
// Owned by platform/math; used by tweens, brush pressure response, UI transitions and audio fades.
#pragma once

#include <vector>

namespace math {

// One point of a curve with the slopes arriving at it and leaving it (value per unit time).
struct Keyframe {
  float time = 0.0f;         // where the key sits on the time axis
  float value = 0.0f;        // value of the curve at time
  float in_tangent = 0.0f;   // slope arriving from the previous key
  float out_tangent = 0.0f;  // slope leaving towards the next key
};

class AnimationCurve {
 public:
  // An empty curve; it evaluates to 0 everywhere.
  AnimationCurve() = default;
  // A curve of the given keys in any order; keys that AddKey would refuse are left out.
  explicit AnimationCurve(const std::vector<Keyframe>& keys);

  // Straight line from (t0, v0) to (t1, v1): both tangents are the slope. Equal times give a
  // single key at (t0, v0).
  static AnimationCurve Linear(float t0, float v0, float t1, float v1);
  // S-shaped segment from (t0, v0) to (t1, v1) with flat tangents at both ends.
  static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
  // value held from t0 to t1 (and beyond, as every curve is).
  static AnimationCurve Constant(float t0, float t1, float value);

  // Inserts key in time order and returns its index; returns -1 and changes nothing when the
  // time is NaN or infinite or a key already sits at that time.
  int AddKey(Keyframe key);
  // AddKey with flat tangents.
  int AddKey(float time, float value);
  // Removes the key at index; false when there is none.
  bool RemoveKey(int index);
  // The keys, sorted by time.
  const std::vector<Keyframe>& Keys() const { return keys_; }

  // Value at time: Hermite between neighbouring keys, the end values outside the keys, 0 for
  // an empty curve. An infinite tangent makes its segment a step holding the earlier value.
  // A NaN time evaluates to the first key's value.
  float Evaluate(float time) const;

 private:
  std::vector<Keyframe> keys_;  // strictly increasing times
};

}  // namespace math
