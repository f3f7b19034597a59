// gui/gui_pool/pool_manager.h: the process-wide keeper of GUI item pools, one Pool per
// template (by template name), made on first request with the manager's own object as the
// parent of the free objects. The manager lives on a persistent object "PoolManager" made on
// first use.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/behaviour.h"
#include "engine/scene_object.h"
#include "gui/gui_pool/pool.h"
#include "pool/object_pool.h"

namespace Tidewell::Gui::GuiPool {

class PoolManager : public engine::Behaviour {
 public:
  static PoolManager& GetInstance();  // in the current engine, made on first use
  static engine::SceneObject& Spawn(const pool::PoolTemplate& template_);
  // To its pool when the object came from one; otherwise the object is destroyed.
  static void Unspawn(engine::SceneObject& go);
  static std::shared_ptr<Pool> GetPool(const pool::PoolTemplate& template_);

 private:
  std::shared_ptr<Pool> PoolFor(const pool::PoolTemplate& template_);
  std::map<std::string, std::shared_ptr<Pool>> _pools;
};

}  // namespace Tidewell::Gui::GuiPool
