// animation/clip_list_animation.h: the clip-list animation: a behaviour holding an ordered
// list of named clip states, each of which can be enabled, weighted, placed at a (normalised)
// time and sampled, or played by name.
//
// Timing: while active, it advances in the engine's Animation phase on the frame's scaled
// time (or unscaled with SetUnscaledTime(true)): every enabled state moves on by
// dt * its speed, then the pose of all enabled states is written, blended by weight (weights
// summing below 1 leave the rest to the current values). A state that does not loop and
// reaches its end is written at its last pose and then disabled. Sample() writes the pose of
// the enabled states at their times now, without advancing, for callers that step clips by
// hand. Nothing plays until asked unless SetPlayAutomatically(true).
//
// Used by GUI animations that step a clip frame by frame, and by helpers that play clips by
// their position in the list.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "animation/clip_binding.h"
#include "engine/behaviour.h"
#include "rx/disposable.h"
#include "rx/observable.h"
#include "rx/subject.h"

namespace animation {

// Which states Play stops.
enum class PlayMode { StopSameLayer, StopAll };

// One clip of the list with its playing state.
class ClipState {
 public:
  ClipState(std::string name, std::shared_ptr<const AnimationClip> clip);

  const std::string& Name() const { return name_; }
  const AnimationClip& Clip() const { return binding_.Clip(); }
  float Length() const { return binding_.Clip().Length(); }  // seconds

  bool Enabled() const { return enabled_; }  // enabled states advance and are written
  void SetEnabled(bool enabled) { enabled_ = enabled; }
  float Weight() const { return weight_; }  // share of the pose, 0..1 by convention
  void SetWeight(float weight) { weight_ = weight; }
  float Speed() const { return speed_; }  // 1 by default
  void SetSpeed(float speed) { speed_ = speed; }
  float Time() const { return time_; }  // running time, seconds
  void SetTime(float time) { time_ = time; }
  float NormalizedTime() const { return binding_.Clip().NormalizedTime(time_); }
  void SetNormalizedTime(float normalized) { time_ = normalized * Length(); }
  bool Loop() const { return binding_.Clip().Loop(); }  // the clip's loop flag
  int Layer() const { return layer_; }                  // for PlayMode::StopSameLayer; 0 by default
  void SetLayer(int layer) { layer_ = layer; }

 private:
  friend class ClipListAnimation;

  std::string name_;
  ClipBinding binding_;
  bool enabled_ = false;
  float weight_ = 0.0f;
  float speed_ = 1.0f;
  float time_ = 0.0f;
  int layer_ = 0;
};

// An event of a clip passed by a playing state.
struct ClipListEvent {
  std::string name;   // the event's name
  std::string state;  // the state that passed it
  float time = 0.0f;  // its time in the clip
};

class ClipListAnimation : public engine::Behaviour {
 public:
  ClipListAnimation() = default;

  // Adds a state named `name` (the clip's name when empty) at the end of the list; a state of
  // that name already there gets the new clip in its place. Throws std::invalid_argument for
  // a null clip.
  ClipState& AddClip(std::shared_ptr<const AnimationClip> clip, std::string name = {});
  bool RemoveClip(std::string_view name);  // false when there is no such state

  std::size_t StateCount() const { return states_.size(); }
  ClipState* StateAt(std::size_t index) const;       // null beyond the list
  ClipState* GetState(std::string_view name) const;  // null when there is none
  const std::vector<std::unique_ptr<ClipState>>& States() const { return states_; }

  // The state Play() and automatic play use: the first one unless set.
  ClipState* DefaultState() const;
  void SetDefaultState(std::string_view name);
  bool PlayAutomatically() const { return play_automatically_; }
  void SetPlayAutomatically(bool play) { play_automatically_ = play; }  // on activation
  bool UnscaledTime() const { return unscaled_time_; }
  void SetUnscaledTime(bool unscaled) { unscaled_time_ = unscaled; }
  bool LogWarnings() const { return log_warnings_; }  // warnings on by default
  void SetLogWarnings(bool enabled) { log_warnings_ = enabled; }

  // Plays a state from its start with weight 1, stopping the others the mode names. False
  // (with a warning when warnings are on) when there is no such state.
  bool Play(std::string_view name, PlayMode mode = PlayMode::StopSameLayer);
  bool Play(PlayMode mode = PlayMode::StopSameLayer);  // the default state
  bool IsPlaying(std::string_view name) const;         // the state is enabled
  bool IsPlaying() const;                              // any state is enabled
  void Stop();                                         // disables every state and rewinds it
  void Stop(std::string_view name);                    // disables one state and rewinds it

  // Writes the pose of the enabled states at their current times.
  void Sample();
  // Advances as the frame would (see the header comment); for stepping by hand.
  void Update(float dt);
  void Rebind();  // looks up the animated objects again

  // Events of clips as playing states pass them (Sample reports none).
  rx::Observable<ClipListEvent> Events() const { return events_.AsObservable(); }

 protected:
  void OnActivate() override;
  void OnDeactivate() override;

 private:
  void Write(bool disable_finished);

  std::vector<std::unique_ptr<ClipState>> states_;
  std::string default_state_;
  bool play_automatically_ = false;
  bool unscaled_time_ = false;
  bool log_warnings_ = true;
  rx::Disposable frame_hook_;
  rx::Subject<ClipListEvent> events_;
};

}  // namespace animation
