/*
 * Builds scene objects from GUI templates and wraps templates as factories for the pools. Each
 * factory ends in Instantiate, which holds activation back while the objects are built and the
 * authored values applied, then releases it on the new root. RegisterFolder lists a folder and
 * passes each file to Register, which loads it, names it after the file and adds it to the pool. A
 * refused file is logged and the others still go in.
 */
#include "gui/gui_templates.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "assets/instantiate.h"
#include "assets/load_error.h"
#include "engine/engine.h"
#include "gui/authored_widgets.h"
#include "logging/log.h"

namespace Tidewell::Gui {

engine::SceneObject& GuiTemplates::Instantiate(const assets::Template& source,
                                               engine::SceneObject* parent) {
  engine::Engine& e = parent ? parent->GetEngine() : engine::Engine::Current();
  // Held back, so the authored values are in place before the first callback.
  e.SuspendActivation();
  engine::SceneObject* root = nullptr;
  try {
    root = &assets::Instantiate(source, parent);
  } catch (...) {
    // The failed build cleaned up after itself; only the hold is left to release.
    engine::SceneObject& placeholder = e.CreateObject("GuiTemplates");
    // ResumeActivation needs an object and the failed build left none, so an empty one serves for
    // the call. Without this the engine would stay held after the exception.
    e.ResumeActivation(placeholder);
    e.DestroyImmediate(placeholder);
    throw;
  }
  // The argument true takes in inactive children, whose authored values are needed once they are
  // switched on.
  for (engine::Component* c : root->GetComponentsInChildren<engine::Component>(true))
    if (auto* authored = dynamic_cast<AuthoredComponent*>(c)) authored->ApplyAuthored();
  e.ResumeActivation(*root);
  return *root;
}

pool::PoolTemplate GuiTemplates::ControllerTemplateOf(
    std::string name, std::shared_ptr<const assets::Template> source) {
  // The lambda shares ownership of the source, so the template lives as long as the factory can be
  // called.
  return pool::PoolTemplate{std::move(name),
                            [source](engine::SceneObject* parent) -> engine::SceneObject& {
                              engine::SceneObject& o = Instantiate(*source, parent);
                              o.SetActive(false);
                              return o;
                            }};
}

// Unlike a controller's instance, an item comes back without being switched off. PoolManager keeps
// its pools by template name, so two item templates with the same root name would meet in one
// pool.
pool::PoolTemplate GuiTemplates::ItemTemplateOf(std::shared_ptr<const assets::Template> source) {
  const std::string name = source->RootName();
  return pool::PoolTemplate{name, [source](engine::SceneObject* parent) -> engine::SceneObject& {
                              return Instantiate(*source, parent);
                            }};
}

bool GuiTemplates::Register(pool::ObjectPool& pool, std::string_view id,
                            assets::Database& database) {
  std::shared_ptr<const assets::Template> source;
  try {
    source = database.LoadTemplate(id);
  } catch (const assets::LoadError& e) {
    logging::LogError(std::string("gui: template refused: ") + e.what());
    return false;
  }
  const std::string name = std::filesystem::path(std::string(id)).stem().string();
  // The first one registered wins: "gui/A.json" and "extra/A.json" both give "A". Registering a
  // folder again in the same pool also ends here for each name already present.
  if (pool.HasTemplate(name)) {
    logging::LogWarning("gui: a second template named \"" + name + "\" (" + std::string(id) +
                        ") is left out");
    return false;
  }
  pool.AddTemplate(ControllerTemplateOf(name, std::move(source)));
  return true;
}

int GuiTemplates::RegisterFolder(pool::ObjectPool& pool, std::string_view folder,
                                 assets::Database& database) {
  std::error_code error;
  std::vector<std::string> names;
  for (const auto& entry :
       std::filesystem::directory_iterator(database.Root() / std::string(folder), error))
    if (entry.is_regular_file() && entry.path().extension() == ".json")
      names.push_back(entry.path().filename().string());
  if (error) {
    logging::LogError("gui: cannot read the template folder " + database.PathOf(folder) + ": " +
                      error.message());
    return 0;
  }
  // Directory iteration has no fixed order; sorting makes registration and its log messages come
  // out the same on each machine.
  std::sort(names.begin(), names.end());
  int registered = 0;
  for (const auto& name : names)
    registered += Register(pool, std::string(folder) + "/" + name, database) ? 1 : 0;
  return registered;
}

}  // namespace Tidewell::Gui
