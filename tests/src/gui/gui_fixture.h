// An engine with the GUI set up from the real framework templates (assets/gui) and the test
// templates (tests/src/gui/data, seen as the folder "testgui"), at the game's 720 x 1280,
// stepped at 60 frames a second; input goes in as injected pointer events.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "assets/database.h"
#include "engine/engine.h"
#include "engine/screen.h"
#include "frame/app.h"
#include "frame/modules.h"
#include "frame/tidewell_log.h"
#include "gui/gui_controller.h"
#include "gui/gui_manager.h"
#include "gui/gui_root.h"
#include "gui/gui_sprites.h"
#include "gui/gui_types.h"
#include "gui/special_button.h"
#include "logging/log.h"
#include "render/quality_levels.h"
#include "rx/disposable.h"
#include "ui/canvas.h"
#include "ui/pointer_input.h"
#include "ui/rebuild_registry.h"
#include "ui/rect_layout.h"

namespace guitest {

using Tidewell::Gui::DisplayMode;
using Tidewell::Gui::GuiController;
using Tidewell::Gui::GuiManager;

// A controller that counts its Init calls and can run a hook in it.
class Counting : public GuiController {
 public:
  // Raised before the hook runs, so a hook already sees its own call counted.
  int inits = 0;
  std::function<void(Counting&)> on_init;

 protected:
  void Init() override {
    ++inits;
    if (on_init) on_init(*this);
  }
};
// These classes are empty on purpose: templates, lookups and the history tell controllers apart by
// type, so each needs a type of its own. The shared base also lets a test look for all of them at
// once.
class TestScreen : public Counting {};
class OtherScreen : public Counting {};
class TestDialog : public Counting {};
class OtherDialog : public Counting {};
class ThirdDialog : public Counting {};
class FadingDialog : public Counting {};
class PopupDialog : public Counting {};
class TestOverlay : public Counting {};
class NoController : public Counting {};
class Unpooled : public Counting {};  // has no template

// Every log line of a type, while it lives.
class LogLines {
 public:
  // The callback holds this object's address, so the object has to stay where it was built. The
  // text arrives as a view and is stored as a string, which keeps it valid after the log call
  // returns.
  explicit LogLines(logging::LogType type) {
    sub_ = logging::Subscribe(
        [this, type](std::string_view text, std::string_view, logging::LogType t) {
          if (t == type) lines.emplace_back(text);
        });
  }
  // The subscription ends before the vector is destroyed, so no later log line can be added to a
  // dead list.
  ~LogLines() { sub_.Dispose(); }
  bool Has(const std::string& part) const {
    for (const auto& l : lines)
      if (l.find(part) != std::string::npos) return true;
    return false;
  }
  std::vector<std::string> lines;

 private:
  rx::Disposable sub_;
};

class GuiTest : public ::testing::Test {
 protected:
  static constexpr int kWidth = 720;
  static constexpr int kHeight = 1280;
  static constexpr double kDt = 1.0 / 60.0;

  // The order matters. Shared state is reset before the engine exists, the asset root is in place
  // before the GUI is created from its folders, and the controller types are registered before the
  // templates that name them are loaded. The final frame lets the new objects go through their
  // first step before a test begins.
  void SetUp() override {
    ui::PointerInput::Reset();
    ui::RebuildRegistry::Reset();
    render::QualityLevels::Reset();
    engine::Screen::SetSize(kWidth, kHeight);
    Quenby::Common::Modules::ResetAllForTests();
    Tidewell::Playkit::App::ResetForTests();
    Tidewell::Utils::TidewellLog::SetGateOpenForTests(true);
    MakeAssetRoot();
    engine_ = std::make_unique<engine::Engine>();
    auto& registry = assets::Database::Main().GetRegistry();
    Tidewell::Gui::RegisterGuiTypes(registry);
    RegisterTestControllers(registry);
    Tidewell::Gui::GuiRootOptions options;
    options.template_folders = {"gui", "testgui"};
    options.language = "en";
    manager_ = Tidewell::Gui::GuiRoot::Create(options);
    ASSERT_NE(manager_, nullptr);
    Frame();
  }

  // The engine goes first, so its objects are destroyed while the shared state they use is still
  // there; manager_ must not be used after that. The files go last. Removing the root deletes the
  // links in it and not the folders they point to, and a failure to remove is ignored.
  void TearDown() override {
    engine_.reset();
    Tidewell::Gui::GuiSprites::ClearCache();
    Quenby::Common::Modules::ResetAllForTests();
    Tidewell::Playkit::App::ResetForTests();
    Tidewell::Utils::TidewellLog::ResetForTests();
    ui::PointerInput::Reset();
    ui::RebuildRegistry::Reset();
    render::QualityLevels::Reset();
    engine::Screen::SetSize(kWidth, kHeight);
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }

  // Lets template files name these controllers. Unpooled is left out, as it has no template to be
  // named in.
  static void RegisterTestControllers(assets::Registry& r) {
    using Tidewell::Gui::RegisterController;
    RegisterController<TestScreen>(r);
    RegisterController<OtherScreen>(r);
    RegisterController<TestDialog>(r);
    RegisterController<OtherDialog>(r);
    RegisterController<ThirdDialog>(r);
    RegisterController<FadingDialog>(r);
    RegisterController<PopupDialog>(r);
    RegisterController<TestOverlay>(r);
    RegisterController<NoController>(r);
  }

  // The real assets next to the test templates, under one root.
  void MakeAssetRoot() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The suite, test and process id keep runs that go on side by side apart. A parameterised test
    // has slashes in its names, which turn into nested folders, so the whole chain of directories
    // has to be created.
    root_ = std::filesystem::temp_directory_path() /
            ("playkit_gui_" + std::string(info->test_suite_name()) + "_" + info->name() + "_" +
             std::to_string(::getpid()));
    // Anything left from an earlier run with the same process id must go, because creating a link
    // that already exists throws.
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_);
    const std::filesystem::path assets = PLAYKIT_ASSETS_DIR;
    for (const char* folder : {"gui", "fonts", "l10n"})
      std::filesystem::create_directory_symlink(assets / folder, root_ / folder);
    std::filesystem::create_directory_symlink(PLAYKIT_GUI_TEST_DATA, root_ / "testgui");
    assets::Database::Main().SetRoot(root_);
  }

  engine::Engine& Engine() { return *engine_; }
  GuiManager& Gui() { return *manager_; }
  void Frame() { engine_->Step(kDt); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  // Rounds to the nearest whole number of frames: 0.25 seconds give 15 and 0.55 give 33. The added
  // half keeps a quotient such as 32.9999 from being cut to 32.
  void Seconds(double s) { Frames(static_cast<int>(s / kDt + 0.5)); }

  // A click at a screen point, handled in the next frame.
  void Click(math::Vector2 at) {
    ui::PointerInput::InjectClick(at);
    Frame();
  }
  // The screen point at the centre of an object's rectangle.
  static math::Vector2 CentreOf(engine::SceneObject& object) {
    // The object must have a rect transform, since the cast is not checked. Canvases are updated
    // first so that the corners reflect the current layout. Corners 0 and 2 are opposite, so their
    // average is the centre: (100, 200) and (300, 260) give (200, 230).
    auto& rect = static_cast<engine::RectTransform&>(object.GetTransform());
    ui::Canvas::UpdateAll();
    const auto corners = ui::GetWorldCorners(rect);
    return {(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f};
  }
  static Tidewell::UI::Tutorial::SpecialButton& ButtonOf(GuiController& c) {
    // The controller's template must contain a SpecialButton; tests use this for screens that are
    // known to have one.
    auto* button = c.Owner().GetComponentInChildren<Tidewell::UI::Tutorial::SpecialButton>();
    EXPECT_NE(button, nullptr);
    return *button;
  }

  // The stack as "Type:Mode" entries, bottom first.
  std::string StackText() {
    std::string out;
    for (const auto& e : Gui().Stack()) {
      // Entries without a controller are left out, so the text shows only what is really there. An
      // empty stack gives an empty string, and two entries read like
      // "TestScreen:Screen,OtherDialog:Dialog".
      if (!e.Controller) continue;
      if (!out.empty()) out += ",";
      out += engine::ShortTypeName(typeid(*e.Controller)) + ":" +
             Tidewell::Gui::DisplayModeName(e.DisplayMode);
    }
    return out;
  }

  std::filesystem::path root_;
  std::unique_ptr<engine::Engine> engine_;
  // Not owned: the manager lives on an object of the engine's scene and goes with engine_.
  GuiManager* manager_ = nullptr;
};

}  // namespace guitest
