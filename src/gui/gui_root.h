// gui/gui_root.h: sets the GUI up in the current engine: registers the GUI types, applies the
// font list (assets/fonts/fonts.json), loads the languages (assets/l10n) and selects one,
// makes the pool "GuiPool" and fills it with the templates of the given folders, and builds
// the GUI root (assets/gui/root/GuiRoot.json: the static canvas with its fade overlay, the
// dynamic canvas, the GUI manager and the GUI effect settings). The app and the demo call it
// once; tests call it per engine. Assets are read through assets::Database::Main().
#pragma once

#include <string>
#include <vector>

#include "gui/gui_manager.h"

namespace Tidewell::Gui {

struct GuiRootOptions {
  std::vector<std::string> template_folders{"gui"};  // asset ids of folders of GUI templates
  std::string language;                              // a language code; empty: the system locale's
};

class GuiRoot {
 public:
  static constexpr const char* kRootTemplate = "gui/root/GuiRoot.json";
  static constexpr const char* kFontList = "fonts/fonts.json";
  static constexpr const char* kLanguages = "l10n";

  GuiRoot() = delete;

  // The GUI manager of the new root, or null (with the error logged) when the root template
  // cannot be loaded.
  static GuiManager* Create(const GuiRootOptions& options = {});
};

}  // namespace Tidewell::Gui
