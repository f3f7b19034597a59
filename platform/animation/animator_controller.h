// animation/animator_controller.h: what an animator plays: its clips, named states (each
// playing one clip at a speed), the default state, the triggers, and the transitions between
// states. Built in code or loaded from JSON (controller_loader.h); shared read-only by every
// animator that uses it once built.
//
// Transitions switch at once, without blending. A transition from "any state" may leave any
// state, itself included. Each transition needs a trigger, an exit time, or both: with a
// trigger it waits for that trigger to be set and consumes it; with an exit time it waits for
// the state's normalised time to reach that value.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "animation/animation_clip.h"

namespace animation {

struct ControllerState {
  std::string name;
  std::int32_t name_hash = 0;                 // NameHash(name)
  std::shared_ptr<const AnimationClip> clip;  // never null
  float speed = 1.0f;                         // multiplies the animator's playback speed
};

struct Transition {
  int from = -1;                        // state index, or -1 for any state
  int to = 0;                           // state index
  std::optional<std::int32_t> trigger;  // NameHash of the trigger that fires it
  std::optional<float> exit_time;       // normalised time of `from` at which it fires
};

class AnimatorController {
 public:
  explicit AnimatorController(std::string name = {});

  const std::string& Name() const { return name_; }

  // Adds a clip that states may name; a clip of the same name is replaced for later states.
  void AddClip(std::shared_ptr<const AnimationClip> clip);
  // Adds a state playing the clip named `clip_name`. Throws std::invalid_argument when the
  // name is empty or taken, the clip is unknown, or the speed is not finite. The first state
  // added becomes the default state. Returns the state's index.
  int AddState(std::string name, std::string_view clip_name, float speed = 1.0f);
  // Throws std::invalid_argument for an unknown state.
  void SetDefaultState(std::string_view name);
  // Declares a trigger (triggers used by transitions are declared by AddTransition).
  void AddTrigger(std::string_view name);
  // Adds a transition; `from` empty or "*" means any state. Throws std::invalid_argument for
  // an unknown state, a bad exit time, or neither trigger nor exit time.
  void AddTransition(std::string_view from, std::string_view to, std::optional<std::string> trigger,
                     std::optional<float> exit_time = {});

  // Every clip, in the order added.
  const std::vector<std::shared_ptr<const AnimationClip>>& Clips() const { return clips_; }
  const AnimationClip* FindClip(std::string_view name) const;  // null when there is none
  const std::vector<ControllerState>& States() const { return states_; }
  int FindState(std::string_view name) const;          // index, or -1
  int FindState(std::int32_t name_hash) const;         // index, or -1
  int DefaultState() const { return default_state_; }  // -1 when there are no states
  const std::vector<Transition>& Transitions() const { return transitions_; }
  bool HasTrigger(std::int32_t trigger_id) const;
  const std::vector<std::string>& TriggerNames() const { return trigger_names_; }

 private:
  std::string name_;
  std::vector<std::shared_ptr<const AnimationClip>> clips_;
  std::vector<ControllerState> states_;
  std::vector<Transition> transitions_;
  std::vector<std::string> trigger_names_;
  std::vector<std::int32_t> trigger_ids_;
  int default_state_ = -1;
};

}  // namespace animation
