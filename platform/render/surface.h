// render/surface.h: where frames go: an SDL2 window with a GLES 3.0 context (resizable,
// high-dpi aware), or an offscreen surface without any display (headless runs, tests, CI:
// SDL's "offscreen" driver on Mesa's software GLES). Offscreen, the screen is a framebuffer
// object of the requested size, so resizing works there too. The surface keeps the engine's
// screen facts (size in pixels, dpi, safe area) and the GPU context in step. One surface at a
// time; the app opens it, tests open small ones.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "rx/disposable.h"

struct SDL_Window;
union SDL_Event;

namespace render {

struct SurfaceOptions {
  int width = 720;  // pixels of the drawable area (window points on displays that scale)
  int height = 1280;
  bool headless = false;  // offscreen even when a display exists
  std::string title = "playkit";
  bool resizable = true;
  bool high_dpi = true;
  bool vsync = true;
  float dpi = 0.0f;  // 0: the display's when it reports one
};

class Surface {
 public:
  // Opens the window or offscreen surface; throws SurfaceError with SDL's reason.
  explicit Surface(const SurfaceOptions& options = {});
  ~Surface();
  Surface(const Surface&) = delete;
  Surface& operator=(const Surface&) = delete;

  static Surface* Current();  // the open surface, or null

  bool IsHeadless() const { return offscreen_; }  // no window on a display
  int Width() const { return width_; }            // pixels
  int Height() const { return height_; }
  const std::string& VideoDriver() const { return driver_; }
  const std::string& GlVersion() const { return gl_version_; }
  const std::string& GlRenderer() const { return gl_renderer_; }

  // Resizes the screen (the window asks the window system; offscreen it is exact).
  void Resize(int width, int height);
  // Handles the pending window events (resizes; a close request asks the application to quit)
  // and hands every event to the listeners.
  void PollEvents();
  // Receives every SDL event PollEvents handles, until the handle is disposed.
  rx::Disposable AddEventListener(std::function<void(const SDL_Event&)> listener);
  // Shows the frame (swaps the window's buffers; offscreen it only flushes). A change of
  // engine::Application's vsync count since the last frame applies first.
  void Present();

 private:
  void UpdateScreen(int width, int height);
  void MakeOffscreenScreen(int width, int height);
  void FreeOffscreenScreen();

  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool offscreen_ = false;
  int width_ = 0, height_ = 0;
  std::string driver_, gl_version_, gl_renderer_;
  int vsync_count_seen_ = 1;  // the application's vsync count as last applied
  unsigned screen_fbo_ = 0, screen_color_ = 0, screen_depth_ = 0;
  struct Listener {
    std::uint64_t id;
    std::function<void(const SDL_Event&)> fn;
  };
  std::vector<Listener> listeners_;
  std::uint64_t next_listener_ = 1;
};

}  // namespace render
