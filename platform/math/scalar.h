// math/scalar.h: scalar helpers on floats (clamping, interpolation, angles, damping).
// Owned by platform/math; used by the vector, colour and curve types and by gameplay code.
#pragma once

#include <limits>

namespace math {

inline constexpr float kPi = 3.14159265358979323846f;  // half a turn in radians
inline constexpr float kDeg2Rad = kPi / 180.0f;        // multiply degrees by this for radians
inline constexpr float kRad2Deg = 180.0f / kPi;        // multiply radians by this for degrees
inline constexpr float kInfinity = std::numeric_limits<float>::infinity();  // positive infinity

// Value limited to [min, max].
constexpr float Clamp(float value, float min, float max) {
  return value < min ? min : (value > max ? max : value);
}
// Value limited to [0, 1].
constexpr float Clamp01(float value) {
  return Clamp(value, 0.0f, 1.0f);
}
// a + (b - a) * t with t limited to [0, 1].
constexpr float Lerp(float a, float b, float t) {
  return a + (b - a) * Clamp01(t);
}
// a + (b - a) * t with t used as given.
constexpr float LerpUnclamped(float a, float b, float t) {
  return a + (b - a) * t;
}
// Where value lies between a and b as a fraction in [0, 1]; 0 when a == b.
float InverseLerp(float a, float b, float value);
// current moved towards target by at most max_delta, never past it.
float MoveTowards(float current, float target, float max_delta);
// Critically damped follow of target reaching it in roughly smooth_time seconds; velocity is
// carried between calls by the caller. A zero delta_time returns current unchanged.
float SmoothDamp(float current, float target, float& velocity, float smooth_time, float delta_time,
                 float max_speed = kInfinity);
// True when a and b differ by no more than a small amount relative to their size.
bool Approximately(float a, float b);
// Shortest signed difference target - current in degrees, in [-180, 180].
float DeltaAngle(float current, float target);
// t wrapped into [0, length); 0 when length is not positive.
float Repeat(float t, float length);
// t bounced back and forth between 0 and length.
float PingPong(float t, float length);

}  // namespace math
