// gui_demo.h: the scene `playkit --demo gui` shows: the GUI framework at work before the
// game's screens exist. A lobby-like screen comes in under a fade; a click on its PLAY button
// (an injected pointer event) opens a settings dialog over the modal blocker; a click on the
// blocker closes it; message lines and the connection indicator show up; the screen fades
// out. With a screenshot folder it writes a picture of each stage (gui_screen.png,
// gui_dialog.png, gui_message.png, gui_fade.png). The app runs it; its test reads the pictures.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "math/rect.h"
#include "math/vector2.h"

namespace assets {
class Registry;
}
namespace Tidewell::Gui {
class GuiManager;
}

namespace demo {

struct GuiDemoOptions {
  std::string language;                  // a language code; empty: the system's
  std::filesystem::path screenshot_dir;  // empty: no pictures
};

class GuiDemo {
 public:
  // The frames at which the pictures are taken, and how many frames the whole script needs.
  static constexpr int kScreenFrame = 50, kDialogFrame = 100, kMessageFrame = 150, kFadeFrame = 178,
                       kFrames = 200;

  // Sets the GUI up in the engine (assets found next to the program or in the source tree)
  // and starts the script. Null, with the error logged, when the GUI cannot be set up.
  static std::unique_ptr<GuiDemo> Start(engine::Engine& engine, const GuiDemoOptions& options);
  ~GuiDemo();

  // The script's step after frame `frame` (0 for the first) has run, before it is presented.
  void AfterFrame(int frame);
  // The pictures written so far.
  const std::vector<std::filesystem::path>& Pictures() const { return pictures_; }

 private:
  GuiDemo() = default;
  struct State;
  std::unique_ptr<State> state_;
  std::vector<std::filesystem::path> pictures_;
};

// The folder of the game's assets: PLAYKIT_ASSETS, ./assets, the program's ../assets, or the
// source tree's.
std::filesystem::path FindAssetRoot();

// The GUI of a demo in the current engine: the assets found as FindAssetRoot says, the GUI
// types and the demo's controllers (`register_controllers`), the templates of "gui" and of
// `folder`, the language. Null, with the error logged, when it cannot be set up.
Tidewell::Gui::GuiManager* SetUpDemoGui(
    const std::string& folder, const std::string& language,
    const std::function<void(assets::Registry&)>& register_controllers);
// Writes the frame drawn last as dir/name and adds it to `pictures`; nothing without a folder.
void TakePicture(const std::filesystem::path& dir, const char* name,
                 std::vector<std::filesystem::path>& pictures);
// The screen point at the centre of a rect object, after a layout pass run now.
math::Vector2 ScreenCentreOf(engine::SceneObject& object);

// "L,T,R,B" insets in pixels as the safe area of the current screen; nothing when malformed.
std::optional<math::Rect> SafeAreaFromInsets(const std::string& ltrb, int width, int height);

}  // namespace demo
