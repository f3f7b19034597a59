/*
 * Brings the GUI up in order of need: types, fonts and texts first, then the pool with its
 * templates, and the root object last. Building the root runs its components' callbacks, so what
 * they look up has to be in place by then. A missing font list is skipped; a root that cannot be
 * loaded gives null.
 */
#include "gui/gui_root.h"

#include <filesystem>

#include "assets/database.h"
#include "assets/load_error.h"
#include "engine/engine.h"
#include "gui/gui_fonts.h"
#include "gui/gui_templates.h"
#include "gui/gui_types.h"
#include "l10n/localization.h"
#include "logging/log.h"

namespace Tidewell::Gui {

GuiManager* GuiRoot::Create(const GuiRootOptions& options) {
  assets::Database& database = assets::Database::Main();
  RegisterGuiTypes(database.GetRegistry());
  std::error_code error;
  if (std::filesystem::is_regular_file(database.Root() / kFontList, error))
    GuiFonts::Configure(database.Root() / kFontList);
  l10n::Localization& texts = l10n::Localization::Main();
  texts.LoadFolder(database.Root() / kLanguages);
  if (options.language.empty()) {
    texts.UseSystemLanguage();
  } else {
    texts.SetLanguage(options.language);
  }

  engine::Engine& engine = engine::Engine::Current();
  pool::ObjectPool* gui_pool = pool::ObjectPool::Find(GuiFactory::kPoolName);
  // Find may return a pool that belongs to another engine, as when tests make one engine after
  // another; the current engine then gets a pool of its own.
  if (!gui_pool || &gui_pool->Owner().GetEngine() != &engine) {
    engine::SceneObject& object = engine.CreateObject(GuiFactory::kPoolName);
    engine.MarkPersistent(object);
    gui_pool = &object.AddComponent<pool::ObjectPool>(GuiFactory::kPoolName);
  }
  for (const auto& folder : options.template_folders)
    GuiTemplates::RegisterFolder(*gui_pool, folder, database);

  try {
    engine::SceneObject& root = GuiTemplates::Instantiate(*database.LoadTemplate(kRootTemplate));
    return root.GetComponentInChildren<GuiManager>();
  } catch (const assets::LoadError& e) {
    logging::LogError(std::string("gui: no GUI root: ") + e.what());
    return nullptr;
  }
}

}  // namespace Tidewell::Gui
