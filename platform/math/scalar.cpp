#include "math/scalar.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace math {

float InverseLerp(float a, float b, float value) {
  if (a == b) return 0.0f;
  return Clamp01((value - a) / (b - a));
}

float MoveTowards(float current, float target, float max_delta) {
  if (std::fabs(target - current) <= max_delta) return target;
  return current + std::copysign(max_delta, target - current);
}

float SmoothDamp(float current, float target, float& velocity, float smooth_time, float delta_time,
                 float max_speed) {
  if (!(delta_time > 0.0f)) return current;
  // Spring approximation from Game Programming Gems 4, 1.10: exp(-x) by its Taylor-like fit.
  smooth_time = std::max(0.0001f, smooth_time);
  const float omega = 2.0f / smooth_time;
  const float x = omega * delta_time;
  const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float goal = target;
  const float max_change = max_speed * smooth_time;
  const float change = Clamp(current - target, -max_change, max_change);
  const float limited_target = current - change;
  const float temp = (velocity + omega * change) * delta_time;
  velocity = (velocity - omega * temp) * decay;
  float output = limited_target + (change + temp) * decay;
  // A large step could carry the value past the goal; land on it instead.
  if ((goal - current > 0.0f) == (output > goal)) {
    output = goal;
    velocity = 0.0f;
  }
  return output;
}

bool Approximately(float a, float b) {
  return std::fabs(b - a) <
         std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), FLT_EPSILON * 8.0f);
}

float DeltaAngle(float current, float target) {
  float delta = Repeat(target - current, 360.0f);
  if (delta > 180.0f) delta -= 360.0f;
  return delta;
}

float Repeat(float t, float length) {
  if (!(length > 0.0f)) return 0.0f;
  const float wrapped = t - std::floor(t / length) * length;
  // Rounding can leave exactly length for tiny negative t; keep the range half open.
  return wrapped >= length ? 0.0f : Clamp(wrapped, 0.0f, length);
}

float PingPong(float t, float length) {
  if (!(length > 0.0f)) return 0.0f;
  const float wrapped = Repeat(t, length * 2.0f);
  return length - std::fabs(wrapped - length);
}

}  // namespace math
