/*
 * Spawns GUI objects by template name from one named pool and logs an error when none comes back.
 */
#include "gui/gui_factory.h"

#include "frame/tidewell_log.h"
#include "gui/modal.h"

namespace Tidewell::Gui {

GuiFactory::GuiFactory() : _spawnPool(pool::ObjectPool::Find(kPoolName)) {}

engine::SceneObject* GuiFactory::Spawn(const std::string& name, const std::string& shown_as) {
  pool::ObjectPool* pool = _spawnPool.Get();
  // The pool may not have existed at construction or may have gone since, so an empty reference is
  // looked up again on each spawn.
  if (!pool) pool = (_spawnPool = pool::ObjectPool::Find(kPoolName)).Get();
  engine::SceneObject* object = pool && pool->HasTemplate(name) ? pool->Spawn(name) : nullptr;
  if (!object)
    Tidewell::Utils::TidewellLog::LogErrorFormat("No such gui in GuiPool: {0}", shown_as);
  return object;
}

engine::SceneObject* GuiFactory::CreateGuiObject(const GuiType& guiType) {
  return Spawn(guiType.name, guiType.FullName());
}

engine::SceneObject* GuiFactory::CreateModalObject() {
  return Spawn(kModalTemplate, engine::TypeName<Modal>());
}

}  // namespace Tidewell::Gui
