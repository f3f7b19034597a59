/*
 * Runs the carousel demo as a child program and checks what it leaves behind: an exit status, a
 * log and four pictures. The suite setup does the run and the tests only read its results, so none
 * depends on another. Each test asserts the status first, so a broken run shows its output instead
 * of a puzzling colour mismatch. Colours are tested against loose bounds at points well inside
 * large shapes.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "../demo_run.h"

namespace {

namespace fs = std::filesystem;

// The app's carousel demo, run once headless for all the checks. Probes are in pixels from
// the top-left of the 720 x 1280 pictures.
class CarouselDemo : public ::testing::Test {
 protected:
  // GoogleTest makes a new fixture object for each test, so the run and its results are static.
  static void SetUpTestSuite() {
    run_ = std::make_unique<demotest::DemoRun>("carousel_demo",
                                               "--demo carousel --lang en --frames 260");
    dir_ = run_->Dir();
    status_ = run_->Status();
  }
  static void TearDownTestSuite() { run_.reset(); }
  static std::string Output() { return run_->Output(); }
  static render::Image Picture(const char* name) { return run_->Picture(name); }
  // ReadPng's rows run from the bottom.
  static math::Color32 At(const render::Image& image, int x, int y_from_top) {
    // Row 0 is the bottom one: in a 1280-high picture, y 1250 from the top reads row 29.
    return image.At(x, image.height - 1 - y_from_top);
  }
  static int Brightness(math::Color32 c) { return c.r + c.g + c.b; }
  static bool Greyish(math::Color32 c) {
    return std::abs(c.r - c.g) < 30 && std::abs(c.g - c.b) < 30 && std::abs(c.r - c.b) < 30;
  }

  static inline std::unique_ptr<demotest::DemoRun> run_;
  static inline fs::path dir_;
  static inline int status_ = -1;
};

TEST_F(CarouselDemo, RunsCleanAndWritesAPictureOfEveryStage) {
  ASSERT_EQ(status_, 0) << Output();
  for (const char* name : {"carousel_screen.png", "carousel_scrolled.png", "carousel_list.png",
                           "carousel_list_scrolled.png"})
    EXPECT_TRUE(fs::exists(dir_ / name)) << name;
  // A zero status is not enough; one logged ERROR fails the test too.
  EXPECT_EQ(Output().find("ERROR"), std::string::npos) << Output();
}

TEST_F(CarouselDemo, TheCurrentLevelSitsInTheMiddleOfThePickerOverTheFreeSkin) {
  ASSERT_EQ(status_, 0) << Output();
  const render::Image screen = Picture("carousel_screen.png");
  const math::Color32 thumb = At(screen, 95, 505);  // the green room of LEVEL 12
  EXPECT_GT(thumb.g, 170);
  EXPECT_LT(thumb.r, 110);
  // Brightness sums three channels, so pure white gives 765 and 740 leaves only a little room for
  // tint.
  EXPECT_GT(Brightness(At(screen, 300, 532)), 740) << "the white card around it";
  const math::Color32 ball = At(screen, 360, 1000);  // the pink ball of the middle skin
  EXPECT_GT(ball.r, 230);
  EXPECT_LT(ball.g, 130);
}

TEST_F(CarouselDemo, AfterTheDragsLaterLevelsAndTheNextSkinAreInTheMiddle) {
  ASSERT_EQ(status_, 0) << Output();
  const render::Image scrolled = Picture("carousel_scrolled.png");
  EXPECT_TRUE(Greyish(At(scrolled, 95, 505))) << "a locked level's grey room";
  const math::Color32 ball = At(scrolled, 360, 1010);  // the blue ball of the second skin
  EXPECT_GT(ball.b, 220);
  EXPECT_LT(ball.r, 120);
}

TEST_F(CarouselDemo, TheDeveloperListOpensOverTheDimmedScreenAndScrolls) {
  ASSERT_EQ(status_, 0) << Output();
  const render::Image screen = Picture("carousel_screen.png");
  const render::Image list = Picture("carousel_list.png");
  const render::Image scrolled = Picture("carousel_list_scrolled.png");
  // Multiplying before the integer division keeps precision: a sum of 600 must fall below 400.
  EXPECT_LT(Brightness(At(list, 20, 1250)), Brightness(At(screen, 20, 1250)) * 2 / 3)
      << "the blocker dims what lies beneath";
  EXPECT_GT(Brightness(At(list, 520, 424)), 740) << "the first entry's white face";
  const math::Color32 dot = At(list, 126, 390);  // its orange dot
  EXPECT_GT(dot.r, 230);
  EXPECT_LT(dot.b, 120);
  EXPECT_LT(Brightness(At(scrolled, 360, 306)), 300) << "the clicked entry's message line";
  // Samples 35 points down the column of dots, y 340 to 1020. Entries look alike, so many points
  // may match even after scrolling; six differences are enough.
  int changed = 0;
  for (int y = 340; y < 1040; y += 20)
    if (Brightness(At(list, 126, y)) != Brightness(At(scrolled, 126, y))) ++changed;
  EXPECT_GT(changed, 5) << "the entries moved";
}

}  // namespace
