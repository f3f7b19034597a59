/*
 * Checks the virtual UI size derived from the screen size, and the scaling of input pixels to that
 * size. Both depend on process-wide screen state, so the tests set it first and the shared fixture
 * puts the earlier size back.
 */
#include <gtest/gtest.h>

#include "common/utils_ui.h"
#include "engine/screen.h"

namespace {

namespace UI = Quenby::Common::Misc::Utils::UI;

// Restores the process-wide screen size after each test.
class ScreenSize : public ::testing::Test {
 protected:
  ~ScreenSize() override { engine::Screen::SetSize(width_, height_); }

 private:
  // These initializers run when the fixture is constructed, before the test body, so they hold the
  // size from before the change.
  int width_ = engine::Screen::Width();
  int height_ = engine::Screen::Height();
};

struct SizeCase {
  int width, height;
  math::Vector2 virtual_size;
};

void PrintTo(const SizeCase& c, std::ostream* os) {
  *os << c.width << "x" << c.height;
}

// WithParamInterface adds only the parameter; TestWithParam would bring in a second
// ::testing::Test base beside the one from ScreenSize.
class UIScreenSize : public ScreenSize, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(UIScreenSize, KeepsTheScreenShapeAndOrientation) {
  engine::Screen::SetSize(GetParam().width, GetParam().height);
  EXPECT_EQ(UI::UIScreenSize(), GetParam().virtual_size)
      << GetParam().width << "x" << GetParam().height;
}

// From a side ratio of 1.5 upward the short side is 750: for 1080x1920 the long side is 750 * 1920
// / 1080 = 1333.3, rounded to 1333. Below 1.5 the long side is 1334, and 1334 * 0.75 = 1000.5 is
// expected as 1000.
INSTANTIATE_TEST_SUITE_P(Screens, UIScreenSize,
                         ::testing::Values(SizeCase{1080, 1920, {750, 1333}},   // 16:9 portrait
                                           SizeCase{1920, 1080, {1333, 750}},   // 16:9 landscape
                                           SizeCase{1440, 3200, {750, 1667}},   // tall phone
                                           SizeCase{750, 1125, {750, 1125}},    // exactly 1.5
                                           SizeCase{1536, 2048, {1000, 1334}},  // 4:3 tablet
                                           SizeCase{2048, 1536, {1334, 1000}},
                                           SizeCase{1000, 1000, {1334, 1334}},  // square
                                           SizeCase{0, 0, {0, 0}},              // no area yet
                                           SizeCase{1080, 0, {0, 0}}));

// Input is scaled without rounding: 960 * 1333 / 1920 = 666.5. A screen without area maps input to
// zero.
TEST_F(ScreenSize, InputScalesScreenPixelsToVirtualUnits) {
  engine::Screen::SetSize(1080, 1920);
  EXPECT_EQ(UI::InputToVirtualCoords({0, 0}), (math::Vector2{0, 0}));
  EXPECT_EQ(UI::InputToVirtualCoords({1080, 1920}), (math::Vector2{750, 1333}));
  EXPECT_EQ(UI::InputToVirtualCoords({540, 960}), (math::Vector2{375, 666.5f}));
  engine::Screen::SetSize(0, 0);
  EXPECT_EQ(UI::InputToVirtualCoords({10, 10}), (math::Vector2{0, 0}));
}

}  // namespace
