// animation/animation_clip.h: a clip: a named set of keyframed curves over a length of time,
// looping or not, with named events at points of that time. Each curve animates one property
// channel (see property_registry.h) of the object at a path below the animated object.
// Built in code or loaded from JSON (clip_loader.h); shared, read-only once built, by the
// animator controllers and clip-list animations that play it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "math/animation_curve.h"

namespace animation {

// One animated property of one object.
struct ClipCurve {
  std::string path;            // '/'-separated names below the animated object; "" is itself
  std::string property;        // a channel name of the property registry, e.g. "localScale.x"
  math::AnimationCurve curve;  // value over clip time in seconds
};

// A named point in clip time; players report it when their time passes it.
struct ClipEvent {
  float time = 0.0f;  // seconds into the clip
  std::string name;   // what the listener is told
};

class AnimationClip {
 public:
  // Throws std::invalid_argument when the length is negative or not finite.
  AnimationClip(std::string name, float length, bool loop);

  const std::string& Name() const { return name_; }
  float Length() const { return length_; }  // seconds
  bool Loop() const { return loop_; }       // wraps at the end instead of holding the last pose
  const std::vector<ClipCurve>& Curves() const { return curves_; }
  const std::vector<ClipEvent>& Events() const { return events_; }  // sorted by time

  void SetLength(float length);  // throws like the constructor
  void SetLoop(bool loop) { loop_ = loop; }
  // Adds a curve; throws std::invalid_argument for an empty property name.
  void AddCurve(std::string path, std::string property, math::AnimationCurve curve);
  // Adds an event; throws std::invalid_argument when time is outside [0, Length()].
  void AddEvent(float time, std::string name);

  // Clip time for a player's running time: wrapped into [0, length) when looping, held in
  // [0, length] otherwise. A clip of length 0 is always at 0.
  float ClipTime(float running_time) const;
  // The running time as a fraction of the length (the integer part counts the loops).
  float NormalizedTime(float running_time) const;

  // Calls `fn` for each event the running time passes when it goes from `from` to `to`
  // (to > from): events in (from, to], or [from, to] when `include_from`, once per loop.
  // A non-looping clip reports events up to its end only.
  void ForEachEventPassed(float from, float to, bool include_from,
                          const std::function<void(const ClipEvent&)>& fn) const;

 private:
  std::string name_;
  float length_;
  bool loop_;
  std::vector<ClipCurve> curves_;
  std::vector<ClipEvent> events_;
};

}  // namespace animation
