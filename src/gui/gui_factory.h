// gui/gui_factory.h: turns a controller type into a live object from the pool "GuiPool",
// where each GUI template is registered under the short name of its controller type. The GUI
// manager (gui/gui_manager.h) makes one on activation.
#pragma once

#include "engine/ref.h"
#include "engine/scene_object.h"
#include "gui/gui_type.h"
#include "pool/object_pool.h"

namespace Tidewell::Gui {

class GuiFactory {
 public:
  static constexpr const char* kPoolName = "GuiPool";
  static constexpr const char* kModalTemplate = "Modal";

  GuiFactory();  // looks up the pool "GuiPool"
  virtual ~GuiFactory() = default;

  template <class T>
  engine::SceneObject* CreateGuiObject() {
    return CreateGuiObject(GuiType::Of<T>());
  }
  // The spawned template of the type (active, under the pool), or null with the error
  // "No such gui in GuiPool: <type>" when the pool has no such template or cannot make it.
  virtual engine::SceneObject* CreateGuiObject(const GuiType& guiType);
  // The spawned modal blocker (template "Modal").
  virtual engine::SceneObject* CreateModalObject();

  pool::ObjectPool* Pool() const { return _spawnPool.Get(); }

 private:
  engine::SceneObject* Spawn(const std::string& name, const std::string& shown_as);
  engine::Ref<pool::ObjectPool> _spawnPool;
};

}  // namespace Tidewell::Gui
