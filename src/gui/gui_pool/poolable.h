// gui/gui_pool/poolable.h: components told when their object is taken from a pool or given
// back (gentle animations, special buttons). Both the named object pools (platform pool)
// and the GUI's own item pools reach them: PoolableUtils tells a whole subtree.
#pragma once

#include "engine/scene_object.h"
#include "pool/object_pool.h"

namespace Tidewell::Gui::GuiPool {

class IPoolable : public pool::Poolable {
 public:
  virtual void OnSpawn() = 0;
  virtual void OnUnspawn() = 0;

  // The named pools' notifications arrive as the same calls.
  void OnSpawned() final { OnSpawn(); }
  void OnDespawned() final { OnUnspawn(); }

 protected:
  ~IPoolable() = default;
};

class PoolableUtils {
 public:
  PoolableUtils() = delete;
  // OnSpawn / OnUnspawn on every IPoolable of root and all its descendants, inactive ones
  // included, in component order.
  static void NotifySpawn(engine::SceneObject& root);
  static void NotifyUnspawn(engine::SceneObject& root);
};

}  // namespace Tidewell::Gui::GuiPool
