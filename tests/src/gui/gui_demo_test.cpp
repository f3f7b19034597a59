/*
 * Runs the app's GUI demo as a separate headless run and judges the pictures it writes. The run
 * happens once, before the first test, and its output, status and folder are shared by the tests
 * through static members. Each test first requires a zero status, since the pictures mean nothing
 * after a failed run. The checks compare single pixels, mostly against the plain screen picture,
 * with tolerant limits where an exact colour is not needed.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "demo_run.h"

namespace {

namespace fs = std::filesystem;

// The app's GUI demo, run once headless for all the checks.
class GuiDemo : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    run_ = std::make_unique<demotest::DemoRun>("gui_demo", "--demo gui --lang en --frames 200");
    dir_ = run_->Dir();
    status_ = run_->Status();
  }
  static void TearDownTestSuite() { run_.reset(); }
  static std::string Output() { return run_->Output(); }
  static render::Image Picture(const char* name) { return run_->Picture(name); }
  // The sum runs from 0 for black to 765 for white and ignores alpha, so the limit of 740 used for
  // the white panel allows only a slight tint.
  static int Brightness(math::Color32 c) { return c.r + c.g + c.b; }

  static inline std::unique_ptr<demotest::DemoRun> run_;
  static inline fs::path dir_;
  // Starts at a failing value, so the tests cannot pass unless the run has set it.
  static inline int status_ = -1;
};

TEST_F(GuiDemo, RunsAndWritesAPictureOfEveryStage) {
  ASSERT_EQ(status_, 0) << Output();
  for (const char* name : {"gui_screen.png", "gui_dialog.png", "gui_message.png", "gui_fade.png"})
    EXPECT_TRUE(fs::exists(dir_ / name)) << name;
  EXPECT_EQ(Output().find("ERROR"), std::string::npos) << Output();
}

TEST_F(GuiDemo, TheScreenShowsItsBigOrangeButtonOnAWarmBackground) {
  ASSERT_EQ(status_, 0) << Output();
  const render::Image screen = Picture("gui_screen.png");
  const math::Color32 button = screen.At(180, 256);
  EXPECT_GT(button.r, 230);
  EXPECT_LT(button.b, 110);
  const math::Color32 background = screen.At(700, 640);
  EXPECT_GT(background.r, 230);
  EXPECT_GT(background.g, 190);
}

TEST_F(GuiDemo, TheDialogOpensOnTheBlockerWhichDimsTheScreen) {
  ASSERT_EQ(status_, 0) << Output();
  const render::Image screen = Picture("gui_screen.png");
  const render::Image dialog = Picture("gui_dialog.png");
  const math::Color32 panel = dialog.At(75, 650);
  EXPECT_GT(Brightness(panel), 740) << "the white panel";
  // This point lies beside the panel. At a brightness of 600 on the plain screen, for example, it
  // must fall below 400 under the blocker.
  EXPECT_LT(Brightness(dialog.At(700, 640)), Brightness(screen.At(700, 640)) * 2 / 3)
      << "what lies beneath is dimmed";
}

TEST_F(GuiDemo, AClickOnTheBlockerClosedItAndMessagesShowedUp) {
  ASSERT_EQ(status_, 0) << Output();
  const render::Image screen = Picture("gui_screen.png");
  const render::Image message = Picture("gui_message.png");
  // Equality is exact here because the blocker must be gone altogether, not just lighter.
  EXPECT_EQ(Brightness(message.At(700, 640)), Brightness(screen.At(700, 640))) << "no blocker";
  EXPECT_LT(Brightness(message.At(70, 974)), 250) << "a dark message line over the title";
  EXPECT_LT(Brightness(message.At(240, 74)), 250) << "the connection indicator";
}

TEST_F(GuiDemo, TheFadeDarkensEverything) {
  ASSERT_EQ(status_, 0) << Output();
  const render::Image screen = Picture("gui_screen.png");
  const render::Image fade = Picture("gui_fade.png");
  // A spot near the corner, one in the middle and one on the orange button are sampled, so a fade
  // that covers only part of the picture would be caught.
  for (auto [x, y] : {std::pair{20, 20}, std::pair{360, 640}, std::pair{180, 256}})
    EXPECT_LT(Brightness(fade.At(x, y)), Brightness(screen.At(x, y))) << x << "," << y;
}

}  // namespace
