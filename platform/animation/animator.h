// animation/animator.h: the animator: a behaviour that plays the states of a controller on
// its object's subtree. One layer (layer 0): one current state at a time.
//
// Timing: while active, the animator advances in the engine's Animation phase (after the
// after-frame callbacks, before layout and rendering) by the frame's scaled time, or by the
// unscaled time when SetUnscaledTime(true). In each advance it (1) takes the first transition
// whose trigger is set (transitions from any state first, then those of the current state, in
// the order added), (2) advances the current state by dt * playback speed * state speed,
// (3) takes the first exit-time transition that is due, (4) writes the current state's pose.
// At most one transition of each kind is taken per advance; a state entered starts at time 0.
// A trigger stays set until a transition consumes it or it is reset. A state that does not
// loop holds its last pose once its normalised time reaches 1; its normalised time keeps
// growing. Activation (re-)enters the default state with no trigger set.
//
// Used by UI screens and their controllers (open and close animations), and by anything that
// watches animator states (input locks during transitions).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "animation/animator_controller.h"
#include "animation/clip_binding.h"
#include "engine/behaviour.h"
#include "rx/disposable.h"
#include "rx/observable.h"
#include "rx/subject.h"

namespace animation {

// The current state of a layer, as read by callers.
struct StateInfo {
  std::int32_t short_name_hash = 0;  // NameHash of the state name; 0 when there is no state
  float normalized_time = 0.0f;      // time / clip length; the integer part counts loops
  float length = 0.0f;               // clip length in seconds
  float speed = 0.0f;                // state speed times the animator's playback speed
  bool loop = false;                 // whether the state's clip loops

  bool IsName(std::string_view name) const;  // NameHash(name) == short_name_hash
};

// An event of a clip passed by the playing state.
struct AnimatorEvent {
  std::string name;   // the event's name
  std::string state;  // the state that was playing it
  float time = 0.0f;  // its time in the clip
};

class Animator : public engine::Behaviour {
 public:
  Animator() = default;

  // The controller played; null stops playing. Entering its default state happens at once
  // when active, else on activation.
  void SetController(std::shared_ptr<const AnimatorController> controller);
  const std::shared_ptr<const AnimatorController>& Controller() const { return controller_; }
  // The controller's clips, empty without a controller.
  const std::vector<std::shared_ptr<const AnimationClip>>& Clips() const;

  float Speed() const { return speed_; }  // playback speed; 1 by default
  void SetSpeed(float speed) { speed_ = speed; }
  bool UnscaledTime() const { return unscaled_time_; }  // advances on unscaled time
  void SetUnscaledTime(bool unscaled) { unscaled_time_ = unscaled; }
  bool LogWarnings() const { return log_warnings_; }  // warnings on by default
  void SetLogWarnings(bool enabled) { log_warnings_ = enabled; }

  // Sets a trigger by name or by NameHash id. An id the controller does not know is ignored
  // (with a warning when warnings are on).
  void SetTrigger(std::string_view name);
  void SetTrigger(std::int32_t trigger_id);
  void ResetTrigger(std::string_view name);
  void ResetTrigger(std::int32_t trigger_id);
  bool IsTriggerSet(std::int32_t trigger_id) const;

  // Enters a state at once at the given normalised time. Unknown states are ignored (with a
  // warning when warnings are on); returns whether the state was entered.
  bool Play(std::string_view state_name, float normalized_time = 0.0f);
  bool Play(std::int32_t state_hash, float normalized_time = 0.0f);

  int LayerCount() const { return 1; }
  // The current state of `layer`; throws std::out_of_range for a layer other than 0.
  StateInfo CurrentStateInfo(int layer = 0) const;
  // Whether the controller has a state of that hash on `layer`.
  bool HasState(int layer, std::int32_t state_hash) const;

  // Advances by `dt` seconds as the frame would (see the header comment); for callers that
  // step an animator by hand. Does nothing without a controller or state.
  void Update(float dt);
  // Looks up the animated objects again (after moving objects around).
  void Rebind();

  // Events of clips as the playing state passes them.
  rx::Observable<AnimatorEvent> Events() const { return events_.AsObservable(); }

 protected:
  void OnActivate() override;
  void OnDeactivate() override;

 private:
  void EnterDefault();
  void Enter(int state, float normalized_time);
  void ApplyPose();
  bool TakeTransition(bool by_trigger);
  void Warn(const std::string& text) const;

  std::shared_ptr<const AnimatorController> controller_;
  std::vector<ClipBinding> bindings_;  // one per clip played so far
  std::vector<std::int32_t> set_triggers_;
  int state_ = -1;
  float time_ = 0.0f;         // running time of the current state, seconds
  bool entered_now_ = false;  // the state was entered since the last advance
  float speed_ = 1.0f;
  bool unscaled_time_ = false;
  bool log_warnings_ = true;
  rx::Disposable frame_hook_;
  rx::Subject<AnimatorEvent> events_;
};

}  // namespace animation
