/*
 * Finds an object's receivers by its instance id, searching the components only when no live entry
 * exists, then calls those that still exist.
 */
#include "paint/hit_cache.h"

#include "engine/scene_object.h"

namespace paint {

int HitCache::InvokeCoordinateHit(const CoordinateHit& hit) {
  if (!hit.root) return 0;
  engine::SceneObject& object = hit.root->Owner();
  auto it = objects_.find(object.InstanceId());
  // An entry whose object reference has become null is stale, so the search runs again and
  // insert_or_assign overwrites it.
  if (it == objects_.end() || !it->second.object) {
    Receivers found{engine::Ref<engine::SceneObject>(&object), {}};
    for (const auto& component : object.Components())
      if (auto* receiver = dynamic_cast<HitReceiver*>(component.get()))
        found.receivers.emplace_back(engine::Ref<engine::Component>(component.get()), receiver);
    it = objects_.insert_or_assign(object.InstanceId(), std::move(found)).first;
  }
  // A copy: a receiver may add components or hit again through this cache.
  const auto receivers = it->second.receivers;
  int reached = 0;
  for (const auto& [component, receiver] : receivers) {
    // Tested just before each call, because an earlier receiver in this loop may have destroyed a
    // later one.
    if (!component || component->IsDestroyRequested()) continue;
    receiver->ReceiveCoordinateHit(hit);
    ++reached;
  }
  return reached;
}

}  // namespace paint
