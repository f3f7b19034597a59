/*
 * Tests the demo in two ways: by running the built application headless as a child process and
 * examining its screenshots, and by building the same scene in this process and stepping it with
 * injected pointer events. The screenshot test joins both, since the pictures come from the child
 * process and the widget positions from the local scene. That works only while both use the same
 * screen size.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "demo_scene.h"
#include "engine/screen.h"
#include "render/image.h"
#include "ui/pointer_input.h"
#include "ui/rebuild_registry.h"
#include "ui/rect_layout.h"

namespace {

namespace fs = std::filesystem;

// Creates a directory with a random suffix, so that separate runs are unlikely to share one, and
// removes it with its contents on destruction.
class TempDir {
 public:
  TempDir() {
    std::random_device rd;
    path_ = fs::temp_directory_path() / ("playkit-ui-" + std::to_string(rd()));
    fs::create_directories(path_);
  }
  ~TempDir() {
    std::error_code ec;
    // The overload with an error code reports failure without throwing a filesystem error out of
    // the destructor.
    fs::remove_all(path_, ec);
  }
  const fs::path& Path() const { return path_; }

 private:
  fs::path path_;
};

// Has to match the --size argument that RunDemo passes to the application.
constexpr int kWidth = 360, kHeight = 640;

// Runs the app headless on the demo; returns the last frame's picture.
render::Image RunDemo(const TempDir& dir, int clicks) {
  const fs::path shots = dir.Path() / ("shots" + std::to_string(clicks));
  // Paths are quoted so that spaces survive the shell. Screenshots go to a directory per click
  // count, so a second run keeps the first one's picture, while the data directory and the log are
  // shared between runs.
  const std::string command = std::string("\"") + PLAYKIT_EXECUTABLE +
                              "\" --headless --demo --frames 60 --size 360x640 --demo-clicks " +
                              std::to_string(clicks) + " --screenshot-dir \"" + shots.string() +
                              "\" --data-dir \"" + (dir.Path() / "data").string() + "\" > \"" +
                              (dir.Path() / "out.txt").string() + "\" 2>&1";
  const int status = std::system(command.c_str());
  std::ifstream log(dir.Path() / "out.txt");
  std::stringstream text;
  text << log.rdbuf();
  // The log becomes the failure message. An ASSERT is not possible here because the function
  // returns a value.
  EXPECT_EQ(status, 0) << text.str();
  return render::ReadPng(shots / "frame_00060.png");
}

math::Rect ScreenRect(engine::SceneObject& object) {
  // Corners 0 and 2 are opposite ones, which is enough to span the rectangle. The cast requires an
  // object that has a RectTransform.
  const auto c = ui::GetWorldCorners(static_cast<engine::RectTransform&>(object.GetTransform()));
  return math::Rect::MinMaxRect(c[0].x, c[0].y, c[2].x, c[2].y);
}

// The picture's pixel at a screen point (the picture's rows are stored bottom first).
math::Color32 At(const render::Image& image, math::Vector2 p) {
  return image.At(static_cast<int>(p.x), static_cast<int>(p.y));
}

// Compares red, green and blue within the tolerance and ignores alpha. EXPECT_PRED3 calls it
// through a pointer, where default arguments do not apply, so the tests spell the tolerance out.
bool Near(math::Color32 a, math::Color c, int tolerance = 4) {
  const math::Color32 b = math::Color32::FromColor(c);
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
         std::abs(a.b - b.b) <= tolerance;
}

class Demo : public ::testing::Test {
 protected:
  // Pointer input and the rebuild registry are static state that outlives a test, so they are
  // reset before and after each one.
  void SetUp() override {
    ui::PointerInput::Reset();
    ui::RebuildRegistry::Reset();
    engine::Screen::SetSize(kWidth, kHeight);
  }
  void TearDown() override {
    ui::PointerInput::Reset();
    ui::RebuildRegistry::Reset();
  }
};

TEST_F(Demo, HeadlessDemoShowsThePanelAndInjectedClicksChangeTheCounterInTheScreenshot) {
  TempDir dir;
  const render::Image plain = RunDemo(dir, 0);
  const render::Image clicked = RunDemo(dir, 3);
  ASSERT_EQ(plain.width, kWidth);
  ASSERT_EQ(clicked.width, kWidth);

  // The same scene in this process tells where each widget is drawn.
  engine::Engine engine;
  const demo::DemoScene scene = demo::BuildDemoScene(engine);
  // No frame is stepped in this test, so the canvases are updated by hand before the corners are
  // read.
  ui::Canvas::UpdateAll();
  const math::Rect button = ScreenRect(scene.panel.button->Owner());
  const math::Rect label = ScreenRect(scene.panel.counter->Owner());
  const math::Rect pages = ScreenRect(scene.panel.pages->Owner());
  EXPECT_LT(ScreenRect(scene.panel.background->Owner()).YMax(), kHeight * 0.3f)
      << "the panel keeps to the bottom of the screen";

  // The button's face and the first page show their colours; the panel is over the scene.
  const math::Vector2 button_corner{button.XMin() + 3, button.YMin() + 3};
  // Three pixels in from the corner keeps the probe clear of the label. The extra parentheses stop
  // the macro from splitting the braced colour at its commas.
  EXPECT_PRED3(Near, At(plain, button_corner), (math::Color{0.93f, 0.46f, 0.14f, 1}), 4);
  const math::Vector2 page_edge{pages.XMin() + 10, pages.Center().y};
  EXPECT_PRED3(Near, At(plain, page_edge), (math::Color{0.20f, 0.42f, 0.88f, 1}), 4);

  // Text is drawn on the button's label, and three clicks change it.
  int lit = 0, changed = 0;
  for (int y = static_cast<int>(label.YMin()); y < static_cast<int>(label.YMax()); ++y)
    for (int x = static_cast<int>(label.XMin()); x < static_cast<int>(label.XMax()); ++x) {
      const math::Color32 a = plain.At(x, y), b = clicked.At(x, y);
      // The face has a blue of about 0.14 * 255 = 36 and a white glyph 255, so 150 separates them.
      if (a.b > 150) ++lit;  // the face has little blue
      if (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 60) ++changed;
    }
  EXPECT_GT(lit, 40) << "the label's glyphs are white on the orange face";
  EXPECT_GT(changed, 10) << "\"CLICKS: 0\" became \"CLICKS: 3\"";
  // Outside the label both pictures agree (the scene runs the same in both).
  EXPECT_EQ(At(plain, page_edge), At(clicked, page_edge));
}

TEST_F(Demo, PanelWidgetsAnswerInjectedPointerEvents) {
  engine::Engine engine;
  const demo::DemoScene scene = demo::BuildDemoScene(engine);
  const auto& panel = scene.panel;
  EXPECT_EQ(panel.counter->GetText(), demo::CounterLabel(0));

  // Each click gets its own step, so the counter has to rise by one in each of two frames.
  ui::PointerInput::InjectClick(demo::ButtonScreenPoint(scene));
  engine.Step(1.0 / 60);
  ui::PointerInput::InjectClick(demo::ButtonScreenPoint(scene));
  engine.Step(1.0 / 60);
  EXPECT_EQ(panel.counter->GetText(), demo::CounterLabel(2));

  // Asserted first, because the click below proves a change only if the toggle starts on.
  ASSERT_TRUE(panel.toggle->IsOn());
  ui::PointerInput::InjectClick(ScreenRect(panel.toggle->Owner()).Center());
  engine.Step(1.0 / 60);
  EXPECT_FALSE(panel.toggle->IsOn());

  const math::Vector2 start = ScreenRect(panel.pages->Owner()).Center();
  ui::PointerInput::InjectDown(start);
  engine.Step(1.0 / 60);
  // Six moves of 40 pixels with a step after each, 240 pixels to the left in all. The release is
  // at the last position, so it adds no movement.
  for (int i = 1; i <= 6; ++i) {
    ui::PointerInput::InjectMove(start - math::Vector2{40.0f * i, 0});
    engine.Step(1.0 / 60);
  }
  ui::PointerInput::InjectUp(start - math::Vector2{240, 0});
  engine.Step(1.0 / 60);
  EXPECT_EQ(panel.pages->CurrentPage(), 1);
  EXPECT_EQ(panel.counter->GetText(), demo::CounterLabel(2)) << "the drag clicked nothing";
}

}  // namespace
