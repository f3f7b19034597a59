/*
 * Checks the drawing surface itself: its size, screenshots of it, its event listeners and its
 * lifetime. Events are pushed into the SDL queue and reach the listeners when the surface is
 * polled, either by the render system during a frame or by a direct call. Some tests replace the
 * fixture's surface, because only one may exist at a time.
 */
#include <SDL2/SDL.h>
#include <stb_image.h>

#include <filesystem>

#include "engine/screen.h"
#include "render/errors.h"
#include "render/image.h"
#include "render/screenshot.h"
#include "render_fixture.h"
#include "temp_dir.h"

namespace rendertest {
namespace {

class SurfaceTest : public RenderTest {};

TEST_F(SurfaceTest, ResizingKeepsRenderingAndUpdatesTheScreenFacts) {
  EXPECT_EQ(engine::Screen::Width(), kWidth);
  auto& camera = AddCamera({0, 0, -3}, {0, 0, 0}, {1, 0, 1, 1});
  surface_->Resize(96, 48);
  Frame();
  EXPECT_EQ(engine::Screen::Width(), 96);
  EXPECT_EQ(engine::Screen::Height(), 48);
  EXPECT_EQ(engine::Screen::SafeArea().width, 96);
  EXPECT_FLOAT_EQ(camera.Aspect(), 2.0f);
  // (95, 47) lies outside the old 64 x 64 size in x, so it shows that drawing uses the new width.
  EXPECT_PRED3(Near, Probe(95, 47), (math::Color32{255, 0, 255, 255}), 0);
  EXPECT_PRED3(Near, Probe(0, 0), (math::Color32{255, 0, 255, 255}), 0);
  const render::Image shot = render::Screenshot::Capture();
  EXPECT_EQ(shot.width, 96);
  EXPECT_EQ(shot.height, 48);
}

TEST_F(SurfaceTest, ScreenshotFileIsAPngWithTheTopRowFirst) {
  auto& top = AddCamera({0, 0, -3}, {0, 0, 0}, {1, 0, 0, 1});
  // Viewport y counts up from the bottom, so this red camera fills the top half.
  top.SetViewportRect({0, 0.5f, 1, 0.5f});
  auto& bottom = AddCamera({0, 0, -3}, {0, 0, 0}, {0, 0, 1, 1}, false);
  bottom.SetViewportRect({0, 0, 1, 0.5f});
  Frame();
  TempDir temp;
  const auto file = temp.Path() / "nested" / "shot.png";
  render::Screenshot::CaptureToFile(file);

  int w = 0, h = 0, n = 0;
  // Read first with a plain decoder, whose row 0 is the first row in the file. ReadPng below puts
  // the bottom row at y = 0 instead.
  unsigned char* raw = stbi_load(file.c_str(), &w, &h, &n, 4);
  ASSERT_NE(raw, nullptr);
  EXPECT_EQ(w, kWidth);
  EXPECT_EQ(h, kHeight);
  EXPECT_EQ(raw[0], 255) << "the file starts with the top row";
  EXPECT_EQ(raw[2], 0);
  stbi_image_free(raw);

  const render::Image read = render::ReadPng(file);
  EXPECT_PRED3(Near, read.At(0, kHeight - 1), (math::Color32{255, 0, 0, 255}), 0);
  EXPECT_PRED3(Near, read.At(0, 0), (math::Color32{0, 0, 255, 255}), 0);
}

TEST_F(SurfaceTest, CloseRequestAsksTheApplicationToQuitAndListenersSeeEvents) {
  int quits = 0;
  auto listener = surface_->AddEventListener([&](const SDL_Event& e) {
    if (e.type == SDL_QUIT) ++quits;
  });
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  Frame();  // the render system polls the surface in the input phase
  EXPECT_TRUE(engine::Application::QuitRequested());
  EXPECT_EQ(quits, 1);
  // Without the listener the second quit event must leave the count at 1.
  listener.Dispose();
  SDL_PushEvent(&quit);
  Frame();
  EXPECT_EQ(quits, 1);
  engine::Application::ResetQuit();
}

TEST_F(SurfaceTest, OnlyOneSurfaceAtATimeAndOnlySensibleSizes) {
  render::SurfaceOptions options;
  options.headless = true;
  EXPECT_THROW(render::Surface{options}, render::SurfaceError);
  // Up to here any second surface is refused. With the first one gone only the size decides, and
  // the refused width of 0 must not block the valid surface after it.
  surface_.reset();
  options.width = 0;
  EXPECT_THROW(render::Surface{options}, render::SurfaceError);
  options.width = 8;
  options.height = 8;
  render::Surface small(options);
  EXPECT_TRUE(small.IsHeadless());
  EXPECT_EQ(small.Width(), 8);
}

TEST_F(SurfaceTest, AHeadlessSurfaceHasNoSwapIntervalToFollow) {
  engine::Application::SetVSyncCount(2);
  Frame();
  surface_->Present();
  EXPECT_EQ(surface_->SwapInterval(), -1);
  // SetUp does not reset the vsync count, so it is set to 1 again for later tests.
  engine::Application::SetVSyncCount(1);
}

TEST_F(SurfaceTest, AListenerHandleOfAClosedSurfaceLeavesTheNextSurfaceAlone) {
  int first = 0, second = 0;
  rx::Disposable old = surface_->AddEventListener([&](const SDL_Event&) { ++first; });
  // The render system goes first, since it was given a pointer to the surface.
  renderer_.reset();
  surface_.reset();
  render::SurfaceOptions options;
  options.width = 8;
  options.height = 8;
  options.headless = true;
  render::Surface next(options);
  auto listener = next.AddEventListener([&](const SDL_Event&) { ++second; });
  old.Dispose();  // same listener number on the new surface: it must stay
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  // No render system is left to poll, so the test does it. The listener counts events of any type
  // and expects just the one quit.
  next.PollEvents();
  EXPECT_EQ(second, 1);
  EXPECT_EQ(first, 0);
  listener.Dispose();
  engine::Application::ResetQuit();
}

}  // namespace
}  // namespace rendertest
