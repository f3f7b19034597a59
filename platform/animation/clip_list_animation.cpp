/*
 * Plays named clips by keeping a time, speed, weight and enabled flag per state and mixing the
 * enabled ones into one pose. Playing or stopping only changes those fields; objects are written
 * when an update or a sample runs. An update advances the times and collects passed events, writes
 * the pose, disables finished states and then publishes the events. While the behaviour is active,
 * a hook in the engine's animation phase drives the updates.
 */
#include "animation/clip_list_animation.h"

#include <algorithm>
#include <stdexcept>

#include "engine/engine.h"
#include "logging/log.h"

namespace animation {

ClipState::ClipState(std::string name, std::shared_ptr<const AnimationClip> clip)
    : name_(std::move(name)), binding_(std::move(clip)) {}

ClipState& ClipListAnimation::AddClip(std::shared_ptr<const AnimationClip> clip, std::string name) {
  if (!clip) throw std::invalid_argument("clip is null");
  if (name.empty()) name = clip->Name();
  // The state gets a copy of the name, because the loop below still compares against it.
  auto state = std::make_unique<ClipState>(name, std::move(clip));
  for (auto& existing : states_) {
    if (existing->Name() == name) {
      // The old state is destroyed here, so pointers to it become invalid. Its replacement keeps
      // the list position but starts disabled, with weight 0 and time 0.
      existing = std::move(state);
      return *existing;
    }
  }
  states_.push_back(std::move(state));
  return *states_.back();
}

bool ClipListAnimation::RemoveClip(std::string_view name) {
  return std::erase_if(states_, [&](const auto& s) { return s->Name() == name; }) > 0;
}

ClipState* ClipListAnimation::StateAt(std::size_t index) const {
  return index < states_.size() ? states_[index].get() : nullptr;
}

ClipState* ClipListAnimation::GetState(std::string_view name) const {
  for (const auto& s : states_)
    if (s->Name() == name) return s.get();
  return nullptr;
}

ClipState* ClipListAnimation::DefaultState() const {
  // A default name that matches no state falls back to the first in the list, and an empty list
  // gives null.
  if (auto* s = GetState(default_state_)) return s;
  return StateAt(0);
}

void ClipListAnimation::SetDefaultState(std::string_view name) {
  default_state_ = std::string(name);
}

bool ClipListAnimation::Play(std::string_view name, PlayMode mode) {
  ClipState* state = GetState(name);
  if (!state) {
    if (log_warnings_)
      logging::LogWarning("animation '" + Name() + "': no clip state '" + std::string(name) + "'");
    return false;
  }
  for (auto& s : states_) {
    if (s.get() == state) continue;
    // With the same-layer mode, states on other layers keep running and go on blending into the
    // pose.
    if (mode == PlayMode::StopAll || s->Layer() == state->Layer()) {
      s->SetEnabled(false);
      s->SetTime(0.0f);
    }
  }
  state->SetEnabled(true);
  state->SetWeight(1.0f);
  // Playing a state that is already running restarts it from 0.
  state->SetTime(0.0f);
  return true;
}

bool ClipListAnimation::Play(PlayMode mode) {
  ClipState* state = DefaultState();
  if (!state) {
    if (log_warnings_) logging::LogWarning("animation '" + Name() + "': no clip to play");
    return false;
  }
  return Play(state->Name(), mode);
}

bool ClipListAnimation::IsPlaying(std::string_view name) const {
  const ClipState* s = GetState(name);
  return s && s->Enabled();
}

bool ClipListAnimation::IsPlaying() const {
  return std::any_of(states_.begin(), states_.end(), [](const auto& s) { return s->Enabled(); });
}

void ClipListAnimation::Stop() {
  for (auto& s : states_) {
    s->SetEnabled(false);
    s->SetTime(0.0f);
  }
}

void ClipListAnimation::Stop(std::string_view name) {
  if (ClipState* s = GetState(name)) {
    s->SetEnabled(false);
    s->SetTime(0.0f);
  }
}

void ClipListAnimation::Sample() {
  // Passing false leaves a state that stands at its end enabled, so stepping by hand can sample it
  // again.
  Write(false);
}

void ClipListAnimation::Write(bool disable_finished) {
  Pose pose;
  for (auto& s : states_) {
    if (!s->Enabled()) continue;
    s->binding_.AddTo(pose, Owner(), s->Clip().ClipTime(s->time_), s->weight_, log_warnings_);
  }
  pose.Apply();
  if (!disable_finished) return;
  for (auto& s : states_) {
    // This runs after the pose is applied; disabling earlier would drop the state's last pose from
    // the blend.
    if (s->Enabled() && !s->Loop() && s->Time() >= s->Length()) s->SetEnabled(false);
  }
}

void ClipListAnimation::Update(float dt) {
  // Events are told after the pose is written: a handler may change the list.
  std::vector<ClipListEvent> passed;
  for (auto& s : states_) {
    if (!s->Enabled()) continue;
    const float from = s->time_;
    // With dt 0.5 and speed 2, a state at 0 moves to 1. The running time is not wrapped here, so a
    // looping state's time can grow past the clip's length.
    s->time_ += dt * s->speed_;
    s->Clip().ForEachEventPassed(from, s->time_, from <= 0.0f, [&](const ClipEvent& e) {
      // The names are copied as strings, so the events stay valid if a handler removes the state
      // they came from.
      passed.push_back({e.name, s->Name(), e.time});
    });
  }
  Write(true);
  for (const auto& e : passed) events_.OnNext(e);
}

void ClipListAnimation::Rebind() {
  for (auto& s : states_) s->binding_.Rebind();
}

void ClipListAnimation::OnActivate() {
  frame_hook_ = Owner().GetEngine().AddPhaseHook(engine::Phase::Animation, *this, [this] {
    // The clock is chosen on each frame, so switching to unscaled time takes effect without
    // reactivating.
    auto& e = Owner().GetEngine();
    Update(static_cast<float>(unscaled_time_ ? e.UnscaledDeltaTime() : e.DeltaTime()));
  });
  if (play_automatically_) Play();
}

void ClipListAnimation::OnDeactivate() {
  frame_hook_.Dispose();
}

}  // namespace animation
