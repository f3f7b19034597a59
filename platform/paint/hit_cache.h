// paint/hit_cache.h: coordinate hits and their delivery. A coordinate hit names the object it
// hits (its root) and texture coordinates on it; a hit cache delivers it to the hit receivers
// among that object's components (a paint replace, for one) and keeps the receiver list of
// each object it has seen, so repeated hits do not search the components again. Owned by
// platform/paint; coverage code creates a cache and invokes hits through it.
#pragma once

#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/transform.h"
#include "math/quaternion.h"
#include "math/vector2.h"

namespace paint {

struct CoordinateHit {
  bool preview = false;               // shown for a moment and not kept; receivers here skip it
  int priority = 0;                   // passed on to receivers; the built-in ones ignore it
  float pressure = 1.0f;              // strength of the paint, 0..1
  engine::Transform* root = nullptr;  // the object hit
  math::Vector2 first_coordinate;     // UV where the hit starts
  math::Vector2 second_coordinate;    // UV where it ends (the same for a dot)
  math::Quaternion rotation = math::Quaternion::Identity();  // orientation of the brush
};

// Implemented by components that react to coordinate hits on their object.
class HitReceiver {
 public:
  virtual ~HitReceiver() = default;
  virtual void ReceiveCoordinateHit(const CoordinateHit& hit) = 0;
};

class HitCache {
 public:
  // Delivers `hit` to each hit receiver on the root's object, in component order. The list is
  // found on the first hit of an object and kept; receivers destroyed since are skipped.
  // Returns how many receivers got the hit (0 for a null root).
  int InvokeCoordinateHit(const CoordinateHit& hit);
  // Forgets every kept list, so components added since are found.
  void Clear() { objects_.clear(); }

 private:
  struct Receivers {
    engine::Ref<engine::SceneObject> object;
    std::vector<std::pair<engine::Ref<engine::Component>, HitReceiver*>> receivers;
  };
  std::unordered_map<int, Receivers> objects_;  // by instance id
};

}  // namespace paint
