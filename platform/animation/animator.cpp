/*
 * Plays a controller's states on an object by keeping a state index and a running time, and moving
 * both forward once per advance. Activation enters the default state and hooks Update into the
 * engine's animation phase; deactivation removes the hook. Callers steer it through triggers,
 * which wait in a list until a transition consumes them, or through Play, which switches at once.
 * Update reports the events passed and then writes the pose through a binding kept per clip. Event
 * handlers may call back into the animator, so Update checks its state again after they have run.
 */
#include "animation/animator.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "animation/name_hash.h"
#include "engine/engine.h"
#include "logging/log.h"

namespace animation {

bool StateInfo::IsName(std::string_view name) const {
  return NameHash(name) == short_name_hash;
}

// Drops what belongs to the old controller: bindings to its clips, set triggers, and the state
// index, which could mean a different state in the new one. While inactive the index stays -1, so
// Update does nothing.
void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
  controller_ = std::move(controller);
  bindings_.clear();
  set_triggers_.clear();
  state_ = -1;
  if (IsActiveAndEnabled()) EnterDefault();
}

const std::vector<std::shared_ptr<const AnimationClip>>& Animator::Clips() const {
  // Gives the returned reference something lasting to refer to when there is no controller.
  static const std::vector<std::shared_ptr<const AnimationClip>> kNone;
  return controller_ ? controller_->Clips() : kNone;
}

void Animator::OnActivate() {
  EnterDefault();
  frame_hook_ = Owner().GetEngine().AddPhaseHook(engine::Phase::Animation, *this, [this] {
    // The clock is chosen anew in each frame, so SetUnscaledTime takes effect without
    // reactivating.
    auto& e = Owner().GetEngine();
    Update(static_cast<float>(unscaled_time_ ? e.UnscaledDeltaTime() : e.DeltaTime()));
  });
}

void Animator::OnDeactivate() {
  frame_hook_.Dispose();
}

void Animator::EnterDefault() {
  set_triggers_.clear();
  state_ = -1;
  if (controller_ && controller_->DefaultState() >= 0) Enter(controller_->DefaultState(), 0.0f);
}

// Needs a controller and a valid index. Normalised time becomes seconds here: 0.5 in a 2 second
// clip gives 1. No pose is written until the next Update.
void Animator::Enter(int state, float normalized_time) {
  state_ = state;
  const auto& clip = *controller_->States()[state].clip;
  time_ = normalized_time * clip.Length();
  entered_now_ = true;
}

void Animator::Warn(const std::string& text) const {
  if (log_warnings_) logging::LogWarning("animator '" + Name() + "': " + text);
}

void Animator::SetTrigger(std::string_view name) {
  if (!controller_) {
    Warn("no controller to set trigger '" + std::string(name) + "' on");
    return;
  }
  if (!controller_->HasTrigger(NameHash(name))) {
    Warn("trigger '" + std::string(name) + "' does not exist");
    return;
  }
  SetTrigger(NameHash(name));
}

void Animator::SetTrigger(std::int32_t trigger_id) {
  if (!controller_ || !controller_->HasTrigger(trigger_id)) {
    Warn("trigger id " + std::to_string(trigger_id) + " does not exist");
    return;
  }
  // Keeps at most one entry per trigger, so setting it twice before an advance still fires one
  // transition.
  if (!IsTriggerSet(trigger_id)) set_triggers_.push_back(trigger_id);
}

void Animator::ResetTrigger(std::string_view name) {
  ResetTrigger(NameHash(name));
}

void Animator::ResetTrigger(std::int32_t trigger_id) {
  std::erase(set_triggers_, trigger_id);
}

bool Animator::IsTriggerSet(std::int32_t trigger_id) const {
  return std::find(set_triggers_.begin(), set_triggers_.end(), trigger_id) != set_triggers_.end();
}

bool Animator::Play(std::string_view state_name, float normalized_time) {
  const int state = controller_ ? controller_->FindState(state_name) : -1;
  if (state < 0) {
    Warn("state '" + std::string(state_name) + "' does not exist");
    return false;
  }
  Enter(state, normalized_time);
  return true;
}

bool Animator::Play(std::int32_t state_hash, float normalized_time) {
  const int state = controller_ ? controller_->FindState(state_hash) : -1;
  if (state < 0) {
    Warn("state hash " + std::to_string(state_hash) + " does not exist");
    return false;
  }
  Enter(state, normalized_time);
  return true;
}

StateInfo Animator::CurrentStateInfo(int layer) const {
  if (layer != 0)
    throw std::out_of_range("animator layer " + std::to_string(layer) + " does not exist");
  StateInfo info;
  if (!controller_ || state_ < 0) return info;
  const ControllerState& s = controller_->States()[state_];
  info.short_name_hash = s.name_hash;
  info.normalized_time = s.clip->NormalizedTime(time_);
  info.length = s.clip->Length();
  info.speed = s.speed * speed_;
  info.loop = s.clip->Loop();
  return info;
}

bool Animator::HasState(int layer, std::int32_t state_hash) const {
  return layer == 0 && controller_ && controller_->FindState(state_hash) >= 0;
}

// Needs a controller and a current state. A transition with both a trigger and an exit time
// belongs to the trigger pass: with exit_time 1 and the trigger set at 0.4, it waits, and the
// trigger stays set, until the state reaches 1.
bool Animator::TakeTransition(bool by_trigger) {
  const auto& transitions = controller_->Transitions();
  const float normalized = controller_->States()[state_].clip->NormalizedTime(time_);
  auto due = [&](const Transition& t) {
    if (t.trigger.has_value() != by_trigger) return false;
    if (t.trigger && !IsTriggerSet(*t.trigger)) return false;
    return !t.exit_time || normalized >= *t.exit_time;
  };
  // Transitions from any state come first, then those of the current state.
  for (const bool any_state : {true, false}) {
    for (const auto& t : transitions) {
      if ((t.from < 0) != any_state || (!any_state && t.from != state_) || !due(t)) continue;
      if (t.trigger) ResetTrigger(*t.trigger);
      Enter(t.to, 0.0f);
      return true;
    }
  }
  return false;
}

void Animator::Update(float dt) {
  if (!controller_ || state_ < 0) return;
  // Runs before time moves, so a state entered by trigger already advances by this dt.
  TakeTransition(true);
  // Copies: an event handler may replace the controller.
  const auto controller = controller_;
  const ControllerState& s = controller->States()[state_];
  const std::string state_name = s.name;
  const auto clip = s.clip;
  const float from = time_;
  time_ += dt * speed_ * s.speed;
  // Cleared before the handlers run: if one calls Play, the flag it sets survives for the next
  // advance. The flag lets an event exactly at the start time count as passed on the first
  // advance.
  const bool include_from = std::exchange(entered_now_, false);
  clip->ForEachEventPassed(from, time_, include_from, [&](const ClipEvent& e) {
    events_.OnNext({e.name, state_name, e.time});
  });
  // A handler may have changed the controller or the state.
  if (!controller_ || state_ < 0) return;
  // Time beyond the exit point is not carried over: a 1 second clip going from 0.95 to 1.05 starts
  // the next state at 0, and that pose is written below.
  TakeTransition(false);
  ApplyPose();
}

void Animator::ApplyPose() {
  const auto& clip = controller_->States()[state_].clip;
  // Bindings are matched by clip pointer, so states sharing a clip share one binding, made the
  // first time its pose is written.
  auto binding = std::find_if(bindings_.begin(), bindings_.end(),
                              [&](const ClipBinding& b) { return b.SharedClip() == clip; });
  if (binding == bindings_.end()) binding = bindings_.emplace(bindings_.end(), clip);
  binding->Apply(Owner(), clip->ClipTime(time_), log_warnings_);
}

void Animator::Rebind() {
  for (auto& binding : bindings_) binding.Rebind();
}

}  // namespace animation
