// animation/clip_binding.h: a clip's curves bound to the objects below one animated object,
// and the pose that several weighted clips add up to. Used by the animator and the clip-list
// animation; not needed by their callers.
//
// Targets are looked up by path on first use and kept as handles; a target that is missing or
// was destroyed is looked up again on the next apply, so objects added later get animated.
// A curve whose property is not registered or whose target lacks it does nothing (with one
// warning per binding when warnings are on).
#pragma once

#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "animation/animation_clip.h"
#include "animation/property_registry.h"
#include "engine/ref.h"
#include "engine/scene_object.h"

namespace animation {

// Weighted values per (object, channel), applied together. Lives for one apply only.
class Pose {
 public:
  void Add(engine::SceneObject& target, const std::shared_ptr<const Channel>& channel, float value,
           float weight);
  // Writes every channel: the weighted mean when the weights reach 1, else the rest of the
  // weight keeps the current value.
  void Apply() const;

 private:
  struct Entry {
    engine::SceneObject* target;
    std::shared_ptr<const Channel> channel;
    float weighted_sum;
    float weight;
  };
  std::map<std::pair<engine::SceneObject*, const Channel*>, std::size_t> index_;
  std::vector<Entry> entries_;
};

class ClipBinding {
 public:
  explicit ClipBinding(std::shared_ptr<const AnimationClip> clip);

  const AnimationClip& Clip() const { return *clip_; }
  const std::shared_ptr<const AnimationClip>& SharedClip() const { return clip_; }

  // Writes the value of every curve at `clip_time` seconds to the objects below `root`.
  void Apply(engine::SceneObject& root, float clip_time, bool warn);
  // Adds the values at `clip_time` to `pose` with `weight`.
  void AddTo(Pose& pose, engine::SceneObject& root, float clip_time, float weight, bool warn);
  // Forgets the targets found so far; the next apply looks them up again.
  void Rebind();

 private:
  struct Target {
    engine::Ref<engine::SceneObject> object;
    std::shared_ptr<const Channel> channel;
    bool looked_up = false;
    bool warned = false;
  };
  // The object and channel of curve `index`, or null when it cannot be animated now.
  engine::SceneObject* Resolve(std::size_t index, engine::SceneObject& root, bool warn);

  std::shared_ptr<const AnimationClip> clip_;
  std::vector<Target> targets_;  // one per curve
};

}  // namespace animation
