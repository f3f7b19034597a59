// A real window (ctest runs this under xvfb-run): its swap interval follows the application's
// vsync count.
#include <SDL2/SDL.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "engine/application.h"
#include "render/surface.h"

namespace {

render::SurfaceOptions SmallWindow() {
  render::SurfaceOptions options;
  options.width = 64;
  options.height = 64;
  return options;
}

TEST(WindowSurface, SwapIntervalFollowsTheApplicationsVSyncCount) {
  const char* display = std::getenv("DISPLAY");
  // A DISPLAY that is set but empty counts as no display. The skip returns from the test before a
  // window is opened.
  if (!display || !*display) GTEST_SKIP() << "needs a display (ctest runs it under xvfb-run)";
  render::Surface surface(SmallWindow());
  ASSERT_FALSE(surface.IsHeadless()) << surface.VideoDriver();
  EXPECT_EQ(surface.SwapInterval(), engine::Application::VSyncCount()) << "applied at opening";
  struct Case {
    int count;
    // A count of 2 accepts 2 or 1 from the context, yet the surface must report the requested 2 in
    // either case.
    std::vector<int> driver_intervals;  // what the context may report
  };
  for (const Case& c : {Case{0, {0}}, Case{1, {1}}, Case{2, {2, 1}}, Case{0, {0}}}) {
    engine::Application::SetVSyncCount(c.count);
    // The new count is checked only after a Present, the step by which it must have reached the
    // context.
    surface.Present();
    EXPECT_EQ(surface.SwapInterval(), c.count);
    EXPECT_THAT(SDL_GL_GetSwapInterval(), ::testing::AnyOfArray(c.driver_intervals)) << c.count;
  }
  // The count is static and outlives this test, so the value 0 from the last case must not stay
  // behind.
  engine::Application::SetVSyncCount(1);
}

TEST(WindowSurface, AWindowOpenedWithoutVSyncNeverWaitsForABlank) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) GTEST_SKIP() << "needs a display (ctest runs it under xvfb-run)";
  auto options = SmallWindow();
  options.vsync = false;
  render::Surface surface(options);
  // The count asks for a wait of one blank, but the surface's own option has to win, so both
  // intervals stay 0.
  engine::Application::SetVSyncCount(1);
  surface.Present();
  EXPECT_EQ(surface.SwapInterval(), 0);
  EXPECT_EQ(SDL_GL_GetSwapInterval(), 0);
}

}  // namespace
