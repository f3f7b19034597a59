/*
 * Shows a demo screen and a settings dialog through the GUI framework and plays a fixed script
 * over them. GuiDemo::Start has SetUpDemoGui register the two controllers and create the GUI, then
 * puts up the screen behind a fading overlay. After that AfterFrame drives everything by frame
 * number: it injects clicks, calls up messages and a fade, and saves pictures. The controllers
 * react to the clicks through subscriptions made in their Init methods.
 */
#include "gui_demo.h"

#include <unistd.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "assets/database.h"
#include "engine/scene_object.h"
#include "frame/indexed_format.h"
#include "gui/gui_controller.h"
#include "gui/gui_root.h"
#include "gui/gui_types.h"
#include "gui/special_button.h"
#include "l10n/localization.h"
#include "logging/log.h"
#include "render/errors.h"
#include "render/screenshot.h"
#include "tween/tweens.h"
#include "ui/canvas.h"
#include "ui/image.h"
#include "ui/pointer_input.h"
#include "ui/rect_layout.h"
#include "ui/text.h"

namespace Tidewell::Playkit::Demo {

using Tidewell::UI::Tutorial::SpecialButton;

std::string Text(const char* term) {
  return l10n::Localization::Main().Get(term);
}

class DemoDialog;

// The lobby-like screen: level, coins, a settings button and PLAY, which opens the dialog.
class DemoScreen : public Tidewell::Gui::GuiController {
 public:
  // The base's fields are added first, then this class's own. The strings name the fields for the
  // asset data, so they have to match the templates.
  static void Describe(assets::Fields<DemoScreen>& f) {
    GuiController::Describe(f);
    f.Add("_playButton", &DemoScreen::_playButton)
        .Add("_settingsButton", &DemoScreen::_settingsButton)
        .Add("_levelText", &DemoScreen::_levelText)
        .Add("_coinsText", &DemoScreen::_coinsText);
  }
  SpecialButton* PlayButton() const { return _playButton.Get(); }

 protected:
  void Init() override;

 private:
  engine::Ref<SpecialButton> _playButton;
  engine::Ref<SpecialButton> _settingsButton;
  engine::Ref<ui::Text> _levelText;
  engine::Ref<ui::Text> _coinsText;
};

// The settings dialog: two switches that slide, CONTINUE and a close button.
class DemoDialog : public Tidewell::Gui::GuiController {
 public:
  static void Describe(assets::Fields<DemoDialog>& f) {
    GuiController::Describe(f);
    f.Add("_continueButton", &DemoDialog::_continueButton)
        .Add("_closeButton", &DemoDialog::_closeButton)
        .Add("_soundSwitch", &DemoDialog::_soundSwitch)
        .Add("_vibrationSwitch", &DemoDialog::_vibrationSwitch);
  }

 protected:
  void Init() override {
    Bind(_soundSwitch, _sound);
    Bind(_vibrationSwitch, _vibration);
    if (_continueButton)
      ButtonBindings().Add(_continueButton->Clicks().Subscribe([this] {
        if (Manager()) Manager()->ShowMessage(Text("STR_SETTINGS_SAVED"));
        Close();
      }));
    if (_closeButton) ButtonBindings().Add(_closeButton->Clicks().Subscribe([this] { Close(); }));
  }

 private:
  void Bind(const engine::Ref<SpecialButton>& button, bool& on) {
    if (!button) return;
    // Both references are captured, not copied, so Bind must be given members of the dialog, not
    // locals or temporaries.
    ButtonBindings().Add(button->Clicks().Subscribe([this, &button, &on] {
      on = !on;
      Slide(*button, on);
    }));
  }
  // Knob and label are found by name, and a missing one is left out. Switched on, the knob goes to
  // x = 50 and the label to -30, on the side the knob has left; off is the mirror image. Knob and
  // colour take 0.18 s, the label jumps at once.
  static void Slide(SpecialButton& button, bool on) {
    auto* knob = button.Owner().FindChild("Knob");
    auto* label = button.Owner().FindChild("Label");
    if (knob)
      tween::AnchorPosTo(static_cast<engine::RectTransform&>(knob->GetTransform()),
                         {on ? 50.0f : -50.0f, 0}, 0.18f)
          .SetEase(tween::Ease::OutBack);
    if (auto* face = button.GetComponent<ui::Image>())
      tween::ColorTo(*face,
                     on ? math::Color{0.22f, 0.77f, 0.42f, 1} : math::Color{0.79f, 0.76f, 0.85f, 1},
                     0.18f);
    if (label) {
      static_cast<engine::RectTransform&>(label->GetTransform())
          .SetAnchoredPosition({on ? -30.0f : 30.0f, 0});
      if (auto* text = label->GetComponent<ui::Text>())
        text->SetText(Text(on ? "STR_ON" : "STR_OFF"));
    }
  }

  engine::Ref<SpecialButton> _continueButton;
  engine::Ref<SpecialButton> _closeButton;
  engine::Ref<SpecialButton> _soundSwitch;
  engine::Ref<SpecialButton> _vibrationSwitch;
  // Bind does not draw the starting state, so the template has to show sound on and vibration off
  // to match. The first click on the sound switch makes it false and slides the knob to -50.
  bool _sound = true;
  bool _vibration = false;
};

void DemoScreen::Init() {
  if (_levelText) {
    _levelText->SetText(Tidewell::Utils::FormatIndexedValues(Text("STR_LEVEL_N"), 12));
    // The badge fits its text, which is longer in some languages.
    auto& badge = static_cast<engine::RectTransform&>(_levelText->Owner().Parent()->GetTransform());
    // Measured after SetText, as the width depends on the text. With 64 units of margin, a text
    // 150 wide keeps the minimum of 250, and one 220 wide gives 284. The height stays.
    badge.SetSizeDelta({std::max(250.0f, _levelText->PreferredWidth() + 64), badge.SizeDelta().y});
  }
  if (_coinsText) _coinsText->SetText("1 250");
  auto open_settings = [this] {
    if (Manager()) Manager()->Show<DemoDialog>(Tidewell::Gui::DisplayMode::DialogAddFront);
  };
  if (_playButton) ButtonBindings().Add(_playButton->Clicks().Subscribe(open_settings));
  if (_settingsButton) ButtonBindings().Add(_settingsButton->Clicks().Subscribe(open_settings));
  // The level badge greets the player with a punch.
  if (_levelText) {
    engine::Transform& badge = _levelText->Owner().Parent()->GetTransform();
    tween::PunchScale(badge, {0.18f, 0.18f, 0}, 0.6f, 6, 0.6f).SetDelay(0.3f);
  }
}

}  // namespace Tidewell::Playkit::Demo

namespace demo {

using Tidewell::Gui::DisplayMode;
using Tidewell::Playkit::Demo::DemoDialog;
using Tidewell::Playkit::Demo::DemoScreen;

struct GuiDemo::State {
  Tidewell::Gui::GuiManager* gui = nullptr;
  std::filesystem::path screenshot_dir;
};

std::filesystem::path FindAssetRoot() {
  std::error_code error;
  // The first match wins: the environment variable, taken as it is unless empty, then the working
  // directory, then the executable's surroundings, then the source tree.
  if (const char* env = std::getenv("PLAYKIT_ASSETS"); env && *env) return env;
  if (std::filesystem::is_directory("assets/gui", error)) return "assets";
  char exe[4096] = {};
  // readlink writes no terminator; the zeroed buffer and the byte held back supply it.
  const ssize_t n = ::readlink("/proc/self/exe", exe, sizeof exe - 1);
  if (n > 0) {
    // One level above the executable's folder: /x/bin/playkit leads to /x/assets.
    const auto beside = std::filesystem::path(exe).parent_path().parent_path() / "assets";
    if (std::filesystem::is_directory(beside / "gui", error)) return beside;
  }
  return PLAYKIT_SOURCE_ASSETS;
}

std::optional<math::Rect> SafeAreaFromInsets(const std::string& ltrb, int width, int height) {
  int l = 0, t = 0, r = 0, b = 0;
  char rest = 0;
  // The extra %c catches anything after the fourth number: "0,80,0,40x" yields 5 and is refused,
  // as is a string with fewer numbers.
  if (std::sscanf(ltrb.c_str(), "%d,%d,%d,%d%c", &l, &t, &r, &b, &rest) != 4) return std::nullopt;
  if (l < 0 || t < 0 || r < 0 || b < 0 || l + r >= width || t + b >= height) return std::nullopt;
  // Insets are counted from each edge, the rect from the bottom left: "0,80,0,40" on 720 x 1280
  // gives x 0, y 40, width 720, height 1160.
  return math::Rect{static_cast<float>(l), static_cast<float>(b), static_cast<float>(width - l - r),
                    static_cast<float>(height - t - b)};
}

GuiDemo::~GuiDemo() = default;

Tidewell::Gui::GuiManager* SetUpDemoGui(
    const std::string& folder, const std::string& language,
    const std::function<void(assets::Registry&)>& register_controllers) {
  // Order matters: the asset root and the types have to be in place before Create is given the
  // template folders. A null from Create is passed on to the caller.
  assets::Database::Main().SetRoot(FindAssetRoot());
  auto& registry = assets::Database::Main().GetRegistry();
  Tidewell::Gui::RegisterGuiTypes(registry);
  if (register_controllers) register_controllers(registry);
  Tidewell::Gui::GuiRootOptions root;
  root.template_folders = {"gui", folder};
  root.language = language;
  return Tidewell::Gui::GuiRoot::Create(root);
}

void TakePicture(const std::filesystem::path& dir, const char* name,
                 std::vector<std::filesystem::path>& pictures) {
  if (dir.empty()) return;
  const auto path = dir / name;
  try {
    std::filesystem::create_directories(dir);
    render::Screenshot::CaptureToFile(path);
    // Reached only when the capture did not throw, so a failed picture is logged but not listed.
    pictures.push_back(path);
  } catch (const render::AssetError& e) {
    logging::LogError(std::string("demo: ") + e.what());
  }
}

math::Vector2 ScreenCentreOf(engine::SceneObject& object) {
  ui::Canvas::UpdateAll();
  const auto corners =
      ui::GetWorldCorners(static_cast<engine::RectTransform&>(object.GetTransform()));
  return math::Vector2{(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f};
}

std::unique_ptr<GuiDemo> GuiDemo::Start(engine::Engine& engine, const GuiDemoOptions& options) {
  (void)engine;
  Tidewell::Gui::GuiManager* gui =
      SetUpDemoGui("gui/demo", options.language, [](assets::Registry& registry) {
        Tidewell::Gui::RegisterController<DemoScreen>(registry);
        Tidewell::Gui::RegisterController<DemoDialog>(registry);
      });
  if (!gui) return nullptr;
  auto demo = std::unique_ptr<GuiDemo>(new GuiDemo());
  demo->state_ = std::make_unique<State>();
  demo->state_->gui = gui;
  demo->state_->screenshot_dir = options.screenshot_dir;
  // The screen comes in from behind the opaque overlay.
  if (ui::CanvasGroup* fade = gui->GetStaticCanvas()->FadeCanvasGroup()) fade->SetAlpha(1);
  // The screen is shown while the overlay is still opaque, and the fade over 0.6 s starts after
  // that, so the screen is not seen uncovered first.
  gui->Show<DemoScreen>(DisplayMode::Screen);
  gui->Contract()->DoFadeOut.Execute({0.6f, nullptr});
  return demo;
}

// Each step hangs on an exact frame number, so the caller has to pass every frame in turn; a
// skipped number skips its step. Two steps on the same frame would be duplicate case labels and
// not compile.
void GuiDemo::AfterFrame(int frame) {
  Tidewell::Gui::GuiManager* gui = state_->gui;
  auto picture = [&](const char* name) { TakePicture(state_->screenshot_dir, name, pictures_); };
  auto centre_of = [](engine::SceneObject& object) { return ScreenCentreOf(object); };
  switch (frame) {
    case kScreenFrame:
      picture("gui_screen.png");
      break;
    // The click comes five frames after the picture, which thus shows the screen untouched; the
    // dialog then has until kDialogFrame to open.
    case kScreenFrame + 5:
      if (auto* screen = gui->TryGet<DemoScreen>(); screen && screen->PlayButton())
        ui::PointerInput::InjectClick(centre_of(screen->PlayButton()->Owner()));
      break;
    case kDialogFrame:
      picture("gui_dialog.png");
      break;
    case kDialogFrame + 5:
      // On the blocker, below the dialog's panel: closes the dialog.
      ui::PointerInput::InjectClick({60, 60});
      break;
    // Twenty frames after the click that closes the dialog. The three notices are called up
    // together, so one picture can show them all.
    case kDialogFrame + 25:
      gui->ShowMessage(l10n::Localization::Main().Get("STR_SETTINGS_SAVED"));
      gui->ShowAlert(l10n::Localization::Main().Get("STR_NOT_ENOUGH_COINS"));
      gui->ShowConnection(true, l10n::Localization::Main().Get("STR_CONNECTING"));
      break;
    case kMessageFrame:
      picture("gui_message.png");
      break;
    case kMessageFrame + 10:
      gui->Contract()->DoFadeIn.Execute({0.6f, nullptr});
      break;
    case kFadeFrame:
      picture("gui_fade.png");
      break;
    default:
      break;
  }
}

}  // namespace demo
