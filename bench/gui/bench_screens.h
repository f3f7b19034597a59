// bench/gui/bench_screens.h: the controller types of the demo's templates (assets/gui/demo),
// registered under the same names so the benchmarks build the real screen and dialog, and
// the GUI set up on the current engine with them in "GuiPool".
#pragma once

#include "assets/database.h"
#include "gui/gui_controller.h"
#include "gui/gui_root.h"
#include "gui/gui_types.h"
#include "gui/special_button.h"
#include "ui/text.h"

namespace bench {

// The demo's screen and dialog, with the fields their templates set.
class DemoScreen : public Tidewell::Gui::GuiController {
 public:
  static void Describe(assets::Fields<DemoScreen>& f) {
    GuiController::Describe(f);
    f.Add("_playButton", &DemoScreen::play_).Add("_settingsButton", &DemoScreen::settings_);
    f.Add("_levelText", &DemoScreen::level_).Add("_coinsText", &DemoScreen::coins_);
  }

 private:
  engine::Ref<Tidewell::UI::Tutorial::SpecialButton> play_, settings_;
  engine::Ref<ui::Text> level_, coins_;
};

class DemoDialog : public Tidewell::Gui::GuiController {
 public:
  static void Describe(assets::Fields<DemoDialog>& f) {
    GuiController::Describe(f);
    f.Add("_continueButton", &DemoDialog::continue_).Add("_closeButton", &DemoDialog::close_);
    f.Add("_soundSwitch", &DemoDialog::sound_).Add("_vibrationSwitch", &DemoDialog::vibration_);
  }

 private:
  engine::Ref<Tidewell::UI::Tutorial::SpecialButton> continue_, close_, sound_, vibration_;
};

inline Tidewell::Gui::GuiManager* SetUpGui() {
  assets::Database::Main().SetRoot(PLAYKIT_SOURCE_ASSETS);
  auto& registry = assets::Database::Main().GetRegistry();
  Tidewell::Gui::RegisterGuiTypes(registry);
  Tidewell::Gui::RegisterController<DemoScreen>(registry);
  Tidewell::Gui::RegisterController<DemoDialog>(registry);
  Tidewell::Gui::GuiRootOptions options;
  options.template_folders = {"gui", "gui/demo"};
  options.language = "en";
  return Tidewell::Gui::GuiRoot::Create(options);
}

}  // namespace bench
