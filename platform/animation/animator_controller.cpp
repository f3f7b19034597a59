/*
 * Stores clips, states, triggers and transitions, and checks each addition against what is already
 * there. Names are resolved when something is added: a state takes a pointer to its clip, and a
 * transition takes state indices and a trigger hash. Clips must therefore be added before the
 * states that play them, and states before the transitions that join them. Nothing is ever
 * removed, so stored indices stay valid.
 */
#include "animation/animator_controller.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "animation/name_hash.h"

namespace animation {

AnimatorController::AnimatorController(std::string name) : name_(std::move(name)) {}

void AnimatorController::AddClip(std::shared_ptr<const AnimationClip> clip) {
  if (!clip) throw std::invalid_argument("clip is null");
  // Replacing in place keeps the clip's position in the list. States added earlier hold their own
  // pointer and go on playing the old clip.
  auto same = std::find_if(clips_.begin(), clips_.end(),
                           [&](const auto& c) { return c->Name() == clip->Name(); });
  if (same != clips_.end())
    *same = std::move(clip);
  else
    clips_.push_back(std::move(clip));
}

const AnimationClip* AnimatorController::FindClip(std::string_view name) const {
  for (const auto& c : clips_)
    if (c->Name() == name) return c.get();
  return nullptr;
}

int AnimatorController::AddState(std::string name, std::string_view clip_name, float speed) {
  if (name.empty()) throw std::invalid_argument("state name is empty");
  if (FindState(name) >= 0) throw std::invalid_argument("state '" + name + "' already exists");
  if (!std::isfinite(speed)) throw std::invalid_argument("state speed is not a finite number");
  auto clip = std::find_if(clips_.begin(), clips_.end(),
                           [&](const auto& c) { return c->Name() == clip_name; });
  if (clip == clips_.end())
    throw std::invalid_argument("state '" + name + "' names unknown clip '" +
                                std::string(clip_name) + "'");
  // Taken before the push, which moves `name` away.
  const auto hash = NameHash(name);
  states_.push_back({std::move(name), hash, *clip, speed});
  // Applies to the first state only; later additions leave the default alone.
  if (default_state_ < 0) default_state_ = 0;
  return static_cast<int>(states_.size()) - 1;
}

void AnimatorController::SetDefaultState(std::string_view name) {
  const int index = FindState(name);
  if (index < 0) throw std::invalid_argument("unknown state '" + std::string(name) + "'");
  default_state_ = index;
}

void AnimatorController::AddTrigger(std::string_view name) {
  if (name.empty()) throw std::invalid_argument("trigger name is empty");
  const auto id = NameHash(name);
  // Declaring a trigger again is harmless, which lets several transitions name the same one.
  // Returning before both pushes keeps names and ids matched by index.
  if (HasTrigger(id)) return;
  trigger_names_.emplace_back(name);
  trigger_ids_.push_back(id);
}

void AnimatorController::AddTransition(std::string_view from, std::string_view to,
                                       std::optional<std::string> trigger,
                                       std::optional<float> exit_time) {
  Transition t;
  // For any state, `from` keeps its initial -1, the value the animator tests for.
  if (!from.empty() && from != "*") {
    t.from = FindState(from);
    if (t.from < 0) throw std::invalid_argument("unknown state '" + std::string(from) + "'");
  }
  t.to = FindState(to);
  if (t.to < 0) throw std::invalid_argument("unknown state '" + std::string(to) + "'");
  if (!trigger && !exit_time)
    throw std::invalid_argument("a transition needs a trigger or an exit time");
  if (exit_time && (!std::isfinite(*exit_time) || *exit_time < 0.0f))
    throw std::invalid_argument("exit time must be a finite number >= 0");
  // Comes after the other checks, so a transition refused for its states or exit time does not
  // leave a new trigger behind. An empty trigger name makes AddTrigger throw before anything is
  // stored.
  if (trigger) {
    AddTrigger(*trigger);
    t.trigger = NameHash(*trigger);
  }
  t.exit_time = exit_time;
  transitions_.push_back(t);
}

int AnimatorController::FindState(std::string_view name) const {
  for (std::size_t i = 0; i < states_.size(); ++i)
    if (states_[i].name == name) return static_cast<int>(i);
  return -1;
}

int AnimatorController::FindState(std::int32_t name_hash) const {
  for (std::size_t i = 0; i < states_.size(); ++i)
    if (states_[i].name_hash == name_hash) return static_cast<int>(i);
  return -1;
}

bool AnimatorController::HasTrigger(std::int32_t trigger_id) const {
  return std::find(trigger_ids_.begin(), trigger_ids_.end(), trigger_id) != trigger_ids_.end();
}

}  // namespace animation
