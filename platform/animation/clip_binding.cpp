/*
 * Turns the curves of a clip into writes on scene objects. A binding resolves each curve to an
 * object and a channel, kept in a slot with the curve's index, then either writes the evaluated
 * value at once or adds it to a pose. The pose sums contributions per object and channel, and
 * nothing reaches the objects until its own apply runs.
 */
#include "animation/clip_binding.h"

#include <algorithm>

#include "logging/log.h"

namespace animation {

void Pose::Add(engine::SceneObject& target, const std::shared_ptr<const Channel>& channel,
               float value, float weight) {
  const auto key = std::make_pair(&target, channel.get());
  // The size read here is the position the new entry takes in the push_back below, so index and
  // vector must grow together.
  const auto [it, inserted] = index_.try_emplace(key, entries_.size());
  if (inserted) {
    entries_.push_back({&target, channel, value * weight, weight});
    return;
  }
  entries_[it->second].weighted_sum += value * weight;
  entries_[it->second].weight += weight;
}

void Pose::Apply() const {
  for (const auto& e : entries_) {
    if (e.weight <= 0.0f) continue;
    if (e.weight >= 1.0f) {
      e.channel->set(*e.target, e.weighted_sum / e.weight);
      continue;
    }
    // A partial weight blends with the value the object has now. Values 10 at weight 0.5 and 20 at
    // 0.25 give a sum of 10 and a weight of 0.75; with a current value of 4 the result is 4 * 0.25
    // + 10 = 11.
    const auto current = e.channel->get(*e.target);
    if (!current) continue;
    e.channel->set(*e.target, *current * (1.0f - e.weight) + e.weighted_sum);
  }
}

ClipBinding::ClipBinding(std::shared_ptr<const AnimationClip> clip)
    : clip_(std::move(clip)), targets_(clip_->Curves().size()) {}

void ClipBinding::Rebind() {
  // Clearing the whole slot also resets its warned flag, so a curve that still fails can warn
  // again.
  std::fill(targets_.begin(), targets_.end(), Target{});
}

engine::SceneObject* ClipBinding::Resolve(std::size_t index, engine::SceneObject& root, bool warn) {
  Target& t = targets_[index];
  const ClipCurve& curve = clip_->Curves()[index];
  if (!t.looked_up || !t.channel) {
    t.looked_up = true;
    t.channel = PropertyRegistry::Main().Find(curve.property);
  }
  if (!t.object) t.object = root.FindChild(curve.path);
  // Reading the value tests whether this object has the property. A non-null return also
  // guarantees that the slot's channel is set, which the callers rely on when they dereference it.
  if (t.object && t.channel && t.channel->get(*t.object)) return t.object.Get();
  if (warn && !t.warned) {
    t.warned = true;
    const std::string where = curve.path.empty() ? root.Name() : root.Name() + "/" + curve.path;
    if (!t.channel)
      logging::LogWarning("animation: clip '" + clip_->Name() + "' animates '" + curve.property +
                          "', which is no registered property");
    else if (!t.object)
      logging::LogWarning("animation: clip '" + clip_->Name() + "' finds no object at '" + where +
                          "'");
    else
      logging::LogWarning("animation: clip '" + clip_->Name() + "': '" + where +
                          "' has no property '" + curve.property + "'");
  }
  return nullptr;
}

void ClipBinding::Apply(engine::SceneObject& root, float clip_time, bool warn) {
  const auto& curves = clip_->Curves();
  for (std::size_t i = 0; i < curves.size(); ++i) {
    if (auto* target = Resolve(i, root, warn))
      targets_[i].channel->set(*target, curves[i].curve.Evaluate(clip_time));
  }
}

void ClipBinding::AddTo(Pose& pose, engine::SceneObject& root, float clip_time, float weight,
                        bool warn) {
  const auto& curves = clip_->Curves();
  for (std::size_t i = 0; i < curves.size(); ++i) {
    if (auto* target = Resolve(i, root, warn))
      pose.Add(*target, targets_[i].channel, curves[i].curve.Evaluate(clip_time), weight);
  }
}

}  // namespace animation
