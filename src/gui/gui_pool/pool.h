// gui/gui_pool/pool.h: the GUI framework's own small object pool: one Pool per template,
// whose free objects wait inactive under a parent, handed out last-in first-out; list views
// recycle their item objects through it (or through PoolManager, gui_pool/pool_manager.h).
// Every object a Pool makes carries a PoolComponent naming its pool.
#pragma once

#include <memory>
#include <vector>

#include "engine/behaviour.h"
#include "engine/ref.h"
#include "engine/scene_object.h"
#include "engine/transform.h"
#include "math/vector2.h"
#include "pool/object_pool.h"

namespace Tidewell::Gui::GuiPool {

class Pool : public std::enable_shared_from_this<Pool> {
 public:
  // A pool of `template_` whose free objects wait under `parent` (null: at the root).
  // Make it with std::make_shared, so that its objects can name it.
  Pool(pool::PoolTemplate template_, engine::Transform* parent);

  // An active object of the template; makes one when none is free.
  engine::SceneObject& Spawn();
  // Spawn(), placed under `parent` (identity rotation, zero position, unit scale); with
  // saveOffests the template's rect offsets (minimum, then maximum) are given back.
  engine::SceneObject& SpawnInParent(engine::Transform* parent, bool saveOffests);
  template <class T>
  T* SpawnInParent(engine::Transform* parent, bool saveOffests) {
    return SpawnInParent(parent, saveOffests).GetComponent<T>();
  }
  // Takes back an object this pool handed out; another one is refused with the error
  // "Trying to unspawn object from another pool".
  void Unspawn(engine::SceneObject& go);
  // Makes `count` free objects.
  void Allocate(int count);

  const pool::PoolTemplate& Template() const { return _template; }
  std::size_t FreeCount();
  std::size_t SpawnedCount();

 private:
  void Prune();

  pool::PoolTemplate _template;
  engine::Ref<engine::Transform> _parent;
  std::vector<engine::Ref<engine::SceneObject>> _freeObjects;     // a stack: back is next
  std::vector<engine::Ref<engine::SceneObject>> _spawnedObjects;  // handed out
  bool _hasOffsets = false;                                       // taken from the first made
  math::Vector2 _offsetMin, _offsetMax;
};

// On every object a Pool made: the pool it belongs to.
class PoolComponent : public engine::Behaviour {
 public:
  std::weak_ptr<GuiPool::Pool> Pool;
  // Gives the object back to its pool; an object whose pool is gone is destroyed.
  void Unspawn();
};

}  // namespace Tidewell::Gui::GuiPool
