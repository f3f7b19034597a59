// gui/gui_templates.h: GUI templates (assets/gui/<Name>.json) into scene objects and pools.
// Building a GUI template sets the authored widget values (gui/authored_widgets.h) before any
// callback runs. GUI templates enter the pool "GuiPool" under their file name, which is the
// short name of their controller's type; an instance made for the pool gets its first
// activation as it is made and is then put away, so each spawn activates it again (and runs
// its controller's Init). The GUI set-up (gui/gui_root.h) registers the folders; screens
// build item templates through Instantiate or ItemTemplateOf.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "assets/database.h"
#include "assets/template.h"
#include "engine/scene_object.h"
#include "pool/object_pool.h"

namespace Tidewell::Gui {

class GuiTemplates {
 public:
  GuiTemplates() = delete;

  // An instance of `source` under `parent` (the active scene's root when null), its
  // authored values set before its callbacks.
  static engine::SceneObject& Instantiate(const assets::Template& source,
                                          engine::SceneObject* parent = nullptr);
  // The pool template of a controller's template, named `name` (see the header comment).
  static pool::PoolTemplate ControllerTemplateOf(std::string name,
                                                 std::shared_ptr<const assets::Template> source);
  // A pool template that builds `source` with Instantiate, named after its root.
  static pool::PoolTemplate ItemTemplateOf(std::shared_ptr<const assets::Template> source);

  // Loads one template file (an asset id) and registers it in `pool` under its file name.
  // A file the loader refuses is reported with its error (the file and the JSON pointer of
  // the fault) and left out: false.
  static bool Register(pool::ObjectPool& pool, std::string_view id,
                       assets::Database& database = assets::Database::Main());
  // Register() for every *.json directly in a folder (an asset id), in name order. Returns
  // how many were registered.
  static int RegisterFolder(pool::ObjectPool& pool, std::string_view folder,
                            assets::Database& database = assets::Database::Main());
};

}  // namespace Tidewell::Gui
